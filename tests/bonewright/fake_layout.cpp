/*
 * Simulates the host in memory so that plugin code can run in tests. The host's interfaces are
 * plain function pointers without an object, so the callbacks find the current FakeLayout through
 * gLayout, which the constructor sets and the destructor restores; nested layouts have to end in
 * reverse order. lookup hands out the service tables, which read and change that layout's items,
 * panels and messages. Commands arrive through evaluateCommand and runText, which logs the text
 * and runs the matching entry of `effects`. StateBuffer, at the end, is independent of the layout
 * and stands in for load and save streams.
 */
#include "fake_layout.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace bwtest {

namespace {

FakeLayout *gLayout = nullptr;

// Dereferences without a test, so a callback may run only while a FakeLayout exists.
FakeLayout &L() { return *gLayout; }

std::string hex(LWItemID id) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(id)));
    return buf;
}

// Reads back what hex writes. Text without hex digits parses as 0.
LWItemID parseId(const std::string &arg) { return idOf(static_cast<uintptr_t>(std::strtoull(arg.c_str(), nullptr, 16))); }

// Item info.
LWItemID firstItem(LWItemType type, LWItemID object) {
    // The owner filters bones only; for objects, lights and cameras it is ignored.
    for (FakeItem &it : L().items())
        if (it.type == type && (type != LWI_BONE || it.object == object)) return it.id;
    return nullptr;
}
// Finds the item's own position, then the next one with the same type and owner. Bones of two
// objects may thus be interleaved in the list and still be walked separately. An unknown id ends
// the walk.
LWItemID nextItem(LWItemID id) {
    auto &items = L().items();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].id != id) continue;
        for (size_t j = i + 1; j < items.size(); ++j)
            if (items[j].type == items[i].type && items[j].object == items[i].object) return items[j].id;
        return nullptr;
    }
    return nullptr;
}
LWItemID parentOf(LWItemID id) { return L().item(id) ? L().item(id)->parent : nullptr; }
LWItemID goalOf(LWItemID id) { return L().item(id) ? L().item(id)->goal : nullptr; }
// An unknown id reports as an object, so the type alone does not prove that an item exists.
LWItemType typeOf(LWItemID id) { return L().item(id) ? L().item(id)->type : LWI_OBJECT; }
// The pointer leads into the item's own string, so a later Rename can invalidate it.
const char *nameOf(LWItemID id) { return L().item(id) ? L().item(id)->name.c_str() : nullptr; }
void paramOf(LWItemID id, LWItemParam param, LWTime, LWDVector out) {
    // Rotation is the one parameter simulated; the others read as zero, and the time is ignored.
    out[0] = out[1] = out[2] = 0;
    if (param == LWIP_ROTATION && L().item(id))
        for (int i = 0; i < 3; ++i) out[i] = L().item(id)->rotation[i];
}
unsigned flagsOf(LWItemID id) { return L().item(id) ? L().item(id)->ikFlags : 0u; }

unsigned axisLocksOf(LWItemID id, LWItemParam param) {
    if (!L().item(id)) return 0u;
    return param == LWIP_POSITION ? L().item(id)->moveLocks : param == LWIP_ROTATION ? L().item(id)->rotateLocks : 0u;
}

LWItemInfo3 kItemInfo = {.first = firstItem, .next = nextItem, .parent = parentOf, .goal = goalOf, .type = typeOf,
                         .name = nameOf, .param = paramOf, .flags = flagsOf, .axisLocks = axisLocksOf};
// These two tables can be looked up but hold no functions, so they serve only code that tests for
// their presence.
LWBoneInfo3 kBoneInfo = {};
LWObjectFuncs4 kObjects = {};

