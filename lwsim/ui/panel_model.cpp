/*
 * Holds the state of panels and their controls, and converts between that state and the numbers,
 * vectors and texts that the server or a scripted user deals in. A control's kind selects a row of
 * kKinds, and the row's value type decides which field the getters and setters use. Server setters
 * mostly store what they are given, while userSet parses and checks text and answers with a reason
 * when it refuses. Lists are read afresh from callbacks, stored entries or the scene on each call,
 * so an index is meaningful only against the list as it is at that moment. A Panel owns its
 * controls and finds them by label, by position or by id.
 */
#include "lwsim/ui/panel_model.h"

#include "lwhost/items.h"
#include "lwhost/module.h"
#include "lwsim/runtime/host.h"
#include "lwsim/ui/ui_services.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace lwsim {

namespace {

// Each row gives a kind its name and value type. Getters and setters switch on the value type, so
// changing it here moves the control's value to another field. The first row is also what kindInfo
// returns for a kind without a row.
constexpr ControlKindInfo kKinds[] = {
    {ControlKind::Edit, LWPANCTL_EDIT, ValueType::Text, true, false},
    {ControlKind::Float, LWPANCTL_FLOAT, ValueType::Float, true, false},
    {ControlKind::Num, LWPANCTL_NUM, ValueType::Int, true, false},
    {ControlKind::Bool, LWPANCTL_BOOL, ValueType::Int, true, true},
    {ControlKind::BoolButton, LWPANCTL_BOOLBUTTON, ValueType::Int, true, true},
    {ControlKind::Button, LWPANCTL_BUTTON, ValueType::None, false, true},
    {ControlKind::Choice, LWPANCTL_CHOICE, ValueType::Int, true, false},
    {ControlKind::Popup, LWPANCTL_POPUP, ValueType::Int, true, false},
    {ControlKind::CustomPopup, LWPANCTL_CUSTPOPUP, ValueType::Int, true, false},
    {ControlKind::Text, LWPANCTL_TEXT, ValueType::Lines, false, false},
    {ControlKind::Slider, LWPANCTL_SLIDER, ValueType::Int, true, false},
    {ControlKind::LWList, LWPANCTL_ITEM, ValueType::Item, true, false},
    {ControlKind::MultiList, LWPANCTL_MULTILIST, ValueType::Rows, true, false},
    {ControlKind::ListBox, LWPANCTL_LISTBOX, ValueType::Int, true, false},
    {ControlKind::Load, LWPANCTL_LOAD, ValueType::Text, true, false},
    {ControlKind::Save, LWPANCTL_SAVE, ValueType::Text, true, false},
    {ControlKind::Info, LWPANCTL_INFO, ValueType::Text, false, false},
    {ControlKind::FVec, LWPANCTL_FVEC, ValueType::Vec, true, false},
    {ControlKind::Color, "Color", ValueType::Vec, true, false},
};

// Entries and listed items are asked of the server or the scene; a broken count must not
// make the host loop for ever.
constexpr int kMaxEntries = 1000000;

// Strips blanks and tabs only; line breaks stay. The result is a view into the argument's
// characters and must not outlive them.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The whole text must be a number: " 12 " gives 12, while "12a", "" and a value too large for int
// are refused. from_chars does not take a leading plus, so it is removed first.
bool parseInt(std::string_view s, int &out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty();
}

// from_chars also reads "inf" and "nan", which the isfinite test turns away; "1e999" already fails
// as out of range.
bool parseDouble(std::string_view s, double &out) {
    s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && end == s.data() + s.size() && !s.empty() && std::isfinite(out);
}

// The words are compared exactly after trimming, so "on" is taken and "On" is not.
struct BoolWord {
    std::string_view word;
    int value;
};
constexpr BoolWord kBoolWords[] = {{"1", 1}, {"on", 1}, {"yes", 1}, {"true", 1},
                                   {"0", 0}, {"off", 0}, {"no", 0}, {"false", 0}};

// Leaves out untouched when no word matches.
bool parseBool(std::string_view s, int &out) {
    s = trim(s);
    for (const auto &w : kBoolWords)
        if (w.word == s) {
            out = w.value;
            return true;
        }
    return false;
}

// Three numbers separated by blanks or commas.
bool parseVec(std::string_view s, std::array<double, 3> &out) {
    // Parsed into a local first, so a failure part way leaves the caller's vector as it was.
    std::array<double, 3> v{};
    size_t n = 0;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == ',')) ++i;
        if (i == s.size()) break;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t' && s[j] != ',') ++j;
        // The n == 3 test comes first, since it refuses a fourth number before v[3] could be
        // touched. Runs of separators count as one, so "1, 2  3" gives three numbers.
        if (n == 3 || !parseDouble(s.substr(i, j - i), v[n])) return false;
        ++n;
        i = j;
    }
    if (n != 3) return false;
    out = v;
    return true;
}

