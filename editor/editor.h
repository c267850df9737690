// The instance editor: the non-modal panel on a motion, morph or channel instance, the
// operations behind its buttons and hot keys, the expression library files and the
// ZodedivedUrided scripts. The host adapters reach it through openInterface.
#ifndef VANTRIX_EDITOR_EDITOR_H
#define VANTRIX_EDITOR_EDITOR_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/panel_host.h"
#include "engine/instance.h"
#include "engine/module_state.h"

namespace vantrix::editor {

inline constexpr int kListPage = 20;
inline constexpr int kSearchCapacity = 127;
inline constexpr int kMaxScriptCommands = 30;
inline constexpr const char *kNextPage = "Next 20 objects using Vantrix";
inline constexpr const char *kPreviousPage = "Previous 20 objects using Vantrix";

// One entry of "Current Item": an instance, or a paging entry.
struct ListEntry {
    enum class Kind { Instance, Next, Previous } kind = Kind::Instance;
    ExprInstance *instance = nullptr;
    std::string label;  // at most 255 characters
};

struct LibraryEntry {
    std::string name;         // file name without folder, at most 255 characters
    std::string description;  // at most 255 characters
};

struct ScriptCommand {
    int commandKind = 0;  // 1 GREP .. 9 LOGLREPCS
    int caseSensitive = 0;
    int targetText = -1;  // -1 all channel and variable texts, 0..26 one of them, 100 the special text
    FixedText<kSearchCapacity> searchText, replaceText, promptText;
};

struct ScriptRun {
    int index = -1;
    int skipped[kMaxScriptCommands] = {};
    int answer[kMaxScriptCommands] = {};
};

struct InstancePanel;

// The guided expression builders behind the popups beside the fields; the module sets them
// before it opens the interface. Without them a popup returns to its caption.
struct ProfessorHooks {
    void (*dispatch)(InstancePanel &p, ControlRef popup) = nullptr;
    // The equation builder aimed at an edit field of `capacity` characters.
    void (*equationMaker)(InstancePanel &p, ControlRef field, int capacity) = nullptr;
};

// What the editor keeps module-wide.
struct EditorState {
    std::vector<ListEntry> list;
    int pageOffset = 0;
    int listedCount = 0;
    std::string status;
    bool debugMode = false;
    bool panelOpen = false;
    FixedText<kSearchCapacity> searchFor, replaceWith;
    int searchCaseSensitive = 0;
    std::optional<std::vector<LibraryEntry>> library;
    std::vector<ScriptCommand> commands;
    ScriptRun run;
    std::unique_ptr<InstancePanel> open;  // the open interface
    ProfessorHooks professors;
    ~EditorState();
};

EditorState &editorState();

// Control handles of the main panel and its sub-panels (null where a kind has none).
struct MainControls {
    ControlRef currentItem = nullptr, disable = nullptr, rotInDeg = nullptr, explicitWc = nullptr,
               rotContinuity = nullptr, afterIK = nullptr, textures = nullptr, outputInDegrees = nullptr;
    ControlRef morphToggle[3] = {};
    ControlRef special = nullptr, specialPopup = nullptr;  // Motion: special functions; Morph: "MORPH:"
    ControlRef rowToggle[kChannelCount] = {};
    ControlRef channel[kChannelCount] = {};
    ControlRef channelPopup[kChannelCount] = {};
    ControlRef debugFrame = nullptr;
    ControlRef comments[kCommentCount] = {};
    ControlRef limits = nullptr, variables = nullptr, clear = nullptr, copy = nullptr, paste = nullptr,
               descendants = nullptr, searchReplace = nullptr, load = nullptr, save = nullptr, listing = nullptr,
               script = nullptr, runScript = nullptr, revertScript = nullptr, hotKeys = nullptr;
    std::vector<ControlRef> captions;
};

struct InstancePanel {
    ModuleState *state = nullptr;
    EditorState *editor = nullptr;
    ExprInstance *inst = nullptr;
    GlobalFunc *global = nullptr;
    unsigned int productInfo = 0;
    std::unique_ptr<PanelHost> ui;
    const void *sceneInfo2 = nullptr;

    PanelRef main = nullptr, library = nullptr, limitsPanel = nullptr, variablesPanel = nullptr,
             searchPanel = nullptr, loadPanel = nullptr, savePanel = nullptr, scriptPanel = nullptr,
             runnerPanel = nullptr;
    MainControls c;
    ControlRef limitToggle[kLimitCount] = {}, limitValue[kLimitCount] = {};
    ControlRef variableField[kVariableCount] = {}, variablePopup[kVariableCount] = {};
    ControlRef shiftUp = nullptr, shiftDown = nullptr;
    PanelRef pickerPanel = nullptr;
    ControlRef pickSelf = nullptr, pickParent = nullptr, pickLists[4] = {};
    ControlRef searchFor = nullptr, replaceWith = nullptr, caseSensitive = nullptr;
    ControlRef loadField = nullptr, saveField = nullptr, libraryList = nullptr;
    ControlRef scriptLine[kProfScriptLines] = {}, scriptImport[kProfScriptLines] = {}, removeScript = nullptr;
    struct Runner {
        ControlRef value = nullptr, pickItem = nullptr, yes = nullptr, no = nullptr, create = nullptr,
                   previous = nullptr, skip = nullptr, next = nullptr;
        std::string prompt;
    } runner;
    std::string inquiryQuestion;
    // The professors' panels and control handles, made on first use; their panels are destroyed
    // with the others.
    std::shared_ptr<void> professorDesk;
    std::vector<PanelRef> professorPanels;

