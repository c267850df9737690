/*
 * Turns command texts into changes to a scene. LayoutCommands::run takes the first word as the
 * name, finds its handler in one table, passes it the rest as the argument and logs the outcome
 * with the host. A module comes in through the C entry points for lookup, execute and evaluate;
 * execute rebuilds a text from typed values, so that both ways of running a command end in run.
 * Handlers share the selection, the current time and the current tool, and report trouble through
 * fail, which keeps the first reason. Attaching handler servers and building bones from a mesh's
 * skelegons are done by the two free functions at the end.
 */
#include "lwsim/commands/layout_commands.h"

#include "lwhost/items.h"
#include "lwhost/scene.h"
#include "lwsim/commands/placement.h"
#include "lwsim/formats/lwo/lwo_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace lwsim::commands {

namespace {

using Handler = bool (*)(LayoutCommands &c, std::string_view arg);

// One row of the command table. The handler gets its argument already trimmed and returns false on
// failure, normally after giving the reason to fail.
struct Command {
    const char *name;
    Handler run;
};

// ---- arguments --------------------------------------------------------------------------

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The next blank-separated word of `s`, removed from it.
std::string_view word(std::string_view &s) {
    // Leading blanks go first, so " 3 5" yields "3" and leaves " 5". Both views point into the
    // caller's text and must not outlive it.
    s = trim(s);
    size_t end = 0;
    while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
    std::string_view w = s.substr(0, end);
    s.remove_prefix(end);
    return w;
}

// The bounds are inclusive and `out` is written on success alone. from_chars does not accept a
// leading plus, so it is removed first; "1.5" is refused because the parse stops at the point.
bool parseInt(std::string_view text, long long lo, long long hi, long long &out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// from_chars also reads "inf" and "nan", so the result must be tested for being finite before it
// can reach a motion or a setting.
bool parseNumber(std::string_view text, double &out) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// An item id as commands write it: hexadecimal, "0" for none.
bool parseId(std::string_view text, uint32_t &out) {
    text = trim(text);
    // A bare "0x" keeps its prefix and then fails at the x. The value is read into 64 bits so that
    // nine significant digits are refused rather than cut to 32 bits. Without a prefix the text is
    // still hexadecimal: "10" is 16.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || v > 0xFFFFFFFFull) return false;
    out = uint32_t(v);
    return true;
}

// ---- selection ----------------------------------------------------------------------------

std::vector<Item *> &selection(LayoutCommands &c) { return c.scene().interface().selection; }

double now(LayoutCommands &c) { return c.scene().interface().currentTime; }

// The selected items, or a failure when nothing is selected.
bool needSelection(LayoutCommands &c) {
    if (!selection(c).empty()) return true;
    return c.fail("no item is selected");
}

// Blanks alone count as no argument.
bool needNoArgument(LayoutCommands &c, std::string_view arg) {
    if (trim(arg).empty()) return true;
    return c.fail("takes no argument");
}

// The message quotes the bounds, so a handler needs no text of its own for a bad number.
bool intArgument(LayoutCommands &c, std::string_view arg, long long lo, long long hi, long long &out) {
    if (parseInt(arg, lo, hi, out)) return true;
    return c.fail("expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not \"" +
                  std::string(trim(arg)) + "\"");
}

// An item named by its id; none for 0 when `noneAllowed`.
bool itemArgument(LayoutCommands &c, std::string_view arg, bool noneAllowed, Item *&out) {
    // With `noneAllowed`, success can leave `out` null. Callers must therefore test the returned
    // value and not the pointer.
    uint32_t id = 0;
    if (!parseId(arg, id)) return c.fail("expects an item id in hexadecimal, not \"" + std::string(trim(arg)) + "\"");
    out = nullptr;
    if (id == 0) return noneAllowed ? true : c.fail("expects an item, not 0");
    out = c.scene().item(toItemId(id));
    if (!out) return c.fail("no item has the id " + std::string(trim(arg)));
    return true;
}

// ---- commands -----------------------------------------------------------------------------

bool selectItem(LayoutCommands &c, std::string_view arg) {
    // Replaces the whole selection by the one item; a bad id leaves the selection as it was.
    Item *item = nullptr;
    if (!itemArgument(c, arg, false, item)) return false;
    selection(c) = {item};
    return true;
}

// An id of 0 passes a null parent. An item that cannot be parented does not stop the others, but
// the command as a whole then fails.
bool parentItem(LayoutCommands &c, std::string_view arg) {
    Item *parent = nullptr;
    if (!itemArgument(c, arg, true, parent) || !needSelection(c)) return false;
    Scene &scene = c.scene();
    const bool inPlace = (scene.interface().generalFlags & LWGENF_PARENTINPLACE) != 0;
    const double t = now(c);
    bool allDone = true;
    std::string why;
    // Walks a copy, so the loop holds even if the selection changes while items are being
    // parented.
    for (Item *item : std::vector<Item *>(selection(c))) {
        // Must be taken before setParent: afterwards the same call would give the place under the
        // new parent, and there would be nothing left to restore.
        const Affine world = worldFrame(scene, item, t);
        if (!scene.setParent(item, parent, &why)) {
            allDone = c.fail(item->name() + ": " + why);
            continue;
        }
        // item->parent() is the new parent by now, so the old world frame is expressed relative to
        // it. If no such motion can be found, no key is set and the item keeps its own motion.
        Motion local;
        // Parented in place the item keeps where it is; otherwise it keeps its own motion.
        if (inPlace && localMotionFor(scene, world, item->parent(), t, item->pivot(), item->pivotRotation(), local))
            setMotionAt(*item, local, t);
    }
    return allDone;
}

bool parentInPlace(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg)) return false;
    // Each run flips the flag, so giving the command twice restores the earlier mode.
    c.scene().interface().generalFlags ^= unsigned(LWGENF_PARENTINPLACE);
    return true;
}

