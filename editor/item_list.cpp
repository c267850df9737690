// "Current Item": the listed instances, twenty a page, and moving between them.
#include <cstdio>

#include "editor/editor.h"
#include "lwhost/channels.h"
#include "lwhost/items.h"

namespace vantrix::editor {

namespace {

constexpr size_t kLabelCapacity = 255;

// Walks the linked list in its own order and skips instances marked linkExcluded. The vector
// borrows the pointers, so it must not outlive the instances it names.
std::vector<ExprInstance *> listedInstances(const ModuleState &state) {
    std::vector<ExprInstance *> out;
    for (ExprInstance *i = state.instances; i; i = i->next)
        if (!i->linkExcluded) out.push_back(i);
    return out;
}

const char *orEmpty(const char *s) { return s ? s : ""; }

}  // namespace

// Builds "group.channel" for a channel instance and the item name for the rest, padded by six
// spaces on both sides. Host tables, their functions and returned names may be null; each gap
// turns into empty text, so a label is still produced.
std::string entryLabel(const ExprInstance &inst) {
    std::string label;
    if (inst.kind == InstanceKind::Channel) {
        const LWChannelInfo *ci = inst.host.channelInfo;
        const LWChannelID chan = drivenChannel(inst);
        const char *group = ci && ci->groupName && ci->channelParent && chan ? ci->groupName(ci->channelParent(chan)) : "";
        const char *name = ci && ci->channelName && chan ? ci->channelName(chan) : "";
        label = "      " + std::string(orEmpty(group)) + "." + orEmpty(name) + "      ";
    } else {
        const LWItemInfo *ii = inst.host.itemInfo;
        std::string name = ii && ii->name && inst.itemId ? orEmpty(ii->name(inst.itemId)) : "";
        if (ii && ii->type && inst.itemId && ii->type(inst.itemId) == LWI_BONE && ii->parent) {
            // A bone names the object at the top of its chain.
            LWItemID top = inst.itemId;
            // The count bounds the climb, so a parent chain that loops back on itself still ends.
            // A bone without a parent names itself after the arrow.
            for (int guard = 0; guard < 10000 && ii->parent(top); ++guard) top = ii->parent(top);
            name += "=>" + std::string(ii->name ? orEmpty(ii->name(top)) : "");
        }
        label = "      " + name + "      ";
    }
    if (label.size() > kLabelCapacity) label.resize(kLabelCapacity);
    return label;
}

// Rebuilds the rows of the current page. With 45 instances and an offset of 20 the rows are
// Previous, instances 20 to 39, then Next: 22 rows, so a row number is not an instance index.
void buildItemList(InstancePanel &p) {
    EditorState &e = *p.editor;
    const std::vector<ExprInstance *> listed = listedInstances(*p.state);
    e.listedCount = static_cast<int>(listed.size());
    // Instances may have gone since the page was chosen; an offset past the end falls back to the
    // first page.
    if (e.pageOffset >= e.listedCount) e.pageOffset = 0;
    e.list.clear();
    if (e.listedCount > kListPage && e.pageOffset > 0) e.list.push_back({ListEntry::Kind::Previous, nullptr, kPreviousPage});
    const int end = std::min(e.listedCount, e.pageOffset + kListPage);
    for (int i = e.pageOffset; i < end; ++i)
        e.list.push_back({ListEntry::Kind::Instance, listed[static_cast<size_t>(i)], entryLabel(*listed[static_cast<size_t>(i)])});
    if (end < e.listedCount) e.list.push_back({ListEntry::Kind::Next, nullptr, kNextPage});
    p.ui->redraw(p.c.currentItem);
}

void chooseEntry(InstancePanel &p, int entry) {
    EditorState &e = *p.editor;
    if (entry < 0 || entry >= static_cast<int>(e.list.size())) return;
    // A copy, because buildItemList clears the list this entry lives in.
    const ListEntry chosen = e.list[static_cast<size_t>(entry)];
    // Must come before p.inst changes, so that the edits on the panel go to the instance they were
    // made for.
    storePanel(p);
    if (chosen.kind == ListEntry::Kind::Instance) {
        p.inst = chosen.instance;
        showInstance(p);
        p.ui->setInt(p.c.currentItem, entry);
        return;
    }
    // A page on: its first instance; a page back: its last.
    e.pageOffset = chosen.kind == ListEntry::Kind::Next ? e.pageOffset + kListPage : std::max(0, e.pageOffset - kListPage);
    buildItemList(p);
    int select = -1;
    if (chosen.kind == ListEntry::Kind::Next) {
        // Skips the Previous row. Going on from offset 0 with 45 instances, row 0 is Previous and
        // row 1 is selected.
        for (size_t i = 0; i < e.list.size() && select < 0; ++i)
            if (e.list[i].kind == ListEntry::Kind::Instance) select = static_cast<int>(i);
    } else {
        // Counts down from the end to pass over the Next row. Going back to offset 0 with 45
        // instances, row 20 is Next and row 19 is selected.
        for (size_t i = e.list.size(); i-- > 0 && select < 0;)
            if (e.list[i].kind == ListEntry::Kind::Instance) select = static_cast<int>(i);
    }
    if (select < 0) return;
    p.inst = e.list[static_cast<size_t>(select)].instance;
    showInstance(p);
    p.ui->setInt(p.c.currentItem, select);
}

}  // namespace vantrix::editor