// The casts to unsigned char are needed because tolower is undefined for negative char values.
bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// An entry by its text (blanks around it ignored; exact first, then without regard to case),
// else by its index from 0.
int findEntry(const std::vector<std::string> &entries, std::string_view value) {
    // Texts win over positions: with the entries "10" and "20", the value "10" finds index 0 by
    // its text, while "1" matches no text and is taken as index 1. Among duplicates the first is
    // found.
    value = trim(value);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == value) return static_cast<int>(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (trim(entries[i]) == value) return static_cast<int>(i);
    for (size_t i = 0; i < entries.size(); ++i)
        if (sameIgnoringCase(trim(entries[i]), value)) return static_cast<int>(i);
    int index = 0;
    if (parseInt(value, index) && index >= 0 && index < static_cast<int>(entries.size())) return index;
    return -1;
}

std::string formatDouble(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

// Casting a double outside int's range is undefined, so the limits are tested first: 3e9 gives
// 2147483647. NaN gives 0, and other values are cut toward zero, so -2.7 gives -2.
int clampToInt(double v) {
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// " (the choices: "A", "B", ...)", so that a script's author sees what fits; long lists are cut.
std::string choicesText(const std::vector<std::string> &entries) {
    if (entries.empty()) return " (there are no entries)";
    return " (the choices: " + quotedList(entries) + ")";
}

}  // namespace

// Returns a reference into the static table, which stays valid for the whole run.
const ControlKindInfo &kindInfo(ControlKind kind) {
    for (const auto &k : kKinds)
        if (k.kind == kind) return k;
    return kKinds[0];
}

// Color is left out here, so a server asking for that name gets null; the row is reached by its
// kind through kindInfo.
const ControlKindInfo *kindByName(std::string_view name) {
    for (const auto &k : kKinds)
        if (k.kind != ControlKind::Color && name == k.name) return &k;
    return nullptr;
}

// ---- Control ----

Control::Control(Panel &panel, ControlKind kind, std::string label, int number)
    : panel_(&panel), kind_(kind), label_(std::move(label)), number_(number) {
    if (kind_ == ControlKind::ListBox) intValue = -1;  // no row chosen yet
}

// Walks the scene through the host's item info on each call and keeps nothing. Without that
// service the list is empty. The order is the one entries() uses, so an index from one fits the
// other.
std::vector<LWItemID> Control::listedItems() const {
    std::vector<LWItemID> out;
    auto *info = static_cast<LWItemInfo *>(panel_->ui().host().lookup(LWITEMINFO_GLOBAL, GFUSE_TRANSIENT));
    if (!info || !info->first || !info->next) return out;
    auto walk = [&](LWItemType type, LWItemID owner) {
        for (LWItemID id = info->first(type, owner); id && out.size() < kMaxEntries; id = info->next(id))
            out.push_back(id);
    };
    if (itemType == LWI_BONE) {
        // Bones are listed object by object.
        std::vector<LWItemID> objects;
        // The owners are collected first and then walked one by one. The limit on out is shared by
        // all of them, so bones of many objects still stop at kMaxEntries in total.
        for (LWItemID o = info->first(LWI_OBJECT, LWITEM_NULL); o && objects.size() < kMaxEntries; o = info->next(o))
            objects.push_back(o);
        for (LWItemID o : objects) walk(LWI_BONE, o);
    } else {
        walk(itemType, LWITEM_NULL);
    }
    return out;
}

// For an LWList this walks the scene; else a count callback takes precedence over the stored
// items. A negative count becomes 0, so the cast to size_t in entries() cannot turn it into a huge
// number.
int Control::entryCount() const {
    if (kind_ == ControlKind::LWList) return static_cast<int>(listedItems().size());
    if (countFn) {
        int n = countFn(userData);
        return n < 0 ? 0 : (n > kMaxEntries ? kMaxEntries : n);
    }
    return static_cast<int>(items.size());
}

// Gives one text per entry, with an empty string where a name is missing. Skipping such an entry
// would shift the indices of those after it.
std::vector<std::string> Control::entries() const {
    std::vector<std::string> out;
    if (kind_ == ControlKind::LWList) {
        auto *info = static_cast<LWItemInfo *>(panel_->ui().host().lookup(LWITEMINFO_GLOBAL, GFUSE_TRANSIENT));
        for (LWItemID id : listedItems()) {
            const char *name = info && info->name ? info->name(id) : nullptr;
            out.emplace_back(name ? name : "");
        }
        return out;
    }
    if (!countFn) return items;
    int n = entryCount();
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A cell callback is asked for column 0 and goes before the plain name callback, so a list
        // with several columns is known by its first.
        const char *name = cellNameFn ? cellNameFn(userData, i, 0) : (nameFn ? nameFn(userData, i) : nullptr);
        out.emplace_back(name ? name : "");
    }
    return out;
}