// The new null becomes the whole selection, so the commands that follow act on it.
bool addNull(LayoutCommands &c, std::string_view arg) {
    std::string name(trim(arg));
    if (name.empty()) name = "Null";
    Item *null = c.scene().addNull(name);
    selection(c) = {null};
    return true;
}

bool addChildBone(LayoutCommands &c, std::string_view arg) {
    if (!needSelection(c)) return false;
    // Of several selected items the first alone is used.
    Item *of = selection(c).front();
    if (of->kind() != ItemKind::Bone) return c.fail(of->name() + " is not a bone");
    std::string name(trim(arg));
    if (name.empty()) name = "Bone";
    Item *bone = c.scene().addChildBone(of, name);
    if (!bone) return c.fail("the bone could not be added");
    // A child bone starts at its parent's tip, pointing the same way, as long as its parent.
    BoneSettings s = bone->bone();
    s.restLength = of->bone().restLength;
    s.restPosition = {0.0, 0.0, s.restLength};
    s.restRotation = {0.0, 0.0, 0.0};
    bone->setBone(s);
    // The motion at the current time is given the same place as the rest position, so that the
    // bone starts out at rest. For a parent bone of length 2, both are 0 0 2.
    Motion m;
    m.position = s.restPosition;
    setMotionAt(*bone, m, now(c));
    selection(c) = {bone};
    return true;
}

// The copies are grouped by source: two selected items with a count of 3 give three copies of the
// first, then three of the second, and the six become the selection.
bool cloneItems(LayoutCommands &c, std::string_view arg) {
    long long count = 1;
    if (!trim(arg).empty() && !intArgument(c, arg, 1, 1000, count)) return false;
    if (!needSelection(c)) return false;
    std::vector<Item *> clones;
    std::string error;
    for (Item *item : std::vector<Item *>(selection(c)))
        for (long long i = 0; i < count; ++i) {
            Item *copy = c.scene().cloneItem(*item, item->name(), error);
            // Ends the command at once. Copies made so far stay in the scene, and the selection
            // still holds the sources.
            if (!copy) return c.fail(error);
            clones.push_back(copy);
        }
    selection(c) = clones;
    return true;
}

// Renames the first selected item alone. Blanks inside the name are kept, those around it are
// dropped.
bool renameItem(LayoutCommands &c, std::string_view arg) {
    const std::string name(trim(arg));
    if (name.empty()) return c.fail("expects a name");
    if (!needSelection(c)) return false;
    if (!c.scene().rename(selection(c).front(), name)) return c.fail("the item could not be renamed");
    return true;
}

// Applies `change` to every selected bone; fails when the selection holds none.
template <class Change>
bool forSelectedBones(LayoutCommands &c, Change change) {
    if (!needSelection(c)) return false;
    bool any = false;
    // Other kinds of items in the selection are passed over. The live selection is walked here, so
    // `change` must not add to it or replace it.
    for (Item *item : selection(c))
        if (item->kind() == ItemKind::Bone) {
            change(*item);
            any = true;
        }
    return any ? true : c.fail("no bone is selected");
}

bool boneRestLength(LayoutCommands &c, std::string_view arg) {
    double length = 0;
    if (!parseNumber(arg, length) || !(length > 0)) return c.fail("expects a length above 0");
    return forSelectedBones(c, [length](Item &bone) {
        // The settings are copied, changed and written back whole, which keeps the fields that the
        // command does not name.
        BoneSettings s = bone.bone();
        s.restLength = length;
        bone.setBone(s);
    });
}

