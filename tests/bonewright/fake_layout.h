// A small stand-in for Layout in the bonewright tests: items with the flags the primitives
// read, a command function that records every text and applies the few effects the rig
// reads back (selection, new items, parents, toggles), and fake services around it.
#pragma once

#include "lwhost/lwhost.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bwtest {

struct FakeItem {
    LWItemID id;
    LWItemType type;
    std::string name;
    LWItemID object = nullptr;   // owner of a bone
    LWItemID parent = nullptr;
    LWItemID goal = nullptr;
    unsigned ikFlags = 0;        // LWITEMF_* of "LW Item Info 3"
    bool locked = false;
    unsigned moveLocks = 0;
    unsigned rotateLocks = 0;
    int visibility = 1;
    int colour = 0;
    double rotation[3] = {0, 0, 0};
};

struct Message {
    std::string kind, line1, line2;
};

class FakeLayout {
public:
    FakeLayout();
    ~FakeLayout();
    FakeLayout(const FakeLayout &) = delete;
    FakeLayout &operator=(const FakeLayout &) = delete;

    static GlobalFunc *global();
    LWLayoutGeneric *generic() { return &generic_; }

    LWItemID addObject(const std::string &name);
    LWItemID addBone(LWItemID object, const std::string &name);
    LWItemID addLight(const std::string &name);
    LWItemID addCamera(const std::string &name);
    FakeItem *item(LWItemID id);
    FakeItem *byName(const std::string &name);
    std::vector<FakeItem> &items() { return items_; }

    // Services the lookup withholds (to test their absence).
    std::set<std::string> missing;
    bool parentInPlace = false;
    std::vector<LWItemID> selection;
    std::vector<std::string> commands;
    std::vector<Message> messages;
    std::vector<std::pair<std::string, LWInstance>> updates;

    void clearCommands() { commands.clear(); }
    int count(const std::string &command) const;  // commands equal to the text
    int countPrefix(const std::string &prefix) const;

    // Panels: answers applied when a modal panel opens, by control label.
    struct Control {
        std::string kind, label;
        int x = 0, y = 0;
        int intValue = 0;
        std::string text;
        double vec[3] = {0, 0, 0};
        LWItemID item = nullptr;
        LWPanControlDesc desc{};
        LWCtlEventHook event = nullptr;
        void *eventData = nullptr;  // the control's user data
        LWControl record{};         // the handle the module holds
    };
    struct Panel {
        std::string title;
        int width = 0, height = 0;
        int openFlags = -1;
        bool open = false;
        std::vector<std::unique_ptr<Control>> controls;
        Control *find(const std::string &label);
    };
    bool panelOk = true;             // answer of a modal open
    bool refusePanels = false;       // create fails
    std::map<std::string, std::string> textAnswers;
    std::map<std::string, int> intAnswers;
    std::map<std::string, LWItemID> itemAnswers;
    std::vector<std::unique_ptr<Panel>> panels;  // every panel made, destroyed ones included
    std::set<Panel *> destroyedPanels;
    Panel *lastPanel() { return panels.empty() ? nullptr : panels.back().get(); }

    // Effects of commands, by name; tests may add their own.
    std::map<std::string, std::function<bool(const std::string &arg)>> effects;

    bool runText(const std::string &text);  // the generic's command function
    static std::string hexOf(LWItemID id);

private:
    LWItemID nextId(LWItemType type);
    LWItemID selected() const { return selection.empty() ? nullptr : selection.front(); }

    std::vector<FakeItem> items_;
    unsigned counters_[4] = {0, 0, 0, 0};
    int tool_ = 0;  // 0 move, 1 rotate
    LWLayoutGeneric generic_;
    FakeLayout *previous_;
};

// Text and binary load/save states over a buffer, the same way a host stores them.
class StateBuffer {
public:
    explicit StateBuffer(int ioMode);
    LWSaveState saver();
    LWLoadState loader();
    std::vector<std::string> lines;  // text mode
    std::vector<unsigned char> bytes;  // binary mode
    size_t readLine = 0, readToken = 0, readByte = 0;
    int mode;
};

inline LWItemID idOf(uintptr_t v) { return reinterpret_cast<LWItemID>(v); }

}  // namespace bwtest