    InstanceKind kind() const { return inst->kind; }
    ~InstancePanel();
};

// ---- Host messages -------------------------------------------------------------------------

void showError(const InstancePanel &p, const std::string &line1, const std::string &line2 = "");
void showWarning(const InstancePanel &p, const std::string &line1, const std::string &line2 = "");
void showInfo(const InstancePanel &p, const std::string &line1, const std::string &line2 = "");

// ---- The interface (interface.cpp) --------------------------------------------------------

// The interface activation of the three handler kinds: 0 open, 1 bad version, 2 a missing
// global or a panel failure.
int openInterface(ModuleState &state, ExprInstance &inst, int version);
int compileAll(InstancePanel &p);
// The instance is going: an interface open on it closes without storing, and the list drops it.
void forgetInstance(const ExprInstance *inst);
void setStatus(InstancePanel &p, std::string text);
void switchTo(InstancePanel &p, ExprInstance &inst);
void closeInterface(InstancePanel &p);  // the close handler
void handleKey(InstancePanel &p, int key);
void rowToggled(InstancePanel &p, int channel);
void debugFrameMoved(InstancePanel &p);

// ---- Layout (panel_layout.cpp) -------------------------------------------------------------

bool buildMainPanel(InstancePanel &p);
bool buildLimitsPanel(InstancePanel &p);
bool buildVariablesPanel(InstancePanel &p);
bool buildLibraryPanel(InstancePanel &p);
const std::vector<std::string> &professorMenu(InstanceKind kind, bool special);
// Main panel controls ghosted in debug mode (every one but the row toggles and the slider).
std::vector<ControlRef> debugGhostedControls(const InstancePanel &p);

// ---- Show and store (show_store.cpp) -------------------------------------------------------

void showInstance(InstancePanel &p);
void storePanel(InstancePanel &p);

// ---- "Current Item" (item_list.cpp) --------------------------------------------------------

std::string entryLabel(const ExprInstance &inst);
void buildItemList(InstancePanel &p);
void chooseEntry(InstancePanel &p, int entry);

// ---- Operations (operations.cpp) ----------------------------------------------------------

void copyToBuffer(InstancePanel &p, bool quiet);
void pasteFromBuffer(InstancePanel &p);
void clearInstance(InstancePanel &p);
void copyToDescendants(InstancePanel &p);
void searchReplace(InstancePanel &p);
void shiftVariables(InstancePanel &p, bool up);
void editLimits(InstancePanel &p);
void editVariables(InstancePanel &p);
int askInquiry(InstancePanel &p, const std::string &question);
// Replaces every `search` in the text by `replace`; the text is cut at its capacity.
void replaceInText(TextSpan text, std::string_view search, std::string_view replace, bool caseSensitive);
// Moves every variable reference of the text one letter back (up) or on; the references that
// cannot move are reported through `warn`.
void shiftReferences(TextSpan text, bool up, const std::function<void(const char *)> &warn);

// ---- Item picker (item_picker.cpp) --------------------------------------------------------

// "Pick an Item": SELF, PARENT or the name of the first item chosen (bone, object, light,
// camera), in lower case; empty when nothing was chosen or the panel was cancelled. The chosen
// item's identity goes to `picked` (null for SELF, PARENT and no choice).
std::string pickItem(InstancePanel &p, LWItemID *picked = nullptr);

// ---- Library files (library_files.cpp) ----------------------------------------------------

// Reads a file into the instance; in listing mode into `inst` only what the listing needs and
// returns whether the file carries a script. False when the file cannot be read.
bool readExpressionFile(ExprInstance &inst, const std::string &path, bool listingOnly, bool *hasScript = nullptr);
int writeExpressionFile(const ExprInstance &inst, const std::string &path);
std::string libraryFolder(GlobalFunc *global);
bool buildLibraryListing(InstancePanel &p);
void sortLibraryListing(std::vector<LibraryEntry> &listing, bool byDescription);
void loadOperation(InstancePanel &p);
void saveOperation(InstancePanel &p);
void libraryListingOperation(InstancePanel &p);

// ---- ZodedivedUrided (script_parser.cpp, script_runner.cpp) -------------------------------

// Builds the command table from the instance's script; 1 when built, 0 after a reported error.
int parseScript(InstancePanel &p, ExprInstance &inst);
// The same without a panel: errors and the warning go to `report`.
int parseScript(ExprInstance &inst, std::vector<ScriptCommand> &commands,
                const std::function<void(bool warning, const std::string &, const std::string &)> &report);
int runScript(InstancePanel &p);
void runScriptOperation(InstancePanel &p);
void revertScript(InstancePanel &p);
void editScript(InstancePanel &p);
// Applies the committed steps of a run to the instance.
void applyScript(ExprInstance &inst, const std::vector<ScriptCommand> &commands, const ScriptRun &run);

// ---- Why a text gives 0 (syntax_check.cpp) ------------------------------------------------

// The first text of the instance whose remaining arithmetic the evaluator's syntax check
// refuses, as "FIELD: position N: MESSAGE"; empty when every text passes (or without check).
std::string checkInstance(ModuleState &state, ExprInstance &inst);

}  // namespace vantrix::editor

#endif