bool recordPivotRotation(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg) || !needSelection(c)) return false;
    const double t = now(c);
    for (Item *item : selection(c)) {
        // The rotation moves into the pivot rotation; the item keeps its orientation.
        Motion m = c.scene().keyedMotion(item, t);
        // The keyed rotation is applied first and the old pivot rotation after it. Rotations do
        // not commute, so the other order would turn the item. With no pivot rotation yet, a
        // heading of 30 degrees simply moves over and the keyed one becomes 0.
        const Affine turned = rotationOf(m.rotation).then(rotationOf(item->pivotRotation()));
        item->setPivotRotation(hpbOf(turned.m));
        m.rotation = {0.0, 0.0, 0.0};
        setMotionAt(*item, m, t);
    }
    return true;
}

// The argument says where the keys go, while their values come from the current time: at time 1,
// "CreateKey 2" stores at 2 the pose the item has at 1.
bool createKey(LayoutCommands &c, std::string_view arg) {
    double at = 0;
    if (!parseNumber(arg, at)) return c.fail("expects a time in seconds");
    if (!needSelection(c)) return false;
    const double t = now(c);
    for (Item *item : selection(c)) {
        const Motion m = c.scene().keyedMotion(item, t);
        const Vec3 *parts[3] = {&m.position, &m.rotation, &m.scaling};
        // Channels run through position, rotation and scaling by threes: channel 4 is 4 / 3 = 1,
        // the rotation, and 4 % 3 = 1, its second component. With three vectors of three
        // components, an index above 8 would read past `parts`.
        for (int i = 0; i < kMotionChannels; ++i)
            item->motionChannel(i).envelope().addKey(at, (*parts[i / 3])[size_t(i % 3)]);
    }
    return true;
}

// Each item is flipped on its own, so a selection of locked and unlocked items swaps states
// instead of becoming uniform.
bool itemLock(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg) || !needSelection(c)) return false;
    for (Item *item : selection(c)) item->setLocked(!item->locked());
    return true;
}

bool itemVisibility(LayoutCommands &c, std::string_view arg) {
    long long v = 0;
    if (!intArgument(c, arg, 0, 7, v) || !needSelection(c)) return false;
    for (Item *item : selection(c)) item->setVisibility(int(v));
    return true;
}

bool itemColor(LayoutCommands &c, std::string_view arg) {
    long long v = 0;
    if (!intArgument(c, arg, 0, 255, v) || !needSelection(c)) return false;
    for (Item *item : selection(c)) item->setColor(int(v));
    return true;
}

// Touches no item. The tool is remembered and decides later whether the Enable commands change
// move locks or rotate locks.
bool moveTool(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg)) return false;
    c.setTool(Tool::Move);
    return true;
}

bool rotateTool(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg)) return false;
    c.setTool(Tool::Rotate);
    return true;
}

// Switches one axis of the current tool on the selected items: a locked axis is freed.
bool toggleAxis(LayoutCommands &c, std::string_view arg, unsigned bit) {
    // The exclusive or changes one axis and leaves the other two: a mask of 5 with bit 1 becomes
    // 4, and the same command again brings back 5.
    if (!needNoArgument(c, arg) || !needSelection(c)) return false;
    for (Item *item : selection(c)) {
        if (c.tool() == Tool::Rotate)
            item->setRotateLocks(item->rotateLocks() ^ bit);
        else
            item->setMoveLocks(item->moveLocks() ^ bit);
    }
    return true;
}

// The three commands differ in their bit alone: 1, 2 and 4 for the first, second and third axis of
// whichever tool is current.
bool enableXH(LayoutCommands &c, std::string_view arg) { return toggleAxis(c, arg, 1u); }
bool enableYP(LayoutCommands &c, std::string_view arg) { return toggleAxis(c, arg, 2u); }
bool enableZB(LayoutCommands &c, std::string_view arg) { return toggleAxis(c, arg, 4u); }

// An id of 0 passes a null goal. Where setGoal refuses an item, the rest are still tried and the
// first reason is kept.
bool goalItem(LayoutCommands &c, std::string_view arg) {
    Item *goal = nullptr;
    if (!itemArgument(c, arg, true, goal) || !needSelection(c)) return false;
    std::string why;
    bool allDone = true;
    for (Item *item : selection(c))
        if (!c.scene().setGoal(item, goal, &why)) allDone = c.fail(item->name() + ": " + why);
    return allDone;
}