// Gives the nearest integer form of the value: the first component of a vector, the leading number
// of a text ("12 px" gives 12, "px" gives 0), or a position in the list. -1 means no row or listed
// item is chosen.
int Control::getInt() const {
    switch (info().value) {
        case ValueType::Int: return intValue;
        case ValueType::Float: return clampToInt(floatValue);
        case ValueType::Vec: return clampToInt(vec[0]);
        case ValueType::Text: return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
        // The set is ordered, so this is the lowest chosen row: with rows 2 and 5 chosen the
        // answer is 2.
        case ValueType::Rows: return rows.empty() ? -1 : *rows.begin();
        case ValueType::Item: {
            auto listed = listedItems();
            for (size_t i = 0; i < listed.size(); ++i)
                if (listed[i] == item) return static_cast<int>(i);
            return -1;
        }
        case ValueType::Lines:
        case ValueType::None: return 0;
    }
    return 0;
}

// The server's path: an Int value is stored without the range and entry checks that userSet makes,
// so readers such as getText must allow for an index outside the list.
void Control::setInt(int value) {
    switch (info().value) {
        case ValueType::Int: intValue = value; break;
        case ValueType::Float: floatValue = value; break;
        case ValueType::Vec: vec = {double(value), double(value), double(value)}; break;
        case ValueType::Text: text = std::to_string(value); break;
        case ValueType::Rows:
            // A negative value goes on and clears the choice. For three rows, 3 changes nothing, 1
            // leaves just row 1 chosen, and -1 leaves none.
            if (value >= entryCount()) break;  // past the rows: nothing chosen changes
            rows.clear();
            if (value >= 0) rows.insert(value);
            break;
        case ValueType::Item: {
            auto listed = listedItems();
            // The item's id is stored and not its position, so the choice holds when the list
            // changes order. A position outside the list chooses no item.
            item = value >= 0 && value < static_cast<int>(listed.size()) ? listed[static_cast<size_t>(value)]
                                                                          : LWITEM_NULL;
            break;
        }
        case ValueType::Lines:
        case ValueType::None: break;
    }
}

double Control::getFloat() const {
    switch (info().value) {
        case ValueType::Float: return floatValue;
        case ValueType::Vec: return vec[0];
        case ValueType::Text: return std::strtod(text.c_str(), nullptr);
        // Kinds without a floating value answer through getInt, so a ListBox with no row gives
        // -1.0.
        default: return getInt();
    }
}

void Control::setFloat(double value) {
    switch (info().value) {
        case ValueType::Float: floatValue = value; break;
        case ValueType::Vec: vec = {value, value, value}; break;
        case ValueType::Text: text = formatDouble(value); break;
        // Goes through clampToInt, so a popup set to 1.9 takes entry 1.
        default: setInt(clampToInt(value)); break;
    }
}