// Interface info, filled anew on each lookup.
LWInterfaceInfo3 gInterface;
std::vector<LWItemID> gSelected;
unsigned uiItemFlags(LWItemID id) { return L().item(id) && L().item(id)->locked ? unsigned(LWITEMF_LOCKED) : 0u; }
int uiVis(LWItemID id) { return L().item(id) ? L().item(id)->visibility : 0; }
LWInterfaceInfo3 *interfaceInfo() {
    // A snapshot with the null that ends the list. A later selection change shows up after the
    // next lookup, which also overwrites the list an earlier caller may still hold. Item flags and
    // visibility, by contrast, are read live.
    gSelected = L().selection;
    gSelected.push_back(nullptr);
    gInterface = LWInterfaceInfo3{};
    gInterface.selItems = gSelected.data();
    gInterface.itemFlags = uiItemFlags;
    gInterface.itemVis = uiVis;
    gInterface.generalFlags = L().parentInPlace ? unsigned(LWGENF_PARENTINPLACE) : 0u;
    return &gInterface;
}

// Messages.
void msgInfo(const char *a, const char *b) { L().messages.push_back({"info", a ? a : "", b ? b : ""}); }
void msgError(const char *a, const char *b) { L().messages.push_back({"error", a ? a : "", b ? b : ""}); }
void msgWarning(const char *a, const char *b) { L().messages.push_back({"warning", a ? a : "", b ? b : ""}); }
LWMessageFuncs2 kMessages = {msgInfo, msgError, msgWarning, nullptr, nullptr, nullptr, nullptr};

void instUpdate(const char *cls, LWInstance inst) { L().updates.emplace_back(cls, inst); }

// Panels.
using Panel = FakeLayout::Panel;
using Control = FakeLayout::Control;
Panel *P(LWPanelID id) { return static_cast<Panel *>(id); }
// priv_data is set by panAdd and leads from the host's record back to the simulated control.
Control *C(LWControlID id) { return static_cast<Control *>(static_cast<LWControl *>(id)->priv_data); }
LWPanelID panCreate(char *title, void *) {
    // Lets a test play a host that cannot create a panel.
    if (L().refusePanels) return nullptr;
    L().panels.push_back(std::make_unique<Panel>());
    L().panels.back()->title = title;
    return L().panels.back().get();
}
// Only notes the call. The Panel stays in memory, so a test can still inspect its controls
// afterwards.
void panDestroy(LWPanelID p) { L().destroyedPanels.insert(P(p)); }
int panOpen(LWPanelID p, int flags) {
    Panel *panel = P(p);
    panel->openFlags = flags;
    // A non-blocking panel just stays open until panClose.
    if (!(flags & PANF_BLOCKING)) {
        panel->open = true;
        return 1;
    }
    // A blocking open plays the user: answers prepared under a control's label are written into
    // it, and the call returns at once. Controls with the same label get the same answer, no event
    // hooks run, and the answers are stored even when panelOk makes the run count as cancelled.
    for (auto &c : panel->controls) {
        if (auto it = L().textAnswers.find(c->label); it != L().textAnswers.end()) c->text = it->second;
        if (auto it = L().intAnswers.find(c->label); it != L().intAnswers.end()) c->intValue = it->second;
        if (auto it = L().itemAnswers.find(c->label); it != L().itemAnswers.end()) c->item = it->second;
    }
    return L().panelOk ? 1 : 0;
}
void panClose(LWPanelID p) { P(p)->open = false; }
void panSet(LWPanelID p, pTag tag, void *value) {
    if (tag == PAN_W) P(p)->width = *static_cast<int *>(value);
    if (tag == PAN_H) P(p)->height = *static_cast<int *>(value);
}