bool goalStrength(LayoutCommands &c, std::string_view arg) {
    double v = 0;
    if (!parseNumber(arg, v) || v < 0) return c.fail("expects a strength of 0 or more");
    if (!needSelection(c)) return false;
    for (Item *item : selection(c)) item->setGoalStrength(v);
    return true;
}

// Flips the flag on each selected item separately and leaves the other IK flags alone.
bool toggleIkFlag(LayoutCommands &c, std::string_view arg, unsigned flag) {
    if (!needNoArgument(c, arg) || !needSelection(c)) return false;
    for (Item *item : selection(c)) item->setIkFlags(item->ikFlags() ^ flag);
    return true;
}

bool fullTimeIK(LayoutCommands &c, std::string_view arg) { return toggleIkFlag(c, arg, LWITEMF_FULLTIME_IK); }
bool matchGoalOrientation(LayoutCommands &c, std::string_view arg) {
    return toggleIkFlag(c, arg, LWITEMF_GOAL_ORIENT);
}
bool keepGoalWithinReach(LayoutCommands &c, std::string_view arg) { return toggleIkFlag(c, arg, LWITEMF_REACH_GOAL); }
bool unaffectedByIK(LayoutCommands &c, std::string_view arg) { return toggleIkFlag(c, arg, LWITEMF_UNAFFECT_BY_IK); }

// `axis` is 0, 1 or 2 for the H, P and B commands; the kind of controller is the command's
// argument.
bool setController(LayoutCommands &c, std::string_view arg, int axis) {
    long long kind = 0;
    if (!intArgument(c, arg, 0, 4, kind) || !needSelection(c)) return false;
    for (Item *item : selection(c)) item->setController(axis, int(kind));
    return true;
}

bool hController(LayoutCommands &c, std::string_view arg) { return setController(c, arg, 0); }
bool pController(LayoutCommands &c, std::string_view arg) { return setController(c, arg, 1); }
bool bController(LayoutCommands &c, std::string_view arg) { return setController(c, arg, 2); }

bool applyServerCommand(LayoutCommands &c, std::string_view arg) {
    // The first word is the class and everything after it the server's name, so that a name may
    // contain blanks.
    const std::string className(word(arg));
    const std::string serverName(trim(arg));
    if (className.empty() || serverName.empty()) return c.fail("expects a class and a server name");
    if (!needSelection(c)) return false;
    std::string error;
    // Stops at the first item that refuses the server; items before it keep the handler they were
    // given.
    for (Item *item : selection(c))
        if (!applyServer(c.host(), c.scene(), *item, className, serverName, error)) return c.fail(error);
    return true;
}

// Applies `change` to every selected object with a mesh; fails when the selection holds none.
template <class Change>
bool forSelectedMeshes(LayoutCommands &c, Change change) {
    if (!needSelection(c)) return false;
    bool any = false;
    // Walks a copy because `change` may add items to the scene, as the skelegon command does.
    // Unlike with bones, `change` can fail: it must give the reason itself, and the objects after
    // it are not visited.
    for (Item *item : std::vector<Item *>(selection(c)))
        if (item->kind() == ItemKind::Object && !item->isNull()) {
            if (!change(*item)) return false;
            any = true;
        }
    return any ? true : c.fail("no object with a mesh is selected");
}

bool skelegonsToBonesCommand(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg)) return false;
    return forSelectedMeshes(c, [&c](Item &object) {
        std::string error;
        const std::optional<lwo::Mesh> mesh = c.meshOf(object, error);
        if (!mesh) return c.fail(error);
        // The list of new bones is not used, so a mesh without skelegons leaves the scene as it is
        // and the command still succeeds. The selection stays on the objects.
        skelegonsToBones(c.scene(), object, *mesh, now(c));
        return true;
    });
}

bool subPatchLevel(LayoutCommands &c, std::string_view arg) {
    long long display = 0, render = 0;
    // One number sets both levels and two set display and render apart: "3" gives 3 and 3, "3 5"
    // gives 3 and 5. Both are checked before an object is changed.
    std::string_view rest = arg;
    const std::string_view first = word(rest);
    if (!intArgument(c, first, 0, 100, display)) return false;
    render = display;
    if (!trim(rest).empty() && !intArgument(c, rest, 0, 100, render)) return false;
    return forSelectedMeshes(c, [display, render](Item &object) {
        ObjectSettings s = object.object();
        s.subPatchDisplayLevel = int(display);
        s.subPatchRenderLevel = int(render);
        object.setObject(std::move(s));
        return true;
    });
}

