// The simulated host's user-facing services: panels ("LWPanelServices"), form panels
// ("LWXPanel"), messages and questions ("Info Messages", "Info Messages 2"), the file
// request ("File Request 2"), "Product Info" and "Directory Info".
//
// Everything is headless. A modal panel, a question or a file request takes its answers from
// the host's scripted user (lwsim/runtime/scripted_user.h); with none it is cancelled and the
// cancel is logged. Non-modal panels stay open and are driven through UiServices below.
#pragma once

#include "lwsim/ui/panel_model.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace lwsim {

class Host;
class EventLog;
class ScriptedUser;

// Provides the services above on the host (once; a second call changes nothing) and gives
// "Directory Info" its defaults for "Install", "Content", "Images", "Objects" and "Scenes"
// under the user's data directory ($XDG_DATA_HOME, else ~/.local/share, then "lwsim"), each
// only when the host has none yet. Nothing is created on disk.
void installUiServices(Host &host);

// The panels of one host. Lives as long as the host provides the services.
class UiServices {
public:
    explicit UiServices(Host &host);
    ~UiServices();
    UiServices(const UiServices &) = delete;
    UiServices &operator=(const UiServices &) = delete;

    static UiServices *of(Host &host);  // null when installUiServices was not called

    Host &host() const { return *host_; }
    EventLog &log() const;
    ScriptedUser &user() const;

    // ---- Driving panels (sessions and tests) ----
    // An open panel with this title, the one opened last first; else any panel with it.
    Panel *findPanel(std::string_view title) const;
    std::vector<Panel *> openPanels() const;  // in the order they were opened
    std::vector<Panel *> panels() const;      // every panel that exists
    // The user sets a control (by label or `#N`) or presses it; its event runs. A label the
    // panel lacks, a ghosted control or a value that does not fit is an error: it is logged,
    // the panel is cancelled and false is returned.
    bool set(Panel &panel, std::string_view label, std::string_view value);
    bool press(Panel &panel, std::string_view label);
    // The user closes the panel with OK or Cancel; the panel's close event runs.
    void close(Panel &panel, bool ok);
    void sendKey(Panel &panel, int key);
    // Hands the scripted user's pending panel actions to an open non-modal panel until it is
    // closed or the next action is not a panel action. Returns whether it is still open.
    bool runScript(Panel &panel);
    // The same for the open non-modal panels, latest first, until no action fits any of them.
    void runScriptOnOpenPanels();

    // Pictures of the panels (PNG, see panel_snapshot.h) into `folder`: one each time a panel
    // opens and after each scripted action on it, numbered in order ("003-Title.png").
    // Empty: none. Failures to write are logged as warnings, once.
    void setSnapshotFolder(std::string folder) { snapshotFolder_ = std::move(folder); }
    // Writes the picture of the panel now (when a folder is set).
    void snapshot(Panel &panel);

    // ---- For the C records ----
    Panel *createPanel(std::string title, bool form, void *userData);
    void destroyPanel(Panel &panel);  // deferred while host code runs on the panel
    Control &addControl(Panel &panel, ControlKind kind, std::string label);
    static Panel *livePanel(const void *handle);
    static Control *liveControl(const void *handle);
    int openModal(Panel &panel);   // 1 OK, 0 Cancel
    void openModeless(Panel &panel);
    void closeByServer(Panel &panel);
    void draw(Panel &panel);

private:
    class Busy;
    void drive(Panel &panel, bool modal);
    bool fail(Panel &panel, const std::string &message);
    void erase(Panel &panel);

    Host *host_;
    std::string snapshotFolder_;
    int snapshots_ = 0;
    bool snapshotFailed_ = false;
    std::vector<std::unique_ptr<Panel>> panels_;
    std::vector<Panel *> openOrder_;
    // The LWControl records of every control made, kept after their panels are gone: a module
    // that calls a stale control's own entries reaches the host, which ignores the call.
    std::deque<LWControl> controlRecords_;
    int modalDepth_ = 0;
};

}  // namespace lwsim