void ctlGet(LWControlID id, cTag tag, LWValue *v) {
    Control *c = C(id);
    if (tag != CTL_VALUE) return;
    // The caller sets the type beforehand, and it decides which of the control's values is
    // returned.
    switch (v->type) {
        // Cuts the text to the caller's buffer and terminates it.
        case LWT_STRING: std::snprintf(v->str.buf, static_cast<size_t>(v->str.bufLen), "%s", c->text.c_str()); break;
        case LWT_INTEGER: v->intv.value = c->intValue; break;
        case LWT_VFLOAT:
            for (int i = 0; i < 3; ++i) v->fvec.val[i] = c->vec[i];
            break;
        case LWT_POINTER: v->ptr.ptr = c->item; break;
        default: break;
    }
}
void ctlSet(LWControlID id, cTag tag, LWValue *v) {
    Control *c = C(id);
    switch (tag) {
        case CTL_X: c->x = v->intv.value; break;
        case CTL_Y: c->y = v->intv.value; break;
        case CTL_USERDATA: c->eventData = v->ptr.ptr; break;
        // The hook is stored and not called from here, so setting a value triggers nothing; a test
        // has to invoke the event itself with eventData.
        case CTL_USEREVENT: c->event = reinterpret_cast<LWCtlEventHook>(v->ptr.ptr); break;
        case CTL_VALUE:
            switch (v->type) {
                case LWT_STRING: c->text = v->str.buf; break;
                case LWT_INTEGER: c->intValue = v->intv.value; break;
                case LWT_VFLOAT:
                    for (int i = 0; i < 3; ++i) c->vec[i] = v->fvec.val[i];
                    break;
                case LWT_POINTER: c->item = static_cast<LWItemID>(v->ptr.ptr); break;
                default: break;
            }
            break;
        default: break;
    }
}
LWControl *panAdd(LWPanelID p, char *kind, LWPanControlDesc *desc, char *label) {
    auto c = std::make_unique<Control>();
    c->kind = kind;
    c->label = label ? label : "";
    c->desc = *desc;
    // The record points at the heap object, whose address does not change when the unique_ptr is
    // moved into the list. That keeps both this pointer and the returned record valid.
    c->record = LWControl{nullptr, ctlGet, ctlSet, c.get()};
    P(p)->controls.push_back(std::move(c));
    return &P(p)->controls.back()->record;
}

LWPanelFuncs kPanels = {.create = panCreate, .destroy = panDestroy, .open = panOpen, .close = panClose,
                        .set = panSet, .addControl = panAdd};

void *lookup(const char *name, int) {
    // Names put in `missing` play a host without that service.
    if (!gLayout || L().missing.count(name)) return nullptr;
    const std::string n = name;
    if (n == LWITEMINFO3_GLOBAL) return &kItemInfo;
    if (n == LWBONEINFO3_GLOBAL) return &kBoneInfo;
    if (n == LWMESSAGEFUNCS2_GLOBAL) return &kMessages;
    if (n == LWPANELFUNCS_GLOBAL) return &kPanels;
    // Refilled here, so each lookup sees the current selection.
    if (n == LWINTERFACEINFO3_GLOBAL) return interfaceInfo();
    if (n == LWOBJECTFUNCS4_GLOBAL) return &kObjects;
    // This service is a bare function, not a table of them.
    if (n == LWINSTUPDATE_GLOBAL) return reinterpret_cast<void *>(&instUpdate);
    return nullptr;
}

int evaluateCommand(void *data, const char *text) { return static_cast<FakeLayout *>(data)->runText(text) ? 1 : 0; }

}  // namespace

Control *FakeLayout::Panel::find(const std::string &label) {
    for (auto &c : controls)
        if (c->label == label) return c.get();
    return nullptr;
}

GlobalFunc *FakeLayout::global() { return lookup; }