bool subdivisionOrder(LayoutCommands &c, std::string_view arg) {
    long long order = 0;
    if (!intArgument(c, arg, 0, 7, order)) return false;
    return forSelectedMeshes(c, [order](Item &object) {
        ObjectSettings s = object.object();
        s.subdivisionOrder = int(order);
        object.setObject(std::move(s));
        return true;
    });
}

// The views are not drawn: redrawing only has to succeed.
bool redrawNow(LayoutCommands &c, std::string_view arg) { return needNoArgument(c, arg); }

// Takes the position and rotation that the bone has at the current time; its rest length is left
// alone and its scaling is not recorded.
bool recordRestPosition(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg)) return false;
    const double t = now(c);
    return forSelectedBones(c, [&c, t](Item &bone) {
        const Motion m = c.scene().keyedMotion(&bone, t);
        BoneSettings s = bone.bone();
        s.restPosition = m.position;
        s.restRotation = m.rotation;
        bone.setBone(s);
    });
}

// Flips each selected bone on its own, so a mixed selection stays mixed.
bool boneActive(LayoutCommands &c, std::string_view arg) {
    if (!needNoArgument(c, arg)) return false;
    return forSelectedBones(c, [](Item &bone) {
        BoneSettings s = bone.bone();
        s.active = !s.active;
        bone.setBone(s);
    });
}

// The place of a row is its command code less 1, so moving rows changes the codes that lookup
// gives out. A new command needs a handler above and a row here. Two names may share a handler, as
// RedrawNow and RefreshNow do.
constexpr Command kCommands[] = {
    {"SelectItem", selectItem},
    {"ParentItem", parentItem},
    {"ParentInPlace", parentInPlace},
    {"AddNull", addNull},
    {"AddChildBone", addChildBone},
    {"Clone", cloneItems},
    {"Rename", renameItem},
    {"BoneRestLength", boneRestLength},
    {"RecordPivotRotation", recordPivotRotation},
    {"CreateKey", createKey},
    {"ItemLock", itemLock},
    {"ItemVisibility", itemVisibility},
    {"ItemColor", itemColor},
    {"MoveTool", moveTool},
    {"RotateTool", rotateTool},
    {"EnableXH", enableXH},
    {"EnableYP", enableYP},
    {"EnableZB", enableZB},
    {"GoalItem", goalItem},
    {"GoalStrength", goalStrength},
    {"FullTimeIK", fullTimeIK},
    {"MatchGoalOrientation", matchGoalOrientation},
    {"KeepGoalWithinReach", keepGoalWithinReach},
    {"HController", hController},
    {"PController", pController},
    {"BController", bController},
    {"ApplyServer", applyServerCommand},
    {"UnaffectedByIK", unaffectedByIK},
    {"SkelegonsToBones", skelegonsToBonesCommand},
    {"SubPatchLevel", subPatchLevel},
    {"SubdivisionOrder", subdivisionOrder},
    {"RedrawNow", redrawNow},
    {"RefreshNow", redrawNow},
    {"RecordRestPosition", recordRestPosition},
    {"BoneActive", boneActive},
};

// Command names are matched regardless of case, as the host's command line does.
const Command *findCommand(std::string_view name) {
    for (const Command &row : kCommands) {
        const std::string_view known = row.name;
        // Names of another length are skipped first, so a mere beginning of a name does not match
        // and name[i] stays in range below.
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; same && i < known.size(); ++i)
            same = std::tolower(static_cast<unsigned char>(known[i])) == std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return &row;
    }
    return nullptr;
}

// Command texts are bounded: a longer one is refused before it is parsed.
constexpr size_t kMaxCommandText = 4096;

// A generic cannot save or load the whole scene here.
int noSceneSave(const char *) { return 0; }
int noSceneLoad(const char *, const char *) { return 0; }