// For lists the text is that of the chosen entry, not its number, so it can be handed back to
// setText. With several rows chosen only the lowest is given.
std::string Control::getText() const {
    switch (info().value) {
        case ValueType::Text: return text;
        case ValueType::Lines: {
            std::string out;
            for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
            return out;
        }
        case ValueType::Float: return formatDouble(floatValue);
        case ValueType::Vec: return formatDouble(vec[0]) + " " + formatDouble(vec[1]) + " " + formatDouble(vec[2]);
        case ValueType::Int:
            if (kind_ == ControlKind::Choice || kind_ == ControlKind::Popup || kind_ == ControlKind::CustomPopup ||
                kind_ == ControlKind::ListBox) {
                auto e = entries();
                // The index is checked on each read because the list may have shrunk since it was
                // stored; outside it the text is empty.
                return intValue >= 0 && intValue < static_cast<int>(e.size()) ? e[static_cast<size_t>(intValue)] : "";
            }
            return std::to_string(intValue);
        case ValueType::Item:
        case ValueType::Rows: {
            int i = getInt();
            auto e = entries();
            return i >= 0 && i < static_cast<int>(e.size()) ? e[static_cast<size_t>(i)] : "";
        }
        case ValueType::None: return "";
    }
    return "";
}

// Text and Lines are stored directly here, so the server can fill an Info or Text control that
// userSet refuses.
void Control::setText(std::string_view value) {
    switch (info().value) {
        case ValueType::Text: text = std::string(value); break;
        case ValueType::Lines: {
            lines.clear();
            size_t start = 0;
            // Undoes the joining in getText: "a\nb" gives two lines. A trailing newline adds an
            // empty last line, and an empty value gives one empty line, not none.
            for (;;) {
                size_t nl = value.find('\n', start);
                lines.emplace_back(value.substr(start, nl == std::string_view::npos ? nl : nl - start));
                if (nl == std::string_view::npos) break;
                start = nl + 1;
            }
            break;
        }
        case ValueType::None: break;
        // A text that does not parse leaves the old value in place, and the reason is dropped.
        default: (void)userSet(value); break;  // the server's own text: parsed as a user's would be
    }
}

// A control with a single number gives it three times, so callers get a full vector from each
// kind.
std::array<double, 3> Control::getVec() const {
    if (info().value == ValueType::Vec) return vec;
    double v = getFloat();
    return {v, v, v};
}

// A control that holds no vector takes the first component; the other two are ignored.
void Control::setVec(const std::array<double, 3> &value) {
    if (info().value == ValueType::Vec)
        vec = value;
    else
        setFloat(value[0]);
}

// Returns an empty string when the value was taken, else the reason. Each case parses into a local
// and stores last, so a refused value leaves the control unchanged.
std::string Control::userSet(std::string_view value) {
    const std::string what = quoted(value) + " for " + quoted(label_);
    switch (kind_) {
        case ControlKind::Edit:
        case ControlKind::Load:
        case ControlKind::Save: text = std::string(value); return {};
        case ControlKind::Num: {
            int v = 0;
            if (!parseInt(value, v)) return what + ": not a whole number";
            intValue = v;
            return {};
        }
        case ControlKind::Slider: {
            int v = 0;
            if (!parseInt(value, v)) return what + ": not a whole number";
            // The range counts only when the minimum is below the maximum: with 0 and 0 any whole
            // number passes, with 0 and 100 the value 101 is refused.
            if (minValue < maxValue && (v < minValue || v > maxValue))
                return what + ": outside the slider's range " + std::to_string(minValue) + " to " +
                       std::to_string(maxValue);
            intValue = v;
            return {};
        }
        case ControlKind::Float: {
            double v = 0;
            if (!parseDouble(value, v)) return what + ": not a number";
            floatValue = v;
            return {};
        }
        case ControlKind::Bool:
        case ControlKind::BoolButton: {
            int v = 0;
            if (!parseBool(value, v)) return what + ": not on or off";
            intValue = v;
            return {};
        }
        case ControlKind::Choice:
        case ControlKind::Popup:
        case ControlKind::CustomPopup:
        case ControlKind::ListBox: {
            // An empty value clears a ListBox. Choice and the popups have no such state here and
            // look the empty text up like any other.
            if (kind_ == ControlKind::ListBox && trim(value).empty()) {
                intValue = -1;
                return {};
            }
            int i = findEntry(entries(), value);
            if (i < 0) return what + ": no such entry" + choicesText(entries());
            intValue = i;
            return {};
        }
        case ControlKind::MultiList: {
            std::set<int> chosen;
            auto e = entries();
            size_t start = 0;
            // Splits at semicolons: "A; B;A" chooses two rows, since the set merges the repeat.
            // Empty parts are skipped, so an empty value chooses no rows. The <= lets a trailing
            // semicolon end in one last empty part.
            while (start <= value.size()) {
                size_t semi = value.find(';', start);
                std::string_view part = trim(value.substr(start, semi == std::string_view::npos ? semi : semi - start));
                if (!part.empty()) {
                    int i = findEntry(e, part);
                    // One unknown part refuses the whole value; rows is replaced only after all
                    // parts were found.
                    if (i < 0) return quoted(part) + " for " + quoted(label_) + ": no such row" + choicesText(e);
                    chosen.insert(i);
                }
                if (semi == std::string_view::npos) break;
                start = semi + 1;
            }
            rows = std::move(chosen);
            return {};
        }
        case ControlKind::LWList: {
            std::string_view v = trim(value);
            if (v.empty() || v == "(none)") {
                item = LWITEM_NULL;
                return {};
            }
            // The index found among the names is used on this list of ids, which works because
            // both come from the same walk in the same order.
            auto listed = listedItems();
            int i = findEntry(entries(), v);
            if (i < 0) return what + ": no such item" + choicesText(entries());
            item = listed[static_cast<size_t>(i)];
            return {};
        }
        case ControlKind::FVec:
        case ControlKind::Color: {
            std::array<double, 3> v{};
            if (!parseVec(value, v)) return what + ": needs three numbers";
            // Only Color is limited to 0 to 1; an FVec takes any three finite numbers.
            if (kind_ == ControlKind::Color)
                for (double c : v)
                    if (c < 0.0 || c > 1.0) return what + ": colour components are 0 to 1";
            vec = v;
            return {};
        }
        case ControlKind::Button:
        case ControlKind::Text:
        case ControlKind::Info: break;
    }
    return quoted(label_) + " cannot be set";
}