// Remembers the layout that was current before, so a test may create one inside another's
// lifetime. The evaluate callback gets its layout through `data` instead of gLayout.
FakeLayout::FakeLayout() : previous_(gLayout) {
    gLayout = this;
    generic_.evaluate = evaluateCommand;
    generic_.data = this;
    auto toggleIk = [this](unsigned flag) {
        return [this, flag](const std::string &) {
            // Flips the flag on each item by itself, so a mixed selection stays mixed and a second
            // run restores it.
            for (LWItemID id : selection)
                if (FakeItem *it = item(id)) it->ikFlags ^= flag;
            return true;
        };
    };
    auto toggleAxis = [this](unsigned bit) {
        return [this, bit](const std::string &) {
            // The tool is read when the command runs, not when the entry is made: after
            // RotateTool, EnableYP flips bit 2 of rotateLocks, and after MoveTool the same bit of
            // moveLocks.
            for (LWItemID id : selection)
                if (FakeItem *it = item(id)) (tool_ == 1 ? it->rotateLocks : it->moveLocks) ^= bit;
            return true;
        };
    };
    // An effect returns false to report a failed command. Most of them loop over the selection and
    // so succeed without doing anything when it is empty.
    effects = {
        {"SelectItem",
         [this](const std::string &arg) {
             LWItemID id = parseId(arg);
             // An unknown id fails and leaves the selection as it was.
             if (!item(id)) return false;
             selection = {id};
             return true;
         }},
        {"ParentItem",
         [this](const std::string &arg) {
             for (LWItemID id : selection)
                 if (FakeItem *it = item(id)) it->parent = parseId(arg);
             return true;
         }},
        {"GoalItem",
         [this](const std::string &arg) {
             for (LWItemID id : selection)
                 if (FakeItem *it = item(id)) it->goal = parseId(arg);
             return true;
         }},
        {"ParentInPlace",
         [this](const std::string &) {
             parentInPlace = !parentInPlace;
             return true;
         }},
        {"AddNull",
         [this](const std::string &arg) {
             selection = {addObject(arg)};
             return true;
         }},
        {"AddChildBone",
         [this](const std::string &arg) {
             FakeItem *of = item(selected());
             if (!of || of->type != LWI_BONE) return false;
             // Copied out first, because addBone appends to the item list and may move the item
             // that `of` points to.
             LWItemID owner = of->object, parentId = of->id;
             LWItemID id = addBone(owner, arg);
             // addBone has made the object the parent; the selected bone replaces it here.
             item(id)->parent = parentId;
             selection = {id};
             return true;
         }},
        {"Clone",
         [this](const std::string &) {
             FakeItem *of = item(selected());
             if (!of || of->type != LWI_BONE) return false;
             // The clone keeps name, parent, goal and locks; only the id is new. The copy is taken
             // before the list grows.
             FakeItem copy = *of;
             copy.id = nextId(LWI_BONE);
             items_.push_back(copy);
             selection = {copy.id};
             return true;
         }},
        {"Rename",
         [this](const std::string &arg) {
             if (FakeItem *it = item(selected())) it->name = arg;
             return true;
         }},
        {"ItemLock",
         [this](const std::string &) {
             for (LWItemID id : selection)
                 if (FakeItem *it = item(id)) it->locked = !it->locked;
             return true;
         }},
        {"ItemVisibility",
         [this](const std::string &arg) {
             // Text that is not a number sets 0.
             for (LWItemID id : selection)
                 if (FakeItem *it = item(id)) it->visibility = std::atoi(arg.c_str());
             return true;
         }},
        {"ItemColor",
         [this](const std::string &arg) {
             for (LWItemID id : selection)
                 if (FakeItem *it = item(id)) it->colour = std::atoi(arg.c_str());
             return true;
         }},
        {"MoveTool",
         [this](const std::string &) {
             tool_ = 0;
             return true;
         }},
        {"RotateTool",
         [this](const std::string &) {
             tool_ = 1;
             return true;
         }},
        {"EnableXH", toggleAxis(1)},
        {"EnableYP", toggleAxis(2)},
        {"EnableZB", toggleAxis(4)},
        {"FullTimeIK", toggleIk(LWITEMF_FULLTIME_IK)},
        {"MatchGoalOrientation", toggleIk(LWITEMF_GOAL_ORIENT)},
        {"KeepGoalWithinReach", toggleIk(LWITEMF_REACH_GOAL)},
    };
}

FakeLayout::~FakeLayout() { gLayout = previous_; }

bool FakeLayout::runText(const std::string &text) {
    // Logged before the command is looked up, so failed and unknown commands are recorded too.
    commands.push_back(text);
    // Splits at the first blank only: "AddNull My Null" gives the name "AddNull" and the argument
    // "My Null".
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const std::string arg = blank == std::string::npos ? "" : text.substr(blank + 1);
    auto it = effects.find(name);
    // A command without an entry counts as successful, so a test can check the log for commands
    // that are not simulated.
    return it == effects.end() ? true : it->second(arg);
}