// One argument of execute as command text; false for a kind no command here takes.
bool appendArgument(std::string &text, const DynaValue &v) {
    // Large enough for the longest case, three doubles with 17 digits: at most 24 characters each,
    // with a blank before each one.
    char buf[128];
    switch (v.type) {
    case DY_STRING:
    case DY_SURFACE:
    case DY_TEXT:
        // A text value without a buffer refuses the whole call instead of passing as an empty
        // argument.
        if (!v.str.buf) return false;
        text += ' ';
        // Reads up to the terminator but no further than the stated length. When no length is
        // given, the limit of a command text bounds the search.
        text.append(v.str.buf, strnlen(v.str.buf, v.str.bufLen > 0 ? size_t(v.str.bufLen) : kMaxCommandText));
        return true;
    case DY_INTEGER:
    case DY_BOOLEAN:
    case DY_CHOICE: std::snprintf(buf, sizeof buf, " %d", v.intv.value); break;
    // Seventeen significant digits bring a double back unchanged when parseNumber reads the text.
    case DY_FLOAT:
    case DY_DISTANCE:
    case DY_PERCENT: std::snprintf(buf, sizeof buf, " %.17g", v.flt.value); break;
    case DY_VINT: std::snprintf(buf, sizeof buf, " %d %d %d", v.ivec.val[0], v.ivec.val[1], v.ivec.val[2]); break;
    case DY_VFLOAT:
    case DY_VDIST:
        std::snprintf(buf, sizeof buf, " %.17g %.17g %.17g", v.fvec.val[0], v.fvec.val[1], v.fvec.val[2]);
        break;
    // Accepted, but adds nothing to the text, just as if the argument had been left out.
    case DY_NULL: return true;
    default: return false;
    }
    text += buf;
    return true;
}

}  // namespace

// The record's functions are static and find their object through `data`. Since that is this
// object's address, it must not move or go away while a module can still call through the record.
LayoutCommands::LayoutCommands(Host &host, Scene &scene) : host_(host), scene_(scene) {
    generic_.saveScene = noSceneSave;
    generic_.loadScene = noSceneLoad;
    generic_.data = this;
    generic_.lookup = &LayoutCommands::lookupEntry;
    generic_.execute = &LayoutCommands::executeEntry;
    generic_.evaluate = &LayoutCommands::evaluateEntry;
}

// Codes are 1 + the command's place in the table; 0 is no command.
LWCommandCode LayoutCommands::lookupEntry(void *data, const char *name) {
    if (!data || !name) return 0;
    try {
        // The row lies inside kCommands, so the distance from its beginning is the index. The name
        // is compared without regard to case here too.
        const Command *row = findCommand(name);
        return row ? LWCommandCode(row - std::begin(kCommands) + 1) : 0;
    } catch (...) {
        return 0;
    }
}