// Shows up to 40 names and counts the rest: 43 names end in " and 3 more".
std::string quotedList(const std::vector<std::string> &names) {
    constexpr size_t kShown = 40;
    std::string out;
    for (size_t i = 0; i < names.size() && i < kShown; ++i) out += (i ? ", " : "") + quoted(names[i]);
    if (names.size() > kShown) out += " and " + std::to_string(names.size() - kShown) + " more";
    return out;
}

// ---- Panel ----

Panel::Panel(UiServices &ui, std::string title, bool form, void *userData)
    : ui_(&ui), title_(std::move(title)), form_(form), userData_(userData) {}

// The number is the control's position counted from 1, taken before it is appended; find relies on
// that, so controls must not be removed or reordered. The third control gets number 3 and y 40.
// Controls are held by pointer, so the returned reference stays valid as the list grows.
Control &Panel::add(ControlKind kind, std::string label) {
    controls_.push_back(std::make_unique<Control>(*this, kind, std::move(label), static_cast<int>(controls_.size()) + 1));
    Control &c = *controls_.back();
    // Stacked one under the other until the server moves it.
    c.y = 20 * (c.number() - 1);
    return c;
}

// Gives names that find accepts: the label, or "#2" for an unlabelled second control.
std::vector<std::string> Panel::scriptNames() const {
    std::vector<std::string> names;
    for (const auto &c : controls_) names.push_back(c->label().empty() ? "#" + std::to_string(c->number()) : c->label());
    return names;
}

// Labels go first, so a control labelled "#3" is found before the third control. When labels
// repeat the first wins, and the later ones can still be reached by number.
Control *Panel::find(std::string_view name) const {
    for (const auto &c : controls_)
        if (c->label() == name) return c.get();
    if (name.size() > 1 && name.front() == '#') {
        int n = 0;
        // Numbers start at 1, so "#0" and numbers past the last control find nothing.
        if (parseInt(name.substr(1), n) && n >= 1 && n <= static_cast<int>(controls_.size()))
            return controls_[static_cast<size_t>(n - 1)].get();
    }
    return nullptr;
}

// An id of 0 counts as not set; without this test the first control whose id is 0 would match.
Control *Panel::byId(unsigned int id) const {
    if (id == 0) return nullptr;
    for (const auto &c : controls_)
        if (c->id == id) return c.get();
    return nullptr;
}

}  // namespace lwsim