LWItemID FakeLayout::nextId(LWItemType type) {
    static constexpr uintptr_t kTypeDigit[4] = {0x1, 0x2, 0x3, 0x4};  // object, light, camera, bone
    // The type digit sits above a 28-bit counter, so ids of different types cannot meet: a bone
    // with counter 5 gets 0x40000005. The type is the array index, so the digits have to follow
    // the order of LWItemType.
    return idOf((kTypeDigit[type] << 28) | counters_[type]++);
}

LWItemID FakeLayout::addObject(const std::string &name) {
    FakeItem it{nextId(LWI_OBJECT), LWI_OBJECT, name};
    items_.push_back(it);
    return it.id;
}

LWItemID FakeLayout::addBone(LWItemID object, const std::string &name) {
    FakeItem it{nextId(LWI_BONE), LWI_BONE, name};
    it.object = object;
    // A new bone hangs from its object until ParentItem or AddChildBone gives it another parent.
    it.parent = object;
    items_.push_back(it);
    return it.id;
}

LWItemID FakeLayout::addLight(const std::string &name) {
    FakeItem it{nextId(LWI_LIGHT), LWI_LIGHT, name};
    items_.push_back(it);
    return it.id;
}

LWItemID FakeLayout::addCamera(const std::string &name) {
    FakeItem it{nextId(LWI_CAMERA), LWI_CAMERA, name};
    items_.push_back(it);
    return it.id;
}

// A null id matches nothing. The pointer may become invalid when an item is added, so look it up
// again after that.
FakeItem *FakeLayout::item(LWItemID id) {
    for (FakeItem &it : items_)
        if (it.id == id && id) return &it;
    return nullptr;
}

// Returns the earliest match; a clone that has not been renamed is hidden behind its original.
FakeItem *FakeLayout::byName(const std::string &name) {
    for (FakeItem &it : items_)
        if (it.name == name) return &it;
    return nullptr;
}

int FakeLayout::count(const std::string &command) const {
    int n = 0;
    // Compares the whole text, argument included. "SelectItem 40000001" is not counted for
    // "SelectItem" here, but countPrefix does count it.
    for (const std::string &c : commands) n += c == command;
    return n;
}

int FakeLayout::countPrefix(const std::string &prefix) const {
    int n = 0;
    // Searching backwards from position 0 can match only at the start.
    for (const std::string &c : commands) n += c.rfind(prefix, 0) == 0;
    return n;
}

std::string FakeLayout::hexOf(LWItemID id) { return hex(id); }

// Load and save states: text mode stores one line per write, values blank-separated;
// binary mode stores big-endian values.
namespace {

StateBuffer *SB(void *d) { return static_cast<StateBuffer *>(d); }

template <class T>
void writeText(void *d, const T *v, int n, const char *fmt) {
    // One line a call, even for n = 0, which stores an empty line. The format has to fit T, as
    // snprintf cannot check it.
    std::string line;
    for (int i = 0; i < n; ++i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, fmt, v[i]);
        if (i) line += ' ';
        line += buf;
    }
    SB(d)->lines.push_back(line);
}