// The command of the code with its arguments, run as the text evaluate would get.
int LayoutCommands::executeEntry(void *data, LWCommandCode code, int argc, const DynaValue *argv, DynaValue *result) {
    // Set before any check, so that a refused call leaves a defined result as well. Commands hand
    // back no value, so it stays DY_NULL on success.
    if (result) result->type = DY_NULL;
    if (!data || argc < 0 || (argc > 0 && !argv)) return 0;
    try {
        // Codes come from outside, so both ends are checked before 1 is taken off to index the
        // table.
        if (code < 1 || size_t(code) > std::size(kCommands)) return 0;
        // The code of SubPatchLevel with the integers 3 and 5 becomes "SubPatchLevel 3 5". An
        // argument of an unknown kind, or a text grown too long, returns 0 before run is reached
        // and so leaves no event in the log.
        std::string text(kCommands[size_t(code - 1)].name);
        for (int i = 0; i < argc; ++i)
            if (!appendArgument(text, argv[i]) || text.size() > kMaxCommandText) return 0;
        return static_cast<LayoutCommands *>(data)->run(text) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int LayoutCommands::evaluateEntry(void *data, const char *command) {
    if (!data || !command) return 0;
    try {
        return static_cast<LayoutCommands *>(data)->run(command) ? 1 : 0;
    } catch (...) {
        return 0;  // nothing unwinds into the module
    }
}

// Later reasons are dropped, so the one nearest the cause is reported, and a command over many
// items names the first that failed. The constant false lets a handler write return c.fail(...).
bool LayoutCommands::fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
}

bool LayoutCommands::run(std::string_view text) {
    // fail keeps an earlier reason, so the last command's must be cleared before this one starts.
    error_.clear();
    const bool tooLong = text.size() > kMaxCommandText;
    // Cut as well as refused, so that the event logged below stays within the same bound.
    if (tooLong) text = text.substr(0, kMaxCommandText);
    std::string_view rest = text;
    const std::string_view name = word(rest);
    // A copy of its own, so the handler's view stays valid whatever happens to the caller's buffer
    // while the command runs.
    const std::string argument(trim(rest));
    Event event{EventKind::Command, std::string(name), argument, ""};

    bool ok = false;
    if (tooLong) {
        fail("the command text is too long");
    } else if (name.empty()) {
        fail("empty command");
    } else if (const Command *command = findCommand(name)) {
        ok = command->run(*this, argument);
        // For a handler that returns false without having given a reason.
        if (!ok && error_.empty()) error_ = "failed";
    } else {
        fail("unknown command");
    }
    if (!ok) event.answer = "failed: " + error_;
    // Failed, unknown and empty commands are logged as well as successful ones.
    host_.log().append(std::move(event));
    return ok;
}

// A mesh source, when one is set, replaces reading from disk altogether. Otherwise the resolved
// path is preferred to the one written in the scene, and the file is read anew on each call.
std::optional<lwo::Mesh> LayoutCommands::meshOf(const Item &object, std::string &error) const {
    if (meshSource_) return meshSource_(object, error);
    const ObjectSettings &s = object.object();
    const std::string &path = s.resolvedPath.empty() ? s.path : s.resolvedPath;
    if (path.empty()) {
        error = object.name() + " has no object file";
        return std::nullopt;
    }
    lwo::ReadResult read = lwo::readObjectFile(path);
    if (!read) {
        error = read.error.message();
        return std::nullopt;
    }
    return std::move(read.mesh);
}

// The views refer to string literals in the table, so they stay valid for the whole run.
std::vector<std::string_view> LayoutCommands::names() {
    std::vector<std::string_view> out;
    for (const Command &row : kCommands) out.push_back(row.name);
    return out;
}

// Looks the server up, activates it to fill in its function table, creates an instance for the
// item and attaches it. Every failure comes before the attachment, so the item's handler lists are
// unchanged when null is returned. The returned pointer belongs to the item.
HandlerAttachment *applyServer(Host &host, Scene &scene, Item &item, const std::string &className,
                               const std::string &serverName, std::string &error) {
    HandlerClass cls;
    // Channel is a known class name but is refused for an item. After this test the code has two
    // cases, ItemMotion and, for the rest, Displacement.
    if (!handlerClassByName(className, cls) || cls == HandlerClass::Channel) {
        error = "\"" + className + "\" is not a class that can be applied to an item";
        return nullptr;
    }
    if (cls == HandlerClass::Displacement && item.kind() != ItemKind::Object) {
        error = item.name() + " is not an object";
        return nullptr;
    }
    const Server *server = host.modules().find(className, serverName);
    if (!server) {
        error = "no server \"" + serverName + "\" of class " + className + " is loaded";
        return nullptr;
    }
    // The server writes its functions here during activation. The attachment receives the records
    // along with the instance, since the handler is called through them later.
    auto records = std::make_shared<HandlerRecords>();
    const bool motion = cls == HandlerClass::ItemMotion;
    // The server must get the record that belongs to its class, together with the version passed
    // below.
    void *local = motion ? static_cast<void *>(&records->motion) : static_cast<void *>(&records->displacement);
    const int status = host.activate(*server, motion ? LWITEMMOTION_VERSION : LWDISPLACEMENT_VERSION, local);
    if (status != AFUNC_OK) {
        error = serverName + ": activation failed with status " + std::to_string(status);
        return nullptr;
    }
    const LWInstanceFuncs &f = records->inst;
    if (!f.create) {
        error = serverName + ": the handler has no create function";
        return nullptr;
    }
    LWError err = nullptr;
    LWInstance instance = f.create(f.priv, item.id(), &err);
    if (!instance) {
        // The handler may return no instance without setting its error text, so there is a message
        // for that case.
        error = serverName + ": " + (err ? err : "the handler could not create an instance");
        return nullptr;
    }
    auto attachment = std::make_unique<HandlerAttachment>(cls, serverName, records, instance);
    auto &list = motion ? item.motionHandlers() : item.displacementHandlers();
    list.push_back(std::move(attachment));
    item.touch();
    (void)scene;
    return list.back().get();
}

// Collects the layer's bone polygons, links them into chains, sorts them so that parents come
// first and then makes the bones. The result lists the bones in the order they were made, and is
// empty when the mesh has no layer or no usable skelegon.
std::vector<Item *> skelegonsToBones(Scene &scene, Item &object, const lwo::Mesh &mesh, double t) {
    std::vector<Item *> created;
    const lwo::Layer *layer = mesh.findLayer(object.object().layer);
    // An object whose layer number is not in the file falls back on the first layer.
    if (!layer && !mesh.layers.empty()) layer = &mesh.layers.front();
    if (!layer) return created;

    // `base` and `tip` are point indices. `parent` is an index into the list of skelegons, with -1
    // for the object itself, and `bone` is filled in on creation so that children can find it.
    struct Skelegon {
        uint32_t base, tip;
        std::string name;
        int parent = -1;
        Item *bone = nullptr;
    };
    std::vector<Skelegon> skelegons;
    // The bones still allowed on this object. The inner minimum keeps the unsigned subtraction
    // from wrapping: if the highest index were 9, an object with 4 bones would have room for 6,
    // and one with 12 would have room for 0.
    const size_t room = kMaxBoneIndex + 1 - std::min<size_t>(object.bones().size(), kMaxBoneIndex + 1);
    for (const lwo::Polygon &p : layer->polygons) {
        if (p.type != lwo::kBone || p.vertexCount < 2 || skelegons.size() >= room) continue;
        const auto v = layer->vertices(p);
        // Indices are checked here, once, so that `point` can use them unchecked afterwards.
        if (v[0] >= layer->points.size() || v[1] >= layer->points.size()) continue;
        const std::string_view tag = mesh.tag(p.boneName);
        skelegons.push_back({v[0], v[1], tag.empty() ? std::string("Bone") : std::string(tag)});
    }
    auto point = [layer](uint32_t i) {
        const auto &p = layer->points[i];
        return Vec3{p[0], p[1], p[2]};
    };
    // A skelegon whose base is another's tip (the same point, or one at the same place) hangs from it.
    for (size_t i = 0; i < skelegons.size(); ++i) {
        // A shared point is preferred to two points at the same place, and the lowest index wins
        // among several matches. Places are compared exactly, so tips that are merely close do not
        // link.
        for (size_t j = 0; j < skelegons.size() && skelegons[i].parent < 0; ++j)
            if (j != i && skelegons[j].tip == skelegons[i].base) skelegons[i].parent = int(j);
        for (size_t j = 0; j < skelegons.size() && skelegons[i].parent < 0; ++j)
            if (j != i && point(skelegons[j].tip) == point(skelegons[i].base)) skelegons[i].parent = int(j);
    }
    // Parents first; a cycle of skelegons is broken by hanging the rest from the object.
    std::vector<size_t> order;
    // Each pass places the skelegons whose parent is already placed. A chain stored from root to
    // tip is done in one pass, and a chain of three stored backwards takes three. Every pass
    // places at least one, so the number of passes is bounded by the number of skelegons.
    std::vector<char> placed(skelegons.size(), 0);
    for (size_t pass = 0; pass <= skelegons.size() && order.size() < skelegons.size(); ++pass) {
        const size_t before = order.size();
        for (size_t i = 0; i < skelegons.size(); ++i)
            if (!placed[i] && (skelegons[i].parent < 0 || placed[size_t(skelegons[i].parent)])) {
                placed[i] = 1;
                order.push_back(i);
            }
        // A pass without progress means that a cycle is left. One skelegon alone is cut loose, and
        // the next passes place what hangs from it: if two are each other's parent, the first
        // becomes a root and the second stays its child.
        if (order.size() == before)
            for (size_t i = 0; i < skelegons.size(); ++i)
                if (!placed[i]) {
                    skelegons[i].parent = -1;
                    placed[i] = 1;
                    order.push_back(i);
                    break;
                }
    }

    const Affine objectWorld = worldFrame(scene, &object, t);
    for (size_t i : order) {
        Skelegon &s = skelegons[i];
        // The order worked out above means that a parent's turn has come before its children look
        // for its bone.
        Item *parent = s.parent >= 0 ? skelegons[size_t(s.parent)].bone : &object;
        Item *bone = parent == &object ? scene.addBone(&object, s.name) : scene.addChildBone(parent, s.name);
        if (!bone) continue;
        s.bone = bone;
        const Vec3 base = point(s.base), tip = point(s.tip);
        const Vec3 dir{tip[0] - base[0], tip[1] - base[1], tip[2] - base[2]};
        // The bone's frame in the object's space: turned to aim along the skelegon, with its
        // origin at the base. It is then carried into the world and back into the parent's space,
        // which may be another bone that is turned itself.
        Affine inObject = rotationOf(aimAt(dir));
        inObject.t = base;
        Motion local;
        // Where no motion relative to the parent can be found, the bone starts from a default
        // Motion instead of being left out.
        if (!localMotionFor(scene, inObject.then(objectWorld), parent, t, Vec3{}, Vec3{}, local)) local = Motion{};
        BoneSettings settings = bone->bone();
        settings.restPosition = local.position;
        settings.restRotation = local.rotation;
        // Measured between the mesh's own points, so the object's scaling does not enter into it;
        // a skelegon with base and tip at one place gets length 0.
        settings.restLength = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        bone->setBone(settings);
        // Any scaling that came out of the change of space is dropped, so the bone starts at its
        // natural size. The motion set next then agrees with the rest position and rotation stored
        // above.
        local.scaling = {1.0, 1.0, 1.0};
        setMotionAt(*bone, local, t);
        created.push_back(bone);
    }
    return created;
}

}  // namespace lwsim::commands
