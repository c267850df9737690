// Small host records for the engine's tests: items with names, a channel tree, a scene info
// record, messages captured in order, envelope and panel destroys counted, and "ExpressEval"
// bound to the real evaluator core. The C records carry no user data, so one host is current
// at a time (the one constructed last).
#ifndef VANTRIX_TESTS_ENGINE_FAKE_HOST_H
#define VANTRIX_TESTS_ENGINE_FAKE_HOST_H

#include <string>
#include <vector>

#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix::test {

struct Message {
    std::string kind, line1, line2;
};

class FakeHost {
public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    // An item; its id follows the host's numbering (type 1 object, 2 light, 3 camera, 4 bone in
    // the top hex digit). Lists keep the order of adding; a bone belongs to the nearest object
    // above it.
    LWItemID addItem(const std::string &name, LWItemType type = LWI_OBJECT, LWItemID parent = nullptr);
    // A channel group below `parent` (null: a root group) and a channel inside a group.
    LWChanGroupID addGroup(const std::string &name, LWChanGroupID parent);
    LWChannelID addChannel(const std::string &name, LWChanGroupID group);
    void renameItem(LWItemID item, const std::string &name);
    // The item's own channel group ("LW Item Info 3").
    void setItemGroup(LWItemID item, LWChanGroupID group);

    // The records of this host, as an activation would bind them.
    HostServices services();
    void bind(ModuleState &state) { state.host = services(); }

    LWSceneInfo scene{};
    std::vector<Message> messages;
    std::vector<LWEnvelopeID> destroyedEnvelopes;
    std::vector<LWPanelID> destroyedPanels;
    int sceneLookups = 0;

    static FakeHost *current;

    // Storage behind the C records.
    struct Item {
        std::string name;
        LWItemType type;
        LWItemID parent;
        LWItemID object;  // bones: the object they belong to
        LWChanGroupID group;
    };
    std::vector<Item> items;
    LWItemID renderCamera = nullptr;  // "LW Scene Info 2"
    int itemQueries = 0;              // calls of first() and next(): the scans made
    struct Group {
        std::string name;
        LWChanGroupID parent;
    };
    std::vector<Group> groups;
    struct Channel {
        std::string name;
        LWChanGroupID group;
    };
    std::vector<Channel> channels;

private:
    FakeHost *previous_;
};

// Messages as "line1 | line2" for compact assertions.
std::vector<std::string> messageLines(const FakeHost &host);

}  // namespace vantrix::test

#endif
