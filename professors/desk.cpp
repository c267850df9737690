// Question panels from tables, titled messages, the "Warning!" panel and the fields results go to.
#include "professors/desk.h"

#include <cstdarg>
#include <cstdio>

namespace vantrix::professors {

using editor::ControlSetup;
using editor::ControlType;

namespace {

// Runs a professor's questions as modal panels and sends the results to the fields of the instance
// panel. Session::ask finds or builds the panel for a sheet, resets its controls, opens it and
// then reads the answers. Those steps share Desk::Built, whose controls and rows are indexed like
// the sheet's questions, so the three switches over Ask must agree on what each kind of question
// holds. Built panels stay in the instance panel's Desk for later openings, while message and
// warning panels are made and destroyed on the spot.
constexpr std::size_t kTextCapacity = kExprTextCapacity;

// The reference leaves the list before the panel is destroyed, so the list never holds a dead
// panel.
void dropPanel(InstancePanel &p, PanelRef panel) {
    std::erase(p.professorPanels, panel);
    p.ui->destroy(panel);
}

ControlRef addControl(InstancePanel &p, PanelRef panel, ControlType type, const std::string &label, int width = 0,
                      std::vector<std::string> items = {}) {
    ControlSetup setup;
    setup.type = type;
    setup.label = label;
    setup.width = width;
    setup.items = std::move(items);
    return p.ui->add(panel, setup);
}

// The controls of one question, in panel order; empty when one could not be made.
std::vector<ControlRef> addQuestion(InstancePanel &p, PanelRef panel, const Question &q,
                                    std::vector<std::string> *rows) {
    std::vector<ControlRef> out;
    // A null control is stored too. The cases below that make a single control ignore the result
    // of keep and rely on the check after the switch.
    auto keep = [&out](ControlRef c) {
        out.push_back(c);
        return c != nullptr;
    };
    InstancePanel *pp = &p;
    switch (q.ask) {
    case Ask::Item:
    case Ask::Channel:
    case Ask::Text: {
        // The edit field goes in first, so reset and read find it at index 0 whether or not a
        // button follows. A width of 0 becomes 40.
        if (!keep(addControl(p, panel, ControlType::Edit, q.label, q.width > 0 ? q.width : 40))) return {};
        if (!q.button) break;
        if (!keep(addControl(p, panel, ControlType::Button, q.button))) return {};
        ControlRef field = out[0];
        const Ask ask = q.ask;
        // The handler runs after this function has returned, so it captures the field, the kind of
        // question and the panel pointer by value.
        p.ui->onEvent(out[1], [pp, field, ask] {
            if (ask == Ask::Text) {
                if (pp->editor->professors.equationMaker)
                    pp->editor->professors.equationMaker(*pp, field, static_cast<int>(kTextCapacity));
                return;
            }
            PickerRequest request{pp, {field, ask == Ask::Item ? kItemNameCapacity : kTextCapacity}};
            if (ask == Ask::Item)
                pickItem(request);
            else
                pickChannel(request, false);
        });
        break;
    }
    case Ask::Float: keep(addControl(p, panel, ControlType::Float, q.label)); break;
    case Ask::Integer: keep(addControl(p, panel, ControlType::Num, q.label)); break;
    case Ask::Toggle: keep(addControl(p, panel, ControlType::BoolButton, q.label)); break;
    case Ask::Check: keep(addControl(p, panel, ControlType::Bool, q.label)); break;
    case Ask::Choice: keep(addControl(p, panel, ControlType::Choice, q.label, 0, q.entries)); break;
    case Ask::Caption: keep(addControl(p, panel, ControlType::Text, "", 0, q.entries)); break;
    case Ask::Channels:
        // A toggle's position is its channel number, which read turns into the bit of the same
        // number.
        for (const char *label : kChannelToggleLabels)
            if (!keep(addControl(p, panel, ControlType::BoolButton, label))) return {};
        break;
    case Ask::Popup:
    case Ask::ListBox: {
        ControlSetup setup;
        setup.type = q.ask == Ask::Popup ? ControlType::Popup : ControlType::ListBox;
        setup.label = q.label;
        setup.width = q.width > 0 ? q.width : 200;
        setup.visibleRows = 8;
        // Both callbacks look at the rows whenever the list is shown, so reset can change the
        // contents without rebuilding the control. This needs the vector behind the pointer to
        // stay at the same address.
        setup.list.count = [rows] { return static_cast<int>(rows->size()); };
        setup.list.cell = [rows](int row, int) {
            return row >= 0 && row < static_cast<int>(rows->size()) ? (*rows)[static_cast<size_t>(row)] : std::string();
        };
        keep(p.ui->add(panel, setup));
        break;
    }
    }
    // One missing control fails the whole question, and build takes the empty result as failure.
    for (ControlRef c : out)
        if (!c) return {};
    return out;
}

// On failure the panel stays in `built`, so that the caller can destroy it.
bool build(InstancePanel &p, const Sheet &sheet, Desk::Built &built) {
    built.panel = makePanel(p, sheet.title);
    if (!built.panel) return false;
    // Sized once, before any list control takes the address of an element; growing the vector
    // later would leave those callbacks with dangling pointers.
    built.rows.resize(sheet.questions.size());
    for (size_t k = 0; k < sheet.questions.size(); ++k) {
        auto controls = addQuestion(p, built.panel, sheet.questions[k], &built.rows[k]);
        if (controls.empty()) return false;
        built.controls.push_back(std::move(controls));
    }
    return true;
}

void reset(Session &s, const Sheet &sheet, Desk::Built &built) {
    editor::PanelHost &ui = *s.panel().ui;
    for (size_t k = 0; k < sheet.questions.size(); ++k) {
        const Question &q = sheet.questions[k];
        const std::vector<ControlRef> &c = built.controls[k];
        switch (q.ask) {
        case Ask::Item:
        case Ask::Channel:
        case Ask::Text: ui.setText(c[0], ""); break;
        case Ask::Float: ui.setFloat(c[0], q.initial); break;
        case Ask::Integer:
        case Ask::Toggle:
        case Ask::Check:
        case Ask::Choice: ui.setInt(c[0], static_cast<int>(q.initial)); break;
        case Ask::Channels:
            for (ControlRef toggle : c) ui.setInt(toggle, 0);
            break;
        case Ask::Caption: break;
        case Ask::Popup:
        case Ask::ListBox:
            // Assigning to the element keeps its address, which the list callbacks hold. The rows
            // are made afresh at each opening, before the selection is set.
            built.rows[k] = q.rows ? q.rows(s) : std::vector<std::string>{};
            // A popup starts on its first row, a list box with no row chosen.
            ui.setInt(c[0], q.ask == Ask::Popup ? 0 : -1);
            break;
        }
    }
}

// Fills just the member of Answer that fits the question; the others keep their defaults, so a
// Float answer still has value 0 and an empty text.
std::vector<Answer> read(InstancePanel &p, const Sheet &sheet, const Desk::Built &built) {
    editor::PanelHost &ui = *p.ui;
    std::vector<Answer> out(sheet.questions.size());
    for (size_t k = 0; k < sheet.questions.size(); ++k) {
        const std::vector<ControlRef> &c = built.controls[k];
        Answer &a = out[k];
        switch (sheet.questions[k].ask) {
        case Ask::Item: a.text = ui.text(c[0], kItemNameCapacity); break;
        case Ask::Channel:
        case Ask::Text: a.text = ui.text(c[0], static_cast<int>(kTextCapacity)); break;
        case Ask::Float: a.number = ui.getFloat(c[0]); break;
        case Ask::Integer: a.number = ui.getInt(c[0]); break;
        case Ask::Toggle:
        case Ask::Check: a.value = ui.getInt(c[0]) ? 1 : 0; break;
        case Ask::Choice: a.value = ui.getInt(c[0]); break;
        case Ask::Channels:
            // With X (bit 0) and H (bit 3) switched on, the mask is 1 | 8 = 9.
            for (size_t bit = 0; bit < c.size(); ++bit)
                if (ui.getInt(c[bit])) a.value |= 1 << bit;
            break;
        case Ask::Caption: break;
        case Ask::Popup:
        case Ask::ListBox: {
            a.value = ui.getInt(c[0]);
            const auto &rows = built.rows[k];
            // The row number is checked against the rows last shown. If there are none, even row 0
            // becomes -1 and the text stays empty.
            if (a.value >= 0 && a.value < static_cast<int>(rows.size())) a.text = rows[static_cast<size_t>(a.value)];
            else a.value = -1;
            break;
        }
        }
    }
    return out;
}

}  // namespace

// The desk is held as a shared void pointer, so the cast is right only while nothing but a Desk is
// stored there.
Desk &deskOf(InstancePanel &p) {
    if (!p.professorDesk) p.professorDesk = std::make_shared<Desk>();
    return *static_cast<Desk *>(p.professorDesk.get());
}

// For panels that are kept between openings. Panels destroyed right after use are created directly
// and never enter the list.
PanelRef makePanel(InstancePanel &p, const std::string &title) {
    PanelRef panel = p.ui->create(title);
    if (panel) p.professorPanels.push_back(panel);
    return panel;
}

// Spaces and tabs count as blank, and so does a text with no characters.
bool Answer::empty() const { return text.find_first_not_of(" \t") == std::string::npos; }

Session::Session(InstancePanel &p, Target target) : p_(p), target_(target), desk_(deskOf(p)) {}

Desk::Built *Session::built(const Sheet &sheet) {
    auto it = desk_.sheets.find(&sheet);
    return it == desk_.sheets.end() ? nullptr : &it->second;
}

// Sheets are told apart by address, so a caller must pass the same long-lived object each time; a
// copy would get a panel of its own. On Cancel `answers` is left as it was.
bool Session::ask(const Sheet &sheet, std::vector<Answer> &answers) {
    auto it = desk_.sheets.find(&sheet);
    if (it == desk_.sheets.end()) {
        // Built in a local and stored only on success, so after a failure the next call tries
        // again.
        Desk::Built fresh;
        if (!build(p_, sheet, fresh)) {
            if (fresh.panel) dropPanel(p_, fresh.panel);
            editor::showError(p_, kPanelFailure);
            return false;
        }
        // Moving the vectors hands over their storage, so the row addresses held by the list
        // callbacks remain valid.
        it = desk_.sheets.emplace(&sheet, std::move(fresh)).first;
    }
    reset(*this, sheet, it->second);
    if (!p_.ui->openModal(it->second.panel)) return false;
    answers = read(p_, sheet, it->second);
    return true;
}

void Session::tell(const std::string &title, const std::vector<std::string> &lines) {
    PanelRef panel = p_.ui->create(title);
    // If the panel can't be made, the first two lines still reach the user through the plain
    // message box.
    if (!panel || !addControl(p_, panel, ControlType::Text, "", 0, lines)) {
        if (panel) p_.ui->destroy(panel);
        editor::showInfo(p_, lines.empty() ? title : lines[0], lines.size() > 1 ? lines[1] : "");
        return;
    }
    p_.ui->openModal(panel);
    p_.ui->destroy(panel);
}

// `first` is a capital letter. A panel failure counts as a refusal, and no field is touched before
// OK.
bool Session::permitClearing(char first) {
    const std::vector<std::string> lines = {
        "In order for this professor to set up class,",
        std::string("he'll need to clear out variable slots ") + first + " through R.",
        "Press OK to give him permission, or cancel", "to take care of it yourself"};
    PanelRef panel = p_.ui->create("Warning!");
    if (!panel || !addControl(p_, panel, ControlType::Text, "", 0, lines)) {
        if (panel) p_.ui->destroy(panel);
        editor::showError(p_, kPanelFailure);
        return false;
    }
    const bool ok = p_.ui->openModal(panel);
    p_.ui->destroy(panel);
    if (!ok) return false;
    // For 'P' the loop starts at 15 and empties slots 15, 16 and 17, which are P, Q and R.
    for (int k = first - 'A'; k < kVariableCount; ++k) write(variableField(k), "");
    return true;
}

// The control on the panel, when there is one, wins over the value stored in the instance. From
// the stored value only the last decimal digit counts: 10 gives false, 11 gives true.
bool Session::degrees() const {
    if (p_.c.rotInDeg) return p_.ui->getInt(p_.c.rotInDeg) != 0;
    return p_.inst->useDegrees % 10 != 0;
}

// The instance's scene info comes before the shared one. With neither, or with a rate that is not
// positive, the result is 30, so callers can divide by it.
double Session::framesPerSecond() const {
    const LWSceneInfo *scene = p_.inst->sceneInfo ? p_.inst->sceneInfo : p_.state->host.sceneInfo;
    return scene && scene->framesPerSecond > 0 ? scene->framesPerSecond : 30.0;
}

// A channel out of range gives a field with a null control, as variableField does for variables.
FieldRef Session::channelField(int channel) const {
    return {channel >= 0 && channel < kChannelCount ? p_.c.channel[channel] : nullptr, kExprTextCapacity};
}
FieldRef Session::variableField(int variable) const {
    return {variable >= 0 && variable < kVariableCount ? p_.variableField[variable] : nullptr, kExprTextCapacity};
}

std::string Session::text(FieldRef field) const {
    return field.control ? p_.ui->text(field.control, static_cast<int>(kInsertSearchCapacity)) : std::string();
}

void Session::write(FieldRef field, std::string_view text, Placement mode) { placeResult(p_, field, text, mode); }

// Formats twice: the first pass measures, the second writes. For "t-%f" with 2.0 the length is 10,
// for "t-2.000000". An empty result or a formatting error gives an empty string.
std::string format(const char *pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list again;
    // The measuring pass uses up `args`, so the writing pass needs its own copy.
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    // The extra byte is for the terminator, which lands on the one the string already keeps after
    // its last character.
    if (size > 0) std::vsnprintf(out.data(), out.size() + 1, pattern, again);
    va_end(again);
    return out;
}

}  // namespace vantrix::professors