void putBytes(void *d, uint32_t v, int size) {
    // Highest byte first: 0x1234 with size 2 stores 12, then 34.
    for (int i = size - 1; i >= 0; --i) SB(d)->bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void wI2(void *d, const short *v, int n) {
    if (SB(d)->mode == LWIO_ASCII) return writeText(d, v, n, "%hd");
    // Through the unsigned type, -2 becomes the bytes FF FE.
    for (int i = 0; i < n; ++i) putBytes(d, static_cast<uint16_t>(v[i]), 2);
}
void wU4(void *d, const uint32_t *v, int n) {
    if (SB(d)->mode == LWIO_ASCII) return writeText(d, v, n, "%u");
    for (int i = 0; i < n; ++i) putBytes(d, v[i], 4);
}
void wFP(void *d, const float *v, int n) {
    if (SB(d)->mode == LWIO_ASCII) {
        std::vector<double> w(v, v + n);
        // Nine significant digits are enough to get the same float back from the text.
        return writeText(d, w.data(), n, "%.9g");
    }
    for (int i = 0; i < n; ++i) {
        uint32_t bits;
        // Copies the bit pattern instead of converting the value: 1.0f is stored as 3F 80 00 00.
        std::memcpy(&bits, &v[i], 4);
        putBytes(d, bits, 4);
    }
}
void wRaw(void *d, const char *buf, int len) { SB(d)->lines.emplace_back(buf, static_cast<size_t>(len)); }

// The cursor is a line and a token within it; each call parses the line again and skips the tokens
// already taken. With the lines "1 2" and "3", the third call finds no third token, moves to the
// next line and returns "3". Reads therefore need not be grouped as the writes were, and empty
// lines are passed over.
bool nextToken(StateBuffer *b, std::string &tok) {
    while (b->readLine < b->lines.size()) {
        std::istringstream in(b->lines[b->readLine]);
        std::string t;
        for (size_t i = 0; i <= b->readToken && (in >> t); ++i) {
            if (i == b->readToken) {
                ++b->readToken;
                tok = t;
                return true;
            }
        }
        ++b->readLine;
        b->readToken = 0;
    }
    return false;
}

bool getBytes(StateBuffer *b, int size, uint32_t &v) {
    // Tested before a byte is taken, so a value cut short at the end leaves the cursor where it
    // was.
    if (b->readByte + static_cast<size_t>(size) > b->bytes.size()) return false;
    v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | b->bytes[b->readByte++];
    return true;
}

// Returns how many values were read. A count below n means the data ran out, and the remaining
// elements keep their old contents. rU4 and rFP follow the same rule.
int rI2(void *d, short *v, int n) {
    StateBuffer *b = SB(d);
    for (int i = 0; i < n; ++i) {
        std::string t;
        uint32_t u;
        if (b->mode == LWIO_ASCII) {
            if (!nextToken(b, t)) return i;
            v[i] = static_cast<short>(std::atoi(t.c_str()));
        } else {
            if (!getBytes(b, 2, u)) return i;
            // The step through 16 bits brings the sign back: FFFE becomes -2.
            v[i] = static_cast<short>(static_cast<uint16_t>(u));
        }
    }
    return n;
}
int rU4(void *d, uint32_t *v, int n) {
    StateBuffer *b = SB(d);
    for (int i = 0; i < n; ++i) {
        std::string t;
        if (b->mode == LWIO_ASCII) {
            if (!nextToken(b, t)) return i;
            // strtoul covers the full unsigned range, which a signed conversion such as atoi would
            // not.
            v[i] = static_cast<uint32_t>(std::strtoul(t.c_str(), nullptr, 10));
        } else if (!getBytes(b, 4, v[i])) {
            return i;
        }
    }
    return n;
}
int rFP(void *d, float *v, int n) {
    StateBuffer *b = SB(d);
    for (int i = 0; i < n; ++i) {
        std::string t;
        uint32_t u;
        if (b->mode == LWIO_ASCII) {
            if (!nextToken(b, t)) return i;
            v[i] = std::strtof(t.c_str(), nullptr);
        } else {
            if (!getBytes(b, 4, u)) return i;
            std::memcpy(&v[i], &u, 4);
        }
    }
    return n;
}
int rRaw(void *, char *, int) { return -1; }

}  // namespace

StateBuffer::StateBuffer(int ioMode) : mode(ioMode) {}

// The state holds a pointer to this buffer, which has to stay in place while the state is used.
// Writes append to what is already stored.
LWSaveState StateBuffer::saver() {
    return LWSaveState{.ioMode = mode, .writeData = this, .write = wRaw, .writeI2 = wI2, .writeU4 = wU4, .writeFP = wFP};
}

// Does not rewind: the read position belongs to the buffer, so a second loader goes on where the
// first one stopped.
LWLoadState StateBuffer::loader() {
    return LWLoadState{.ioMode = mode, .readData = this, .read = rRaw, .readI2 = rI2, .readU4 = rU4, .readFP = rFP};
}

}  // namespace bwtest
