// The item picker and the two channel pickers the professors and their pick buttons share.
#include <cctype>

#include "lwhost/channels.h"
#include "professors/desk.h"

namespace vantrix::professors {

namespace {

constexpr const char *kChannelPanelFailure = "Error creating chan picker panel or control on picker panel";
constexpr int kMaxChannelRows = 100000;  // a bound on the walk of the host's channel tree
// Top groups start at depth 0, so groups at depths 0 to 16 are listed and anything nested deeper
// is dropped along with its channels.
constexpr int kMaxGroupDepth = 16;

// Appends one group depth first: its own line, then its channels, then its subgroups by recursion.
// The path grows by a dot and a name at each level.
void addGroup(const LWChannelInfo &info, LWChanGroupID group, const std::string &path, int depth,
              std::vector<ChannelRow> &rows) {
    if (depth > kMaxGroupDepth || static_cast<int>(rows.size()) >= kMaxChannelRows) return;
    // The empty second part marks a heading, which pickChannel refuses as a choice.
    rows.emplace_back(path, "");
    int walked = 0;
    // Entries without a name add no row, so the row limit alone would not end a long run of them;
    // the separate count of steps does.
    for (LWChannelID c = info.nextChannel ? info.nextChannel(group, nullptr) : nullptr;
         c && ++walked < kMaxChannelRows && static_cast<int>(rows.size()) < kMaxChannelRows;
         c = info.nextChannel(group, c)) {
        const char *name = info.channelName ? info.channelName(c) : nullptr;
        // The row shows just the indented name, while the second part keeps the full path for the
        // expression: channel "X" in group "Ball" gives "   X" and "Ball.X".
        if (name) rows.emplace_back(std::string("   ") + name, path + "." + name);
    }
    walked = 0;
    for (LWChanGroupID g = info.nextGroup ? info.nextGroup(group, nullptr) : nullptr;
         g && ++walked < kMaxChannelRows && static_cast<int>(rows.size()) < kMaxChannelRows;
         g = info.nextGroup(group, g)) {
        const char *name = info.groupName ? info.groupName(g) : nullptr;
        addGroup(info, g, path + "." + (name ? name : ""), depth + 1, rows);
    }
}

}  // namespace

// Both kinds of list share one layout: first the text shown, second the name to insert, and a
// heading in row 0. That row is there even when nothing else can be listed.
std::vector<ChannelRow> channelRows(InstancePanel &p, bool moduleChannels) {
    std::vector<ChannelRow> rows;
    if (moduleChannels) {
        rows.emplace_back("[Vtx Channels]", "");
        for (const SharedEnvelope &e : p.state->envelopes) {
            const std::string name = std::string(e.groupName.view()) + "." + std::string(e.name.view());
            rows.emplace_back(name, name);
        }
        return rows;
    }
    rows.emplace_back("[Channels]", "");
    const LWChannelInfo *info = p.inst->host.channelInfo ? p.inst->host.channelInfo : p.state->host.channelInfo;
    // Only nextGroup is indispensable here; addGroup tests the other calls itself and lists what
    // it can without them.
    if (!info || !info->nextGroup) return rows;
    for (LWChanGroupID g = info->nextGroup(nullptr, nullptr); g && static_cast<int>(rows.size()) < kMaxChannelRows;
         g = info->nextGroup(nullptr, g)) {
        const char *name = info->groupName ? info->groupName(g) : nullptr;
        addGroup(*info, g, name ? name : "", 0, rows);
    }
    return rows;
}

namespace {

bool buildChannelPicker(InstancePanel &p, Desk::ChannelPicker &picker) {
    // The panel is built once and kept in the desk's picker, so later calls reuse it.
    if (picker.panel) return true;
    picker.panel = makePanel(p, "Pick a Channel, Any Channel");
    if (!picker.panel) return false;
    editor::ControlSetup setup;
    setup.type = editor::ControlType::Popup;
    setup.label = "Pick a Channel";
    setup.width = 100;
    Desk::ChannelPicker *raw = &picker;
    // The callbacks look at the rows through the pointer each time they run, so pickChannel can
    // replace the rows without rebuilding the panel. The picker must therefore stay at the same
    // address as long as the panel is in use.
    setup.list.count = [raw] { return static_cast<int>(raw->rows.size()); };
    setup.list.cell = [raw](int row, int) {
        return row >= 0 && row < static_cast<int>(raw->rows.size()) ? raw->rows[static_cast<size_t>(row)].first
                                                                    : std::string();
    };
    picker.list = p.ui->add(picker.panel, setup);
    return picker.list != nullptr;
}

}  // namespace

bool pickItem(PickerRequest &request) {
    InstancePanel &p = *request.panel;
    const std::string name = editor::pickItem(p, &request.picked);
    // No name means nothing was picked: the field is left alone and the caller gets false.
    if (name.empty()) return false;
    placeResult(p, request.field, name, request.mode);
    return true;
}

bool pickChannel(PickerRequest &request, bool moduleChannels) {
    InstancePanel &p = *request.panel;
    Desk::ChannelPicker &picker = deskOf(p).channelPicker;
    if (!buildChannelPicker(p, picker)) {
        editor::showError(p, kChannelPanelFailure);
        return false;
    }
    // Refilled on every call, before the panel opens, since one panel serves both kinds of
    // channels and the scene may have changed.
    picker.rows = channelRows(p, moduleChannels);
    // Starts on the heading, so confirming without choosing a row gives 0 and is turned down
    // below.
    p.ui->setInt(picker.list, 0);
    if (!p.ui->openModal(picker.panel)) return false;
    const int row = p.ui->getInt(picker.list);
    if (row <= 0 || row >= static_cast<int>(picker.rows.size())) return false;
    const std::string &name = picker.rows[static_cast<size_t>(row)].second;
    if (name.empty()) return false;  // a group line
    // Picking "Ball.X" places CHAN(Ball.X,t), the channel's value at time t, in the way the
    // request's mode says.
    placeResult(p, request.field, format("CHAN(%s,t)", name.c_str()), request.mode);
    return true;
}

}  // namespace vantrix::professors
