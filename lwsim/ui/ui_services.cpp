/*
 * Runs a simulated host's panels without a screen, with a queue of scripted actions standing in
 * for the user. openModal and openModeless mark a panel open, log it and draw it; drive then takes
 * actions from the queue and turns them into set, press, sendKey or close, which run the module's
 * callbacks. Those callbacks may open, close or destroy panels, even the one they run on, so the
 * Busy counter puts off freeing a panel while calls on it are still running. File-wide tables map
 * hosts and handles to live objects, and destroyPanel takes a panel out of them at once, before
 * its memory goes.
 */
#include "lwsim/ui/ui_services.h"

#include "lwhost/files.h"
#include "lwhost/messages.h"
#include "lwhost/scene.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/records.h"
#include "lwsim/ui/panel_snapshot.h"

#include <cstdio>

#include <algorithm>
#include <map>
#include <unordered_map>

namespace lwsim {

namespace {

// Panels inside panels (a button opening another modal panel) end somewhere.
constexpr int kMaxModalDepth = 32;
// A panel's callbacks may queue actions of their own; one open never runs away with them.
constexpr size_t kMaxActionsPerOpen = 1000000;

// One entry per host, written by the UiServices constructor and removed by its destructor. of()
// reads it, which is also how installUiServices notices that a host is already served.
std::map<const Host *, UiServices *> &states() {
    static std::map<const Host *, UiServices *> s;
    return s;
}

// Every live panel and control handle a module holds, so a stale or foreign one is ignored.
std::unordered_map<const void *, Panel *> &livePanels() {
    static std::unordered_map<const void *, Panel *> s;
    return s;
}
std::unordered_map<const void *, Control *> &liveControls() {
    static std::unordered_map<const void *, Control *> s;
    return s;
}

std::string actionText(const UserAction &a) {
    switch (a.kind) {
        case UserAction::Kind::Set: return "set " + a.label + " = " + a.value;
        case UserAction::Kind::Press: return "press " + a.label;
        case UserAction::Kind::Ok: return "ok";
        case UserAction::Kind::Cancel: return "cancel";
        case UserAction::Kind::Answer: return "answer " + a.value;
        case UserAction::Kind::File: return "file " + a.value;
        case UserAction::Kind::Key: return "key " + a.value;
    }
    return "?";
}

// Lists the names a script can use on this panel, so a mistyped label can be corrected from the
// log alone.
std::string noControl(const Panel &panel, std::string_view label) {
    const auto names = panel.scriptNames();
    return "no control \"" + std::string(label) + "\" on this panel" +
           (names.empty() ? std::string(" (it has no controls)") : " (its controls: " + quotedList(names) + ")");
}

}  // namespace

// Keeps a panel alive while host code runs on it; a destroy() meanwhile frees it afterwards.
class UiServices::Busy {
public:
    // Counts nest: a handler run by a scripted "set" on a modal panel sits under openModal, drive
    // and set, so busy is 3 there. A destroyPanel() from that handler only marks the panel, and
    // the outermost Busy frees it.
    Busy(UiServices &ui, Panel &panel) : ui_(ui), panel_(panel) { ++panel_.busy; }
    ~Busy() {
        if (--panel_.busy == 0 && panel_.destroyed) ui_.erase(panel_);
    }
    Busy(const Busy &) = delete;
    Busy &operator=(const Busy &) = delete;

private:
    UiServices &ui_;
    Panel &panel_;
};

UiServices::UiServices(Host &host) : host_(&host) { states()[&host] = this; }

// Only the file-wide tables need cleaning here, since they outlive this object; the panels and
// control records go with the members.
UiServices::~UiServices() {
    // The host is going away: forget every handle, call nothing back.
    for (auto &p : panels_) {
        for (auto &c : p->controls()) liveControls().erase(c->handle());
        livePanels().erase(p.get());
    }
    auto it = states().find(host_);
    // The entry may have been overwritten by a later UiServices for the same host, and that one
    // must stay registered.
    if (it != states().end() && it->second == this) states().erase(it);
}

UiServices *UiServices::of(Host &host) {
    auto it = states().find(&host);
    return it == states().end() ? nullptr : it->second;
}

EventLog &UiServices::log() const { return host_->log(); }
ScriptedUser &UiServices::user() const { return host_->user(); }

// Looks the address up without dereferencing it, so a handle whose panel is already freed can be
// passed in and gives null.
Panel *UiServices::livePanel(const void *handle) {
    auto it = livePanels().find(handle);
    return it == livePanels().end() ? nullptr : it->second;
}

Control *UiServices::liveControl(const void *handle) {
    auto it = liveControls().find(handle);
    return it == liveControls().end() ? nullptr : it->second;
}

// The panel's address is its handle. It stays the same when panels_ grows, because the vector
// moves only the unique_ptrs.
Panel *UiServices::createPanel(std::string title, bool form, void *userData) {
    panels_.push_back(std::make_unique<Panel>(*this, std::move(title), form, userData));
    Panel *p = panels_.back().get();
    livePanels()[p] = p;
    return p;
}

Control &UiServices::addControl(Panel &panel, ControlKind kind, std::string label) {
    Control &c = panel.add(kind, std::move(label));
    // push_back on a deque leaves existing elements where they are, so the record pointers held by
    // earlier controls stay valid; a vector would break them.
    controlRecords_.push_back(LWControl{});
    c.record = &controlRecords_.back();
    c.record->priv_data = &c;
    liveControls()[c.handle()] = &c;
    return c;
}

// Repeated calls do nothing. An open panel is closed without its onClose callback, then its
// handles stop resolving at once, even when the memory must wait for the last Busy. The LWControl
// records stay in controlRecords_ with a null priv_data.
void UiServices::destroyPanel(Panel &panel) {
    if (panel.destroyed) return;
    if (panel.open) closeByServer(panel);
    panel.destroyed = true;
    for (auto &c : panel.controls()) {
        liveControls().erase(c->handle());
        c->record->priv_data = nullptr;
    }
    livePanels().erase(&panel);
    if (panel.busy == 0) erase(panel);
}

// Drops the open-order pointer before freeing the panel, so openOrder_ holds no dangling entry.
// The reference passed in is dead on return.
void UiServices::erase(Panel &panel) {
    std::erase(openOrder_, &panel);
    std::erase_if(panels_, [&](const std::unique_ptr<Panel> &p) { return p.get() == &panel; });
}

// Open panels win over closed ones, and within each group the newest wins. Destroyed panels still
// waiting to be freed are skipped in the second pass.
Panel *UiServices::findPanel(std::string_view title) const {
    for (auto it = openOrder_.rbegin(); it != openOrder_.rend(); ++it)
        if ((*it)->title() == title) return *it;
    for (auto it = panels_.rbegin(); it != panels_.rend(); ++it)
        if (!(*it)->destroyed && (*it)->title() == title) return it->get();
    return nullptr;
}

std::vector<Panel *> UiServices::openPanels() const { return openOrder_; }

std::vector<Panel *> UiServices::panels() const {
    std::vector<Panel *> out;
    for (const auto &p : panels_)
        if (!p->destroyed) out.push_back(p.get());
    return out;
}

// Returns false so that callers can write "return fail(...)". On a panel that is not open, close()
// returns at once, so only the log entry remains.
bool UiServices::fail(Panel &panel, const std::string &message) {
    log().append({EventKind::Error, panel.title(), message, "panel cancelled"});
    close(panel, false);
    return false;
}

// The checks run before anything changes, and the first that fails cancels the panel. True means
// the value was accepted, not that the panel is still open: the handler may have closed it, so
// drive tests panel.open again afterwards.
bool UiServices::set(Panel &panel, std::string_view label, std::string_view value) {
    if (!panel.open) return fail(panel, "panel is not open: cannot set \"" + std::string(label) + "\"");
    Control *c = panel.find(label);
    if (!c) return fail(panel, noControl(panel, label));
    if (c->ghosted) return fail(panel, "\"" + c->label() + "\" is ghosted");
    if (c->erased) return fail(panel, "\"" + c->label() + "\" is hidden");
    if (!c->info().userSettable)
        return fail(panel, "\"" + c->label() + "\" (" + c->info().name + ") cannot be set" +
                               (c->info().pressable ? ": press it" : ""));
    // userSet returns an error text, empty when the value was accepted. The control's event must
    // not run for a refused value.
    if (std::string error = c->userSet(value); !error.empty()) return fail(panel, error);
    Busy busy(*this, panel);
    if (c->onUser) c->onUser();
    return true;
}

bool UiServices::press(Panel &panel, std::string_view label) {
    if (!panel.open) return fail(panel, "panel is not open: cannot press \"" + std::string(label) + "\"");
    Control *c = panel.find(label);
    if (!c) return fail(panel, noControl(panel, label));
    if (c->ghosted) return fail(panel, "\"" + c->label() + "\" is ghosted");
    if (c->erased) return fail(panel, "\"" + c->label() + "\" is hidden");
    if (!c->info().pressable) return fail(panel, "\"" + c->label() + "\" (" + c->info().name + ") cannot be pressed");
    // Toggles flip before the handler runs, so it reads the new state: 0 becomes 1, and a nonzero
    // value becomes 0.
    if (c->kind() == ControlKind::Bool || c->kind() == ControlKind::BoolButton) c->intValue = c->intValue ? 0 : 1;
    Busy busy(*this, panel);
    if (c->onUser) c->onUser();
    return true;
}

// open is cleared before onClose runs, so a callback that closes the panel again returns at the
// first line instead of recursing. The result, 1 or 0, is what openModal later returns.
void UiServices::close(Panel &panel, bool ok) {
    if (!panel.open) return;
    panel.open = false;
    panel.result = ok ? 1 : 0;
    std::erase(openOrder_, &panel);
    log().append({EventKind::PanelClose, panel.title(), ok ? "ok" : "cancel", ""});
    Busy busy(*this, panel);
    if (panel.onClose) panel.onClose();
}

// Closes on the module's side rather than the user's: onClose is not called, and the result is 0.
// When a callback does this to a modal panel, drive's loop ends and openModal returns 0.
void UiServices::closeByServer(Panel &panel) {
    if (!panel.open) return;
    panel.open = false;
    panel.result = 0;
    std::erase(openOrder_, &panel);
    log().append({EventKind::PanelClose, panel.title(), "closed", ""});
}

void UiServices::sendKey(Panel &panel, int key) {
    Busy busy(*this, panel);
    if (panel.open && panel.onKey) panel.onKey(key);
}

void UiServices::draw(Panel &panel) {
    Busy busy(*this, panel);
    if (!panel.onDraw) return;
    // Emptied first so that drawn holds the latest drawing only; repeated draws would otherwise
    // pile up.
    panel.drawn.clear();
    panel.onDraw();
}

// The lines of the panel's text controls, joined by " | ": what a message panel says.
static std::string shownText(const Panel &panel) {
    std::string out;
    for (const auto &c : panel.controls()) {
        if (c->kind() != ControlKind::Text) continue;
        for (const std::string &line : c->lines) out += (out.empty() ? "" : " | ") + line;
    }
    return out;
}

// Blocks until the scripted user, or a callback, has closed the panel. Returns 0 for a cancel and
// also when the panel is refused because it is already open or nested too deeply: with a limit of
// 32, the 33rd panel open at once is refused.
int UiServices::openModal(Panel &panel) {
    if (panel.open) {
        log().append({EventKind::Error, panel.title(), "panel is already open", ""});
        return 0;
    }
    if (modalDepth_ >= kMaxModalDepth) {
        log().append({EventKind::Error, panel.title(), "too many panels open inside each other", "panel cancelled"});
        return 0;
    }
    // Held until the function returns, so panel.result can still be read at the end if a callback
    // destroyed the panel.
    Busy busy(*this, panel);
    ++modalDepth_;
    panel.open = true;
    panel.modal = true;
    panel.result = 0;
    openOrder_.push_back(&panel);
    log().append({EventKind::PanelOpen, panel.title(), "modal", shownText(panel)});
    draw(panel);
    snapshot(panel);
    drive(panel, true);
    if (panel.open) close(panel, false);  // cannot happen; a modal open never returns open
    panel.modal = false;
    --modalDepth_;
    return panel.result;
}

void UiServices::openModeless(Panel &panel) {
    if (panel.open) return;
    panel.open = true;
    panel.modal = false;
    openOrder_.push_back(&panel);
    log().append({EventKind::PanelOpen, panel.title(), "", ""});
    draw(panel);
    snapshot(panel);
}

// Peeks before taking, so an action that is not for this panel stays queued. An empty queue
// cancels a modal panel, since nothing else would ever end it, while a modeless one simply stays
// open.
void UiServices::drive(Panel &panel, bool modal) {
    Busy busy(*this, panel);
    for (size_t steps = 0; panel.open && !panel.destroyed; ++steps) {
        if (steps == kMaxActionsPerOpen) {
            fail(panel, "too many scripted actions for one panel");
            return;
        }
        const UserAction *next = user().peek();
        if (!next) {
            if (modal) {
                log().append({EventKind::Note, panel.title(), kNoScriptedAnswer, "panel cancelled"});
                close(panel, false);
            }
            return;
        }
        switch (next->kind) {
            case UserAction::Kind::Set: {
                // The action leaves the queue before the handler runs, so a modal panel opened by
                // that handler starts with the action after it. next is not used past this point.
                UserAction a = user().take();
                if (set(panel, a.label, a.value) && panel.open) snapshot(panel);
                break;
            }
            case UserAction::Kind::Press: {
                UserAction a = user().take();
                if (press(panel, a.label) && panel.open) snapshot(panel);
                break;
            }
            case UserAction::Kind::Key: {
                UserAction a = user().take();
                log().append({EventKind::Note, panel.title(), "key " + a.value, ""});
                sendKey(panel, a.key);
                if (panel.open) snapshot(panel);
                break;
            }
            case UserAction::Kind::Ok:
                user().take();
                close(panel, true);
                break;
            case UserAction::Kind::Cancel:
                user().take();
                close(panel, false);
                break;
            case UserAction::Kind::Answer:
            case UserAction::Kind::File: {
                // A question raised by a handler takes its answer inside set or press. One that
                // surfaces here was asked for by nothing: a modeless panel leaves it queued, a
                // modal one is cancelled.
                if (!modal) return;  // for a question or request to come
                UserAction a = user().take();
                fail(panel, "\"" + actionText(a) + "\" came while the panel was open and nothing asked for it");
                break;
            }
        }
    }
}

bool UiServices::runScript(Panel &panel) {
    // A modal panel is already being driven by openModal further up the stack, so only modeless
    // panels get actions here.
    if (panel.open && !panel.modal) drive(panel, false);
    return panel.open;
}

// Each round drives the most recently opened modeless panel. With "set, ok, set, ok" queued and
// two panels open, the first round uses two actions and closes the upper panel, and the second
// gives the rest to the lower one.
void UiServices::runScriptOnOpenPanels() {
    // Each round either consumes actions or stops; the queue is finite.
    for (;;) {
        size_t before = user().pending();
        for (auto it = openOrder_.rbegin(); it != openOrder_.rend(); ++it) {
            if (!(*it)->modal) {
                drive(**it, false);
                // Must leave the loop here: drive may have opened or closed panels, which changes
                // openOrder_ and invalidates the iterator.
                break;
            }
        }
        if (user().pending() == before || user().empty()) return;
    }
}

// Does nothing without a folder, not even a redraw. Otherwise it draws again first, so the picture
// shows what the last action changed.
void UiServices::snapshot(Panel &panel) {
    constexpr int kMaxSnapshots = 9999;
    if (snapshotFolder_.empty() || panel.destroyed || snapshots_ >= kMaxSnapshots) return;
    draw(panel);
    // The title in the file name, with only letters, digits and dashes.
    std::string name;
    // A run of other characters becomes one dash, and dashes at either end are dropped: "Render:
    // Options (v2)" gives "Render-Options-v2". A title with no usable character falls back to
    // "panel" below.
    for (char c : panel.title()) {
        if (name.size() >= 40) break;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) name += c;
        else if (!name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    char number[16];
    // The number is used up even if writing fails. %03d sets a minimum width, so 7 gives "007-"
    // and 1234 gives "1234-"; the 9999 limit keeps it well inside the buffer.
    std::snprintf(number, sizeof number, "%03d-", ++snapshots_);
    const std::string path = snapshotFolder_ + "/" + number + (name.empty() ? "panel" : name) + ".png";
    if (auto error = images::writePng(drawPanel(panel), path)) {
        if (!snapshotFailed_) log().append({EventKind::Warning, panel.title(), "cannot write the panel picture " + path, *error});
        snapshotFailed_ = true;
        return;
    }
    log().append({EventKind::FileWritten, path, "", "", ""});
}

void installUiServices(Host &host) {
    if (UiServices::of(host)) return;
    auto ui = std::make_shared<UiServices>(host);
    auto provide = [&](const char *name, void *record) {
        // Each provider holds a shared_ptr to the services, so they live as long as the host keeps
        // any of these providers. The int argument is ignored: the same record is returned
        // whatever it is.
        host.provide(name, [ui, record](int) { return record; });
    };
    provide(LWPANELFUNCS_GLOBAL, panelFuncsRecord());
    provide(LWXPANELFUNCS_GLOBAL, xpanelFuncsRecord());
    provide(LWMESSAGEFUNCS_GLOBAL, messageFuncsRecord());
    provide(LWMESSAGEFUNCS2_GLOBAL, messageFuncs2Record());
    provide(LWFILEACTIVATEFUNC_GLOBAL, fileRequestRecord());
    provide(LWDIRINFOFUNC_GLOBAL, dirInfoRecord());
    provide(LWPRODUCTINFO_GLOBAL, &host.productInfo());
    setDirectoryDefaults(host);
}

}  // namespace lwsim
