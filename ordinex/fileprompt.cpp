/*
 * Asks the user for a file on the text screen and works out which path the entered name means.
 * askForFile fills a PromptState and hands it to one of two loops: single keys on an interactive
 * console, whole lines otherwise. Both redraw from that state on each pass and put the entered
 * name through resolveName; a file ends the prompt, a folder becomes the new directory, and a
 * missing name sets a message for the next drawing. The key loop also lists what completeName
 * finds, which asks filterMatches about the files, and Tab uses the same search to extend the
 * typed name.
 */
#include "ordinex/fileprompt.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "ordinex/editor.h"
#include "ordinex/paths.h"
#include "ordinex/utf8.h"

namespace ordinex {

namespace fs = std::filesystem;

namespace {

// The field covers columns 19 to 78. The list fills rows 14 to 22 in columns starting at 3, 29 and
// 55, so it ends just above the message on row 23; another list row would run into that message.
constexpr int kFieldColumn = 19;
constexpr int kFieldWidth = 60;
constexpr int kListRow = 14;
constexpr int kListRows = 9;
constexpr int kListColumns = 3;
constexpr int kListWidth = 25;

std::string trimBlanks(const std::string &s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Replaces a leading "~" that stands alone or before a slash: with HOME set to "/home/u", "~/a"
// becomes "/home/u/a". A form such as "~bob/a" stays as typed, and so does any text when HOME is
// unset or empty.
std::string expandHome(const std::string &text) {
    if (text != "~" && text.rfind("~/", 0) != 0) return text;
    const char *home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') return text;
    return std::string(home) + text.substr(1);
}

// stat follows symbolic links, so a link to a folder counts as a folder. Any failure of stat
// counts as not there and leaves isDirectory untouched, so it may be read only after a true
// result.
bool exists(const std::string &path, bool &isDirectory) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    isDirectory = S_ISDIR(st.st_mode);
    return true;
}

// The part of a long text that fits `width` cells, its end kept in view.
std::string tailToFit(const std::string &text, size_t width) {
    // Width is counted in decoded characters, not bytes. The dots use three of them, so width must
    // be at least 3 or the unsigned subtraction wraps; 14 characters in a width of 10 become "..."
    // and the last 7.
    const std::u32string wide = decodeUtf8(text);
    if (wide.size() <= width) return text;
    return encodeUtf8(U"..." + wide.substr(wide.size() - (width - 3)));
}

// What both loops keep between drawings. The cursor counts characters of the decoded input and
// stays between 0 and input.size(), the end being the place after the last character; filter is an
// index into prompt.filters and means nothing when that list is empty.
struct PromptState {
    std::string directory;
    size_t filter = 0;
    std::u32string input;
    size_t cursor = 0;
    std::string message;
};

void drawPrompt(Screen &screen, const FilePrompt &prompt, const PromptState &state) {
    // Blanking the rows from 9 down first removes the candidates and the message of the previous
    // drawing, which nothing else erases.
    for (int row = 9; row <= kRows; ++row) screen.repeatAt(1, row, " ", kColumns, Black, LightGrey);
    screen.writeAt(3, 9, "Look in:", Black, LightGrey);
    screen.writeAt(kFieldColumn, 9, tailToFit(state.directory, kColumns - kFieldColumn), Black, LightGrey);
    screen.writeAt(3, 10, "Files of type:", Black, LightGrey);
    if (!prompt.filters.empty()) {
        screen.writeAt(kFieldColumn, 10, prompt.filters[state.filter].label, Black, LightGrey);
        if (prompt.filters.size() > 1) screen.write("   (Up/Down to change)");
    }
    screen.writeAt(3, 12, "File name:", Black, LightGrey);
    // The field shows the part of the name around the cursor.
    const size_t start = state.cursor >= static_cast<size_t>(kFieldWidth) ? state.cursor - kFieldWidth + 1 : 0;
    // Once the cursor passes the last cell, the window slides so that the cursor stays in that
    // cell: at cursor 60, start is 1 and cell 59 shows character 60. A cursor at the end of the
    // name falls on a blank cell.
    for (int i = 0; i < kFieldWidth; ++i) {
        const size_t at = start + static_cast<size_t>(i);
        const char32_t c = at < state.input.size() ? state.input[at] : U' ';
        const bool isCursor = at == state.cursor;
        std::string cell;
        appendUtf8(cell, c);
        screen.setAttributes(isCursor ? Emphasis : Plain);
        screen.writeAt(kFieldColumn + i, 12, cell, isCursor ? White : Black, isCursor ? DarkGrey : White);
        if (isCursor) screen.showCursorAt(kFieldColumn + i, 12);
    }
    screen.setAttributes(Plain);
    // A message keeps its end (the reason) and stays off the hint line.
    if (!state.message.empty()) screen.writeAt(3, 23, tailToFit(state.message, kColumns - 4), Red, LightGrey);
    screen.writeAt(3, 25, "Tab completes a name   Enter opens   Esc cancels", Blue, LightGrey);
}

void drawCandidates(Screen &screen, const std::vector<std::string> &candidates) {
    // The list runs down a column before it moves right, with room for 27 entries. When there are
    // more, the last cell gives the number left over, itself included: of 30 names 26 are shown,
    // then "... and 4 more".
    const size_t shown = std::min(candidates.size(), static_cast<size_t>(kListRows * kListColumns));
    for (size_t i = 0; i < shown; ++i) {
        const int col = 3 + static_cast<int>(i / kListRows) * (kListWidth + 1);
        const int row = kListRow + static_cast<int>(i % kListRows);
        std::string name = candidates[i];
        if (i + 1 == shown && shown < candidates.size())
            name = "... and " + std::to_string(candidates.size() - shown + 1) + " more";
        std::u32string wide = decodeUtf8(name);
        if (wide.size() > static_cast<size_t>(kListWidth)) wide = wide.substr(0, kListWidth - 1) + U"~";
        screen.writeAt(col, row, encodeUtf8(wide), DarkGrey, LightGrey);
    }
}

// The message for a name that is not there; a long name keeps its end and the reason.
std::string missingMessage(const std::string &path) {
    // The room for the reason is taken off the name's width beforehand, so the whole message fits
    // the width drawPrompt allows and is not shortened a second time.
    constexpr std::string_view kReason = ": there is no such file.";
    return tailToFit(fileNameOf(path), kColumns - 4 - kReason.size()) + std::string(kReason);
}

// Takes each line as a complete answer, so the initial text is drawn but never used as one. The
// end of the input or "<ESC>" cancels, and a blank line asks again with the earlier message still
// in place.
std::optional<std::string> askByScript(Console &console, const FilePrompt &prompt, PromptState &state) {
    while (true) {
        drawPrompt(console.screen(), prompt, state);
        std::optional<std::string> line = console.readLine();
        if (!line || *line == "<ESC>") return std::nullopt;
        const std::string text = trimBlanks(*line);
        if (text.empty()) continue;
        const Resolved resolved = resolveName(text, state.directory, prompt);
        state.message.clear();
        if (resolved.kind == Resolved::Directory) state.directory = resolved.path;
        else if (resolved.kind == Resolved::File) return resolved.path;
        else state.message = missingMessage(resolved.path);
    }
}

// Edits the state one key at a time and redraws before each wait. The filter reference is taken
// anew on every pass because Up and Down change the index; with no filters it refers to a local
// one that matches every name.
std::optional<std::string> askByKeys(Console &console, const FilePrompt &prompt, PromptState &state) {
    while (true) {
        Screen &screen = console.screen();
        drawPrompt(screen, prompt, state);
        const FileFilter all{"", "*.*"};
        const FileFilter &filter = prompt.filters.empty() ? all : prompt.filters[state.filter];
        // The names that fit are looked up once the typing stops.
        if (!console.keyPending())
            drawCandidates(screen, completeName(encodeUtf8(state.input), state.directory, filter).candidates);
        const Key key = console.readKey();
        // Cleared after the wait, so a message stays on the screen until the next key and a new
        // one can be set below.
        state.message.clear();
        switch (key.kind) {
        case Key::NoMore:
        case Key::Escape:
            return std::nullopt;
        case Key::Up:
        case Key::Down:
            if (!prompt.filters.empty()) {
                const size_t n = prompt.filters.size();
                // Adding n - 1 steps back without going below zero: with three types, Up from 0
                // gives (0 + 2) % 3 = 2.
                state.filter = (state.filter + (key.kind == Key::Up ? n - 1 : 1)) % n;
            }
            break;
        case Key::Left:
            if (state.cursor > 0) --state.cursor;
            break;
        case Key::Right:
            if (state.cursor < state.input.size()) ++state.cursor;
            break;
        case Key::Home:
            state.cursor = 0;
            break;
        case Key::End:
            state.cursor = state.input.size();
            break;
        case Key::Backspace:
            if (state.cursor > 0) state.input.erase(--state.cursor, 1);
            break;
        case Key::Delete:
            if (state.cursor < state.input.size()) state.input.erase(state.cursor, 1);
            break;
        case Key::Tab: {
            const Completion done = completeName(encodeUtf8(state.input), state.directory, filter);
            if (done.candidates.empty()) state.message = "No name here begins so.";
            // With no match the returned text is the input itself, so the field keeps its contents
            // and just the cursor moves to the end.
            state.input = decodeUtf8(done.text);
            state.cursor = state.input.size();
            break;
        }
        case Key::Enter: {
            const std::string text = trimBlanks(encodeUtf8(state.input));
            if (text.empty()) break;
            const Resolved resolved = resolveName(text, state.directory, prompt);
            if (resolved.kind == Resolved::File) return resolved.path;
            if (resolved.kind == Resolved::Directory) {
                // Entering a folder empties the field, since the typed name was relative to the
                // directory just left.
                state.directory = resolved.path;
                state.input.clear();
                state.cursor = 0;
            } else {
                state.message = missingMessage(resolved.path);
            }
            break;
        }
        case Key::Char:
            if (state.input.size() < 4096) state.input.insert(state.cursor++, 1, key.ch);
            break;
        default:
            break;
        }
    }
}

}  // namespace

// Tries the patterns between semicolons in turn, blanks around them ignored, until one fits. An
// empty piece, as in "*.lws;", matches nothing, and so does a form other than "*", "*.*",
// kProgramsPattern or "*." with an ending.
bool filterMatches(const FileFilter &filter, const std::string &name, bool executable) {
    size_t start = 0;
    while (start <= filter.pattern.size()) {
        size_t end = filter.pattern.find(';', start);
        if (end == std::string::npos) end = filter.pattern.size();
        const std::string pattern = trimBlanks(filter.pattern.substr(start, end - start));
        if (pattern == "*.*" || pattern == "*") return true;
        if (pattern == kProgramsPattern && executable) return true;
        if (pattern.rfind("*.", 0) == 0) {
            const std::string extension = pattern.substr(1);
            if (endsWithNoCase(name, extension)) return true;
            if (executable && endsWithNoCase(extension, ".exe") && extension.size() == 4) return true;
        }
        start = end + 1;
    }
    return false;
}

// Splits the text after its last slash: "sc/ma" looks in "sc/" for names beginning with "ma",
// compared case-sensitively. A folder that cannot be read gives no candidates, and the text then
// comes back as typed, "~" included.
Completion completeName(const std::string &input, const std::string &directory, const FileFilter &filter) {
    const std::string text = expandHome(input);
    const size_t slash = text.rfind('/');
    const std::string folderPart = slash == std::string::npos ? "" : text.substr(0, slash + 1);
    const std::string prefix = slash == std::string::npos ? text : text.substr(slash + 1);
    const std::string folder = absolutePath(folderPart.empty() ? "." : folderPart, directory);

    Completion completion{input, {}};
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // Names with a leading dot are offered only when the typed part begins with a dot too.
        if (name[0] == '.' && (prefix.empty() || prefix[0] != '.')) continue;
        std::error_code typeError;
        const bool isFolder = it->is_directory(typeError);
        if (isFolder) {
            completion.candidates.push_back(name + "/");
            continue;
        }
        const bool executable = isExecutableFile(it->path().string());
        if (filterMatches(filter, name, executable)) completion.candidates.push_back(name);
    }
    std::sort(completion.candidates.begin(), completion.candidates.end());
    if (completion.candidates.empty()) return completion;
    // The first candidate is shortened to what it shares with each of the others: "scene1.lws" and
    // "scene2.lws" leave "scene". The folder part is put back in front, already expanded if it
    // began with "~".
    std::string common = completion.candidates.front();
    for (const std::string &c : completion.candidates) {
        size_t n = 0;
        while (n < common.size() && n < c.size() && common[n] == c[n]) ++n;
        common.resize(n);
    }
    // A lone folder keeps its "/" so that the next Tab looks inside it.
    if (common.size() > prefix.size() || completion.candidates.size() == 1) completion.text = folderPart + common;
    return completion;
}

// The order of the tests decides: the name exactly as entered wins, then the name with the default
// extension, then PATH. With the extension "lws", "shot" therefore opens a folder "shot" even when
// "shot.lws" exists beside it.
Resolved resolveName(const std::string &text, const std::string &directory, const FilePrompt &prompt) {
    const std::string expanded = expandHome(text);
    const std::string path = absolutePath(expanded, directory);
    bool isDirectory = false;
    if (exists(path, isDirectory)) return {isDirectory ? Resolved::Directory : Resolved::File, path};
    // Any dot in the last part counts as an extension, so "v1.2" gets none added.
    const bool hasExtension = fileNameOf(path).find('.') != std::string::npos;
    const std::string withExtension =
        hasExtension || prompt.defaultExtension.empty() ? path : path + "." + prompt.defaultExtension;
    if (withExtension != path && exists(withExtension, isDirectory) && !isDirectory)
        return {Resolved::File, withExtension};
    if (prompt.searchCommandPath) {
        // The search gets the entered text rather than the absolute path, which would no longer be
        // a bare program name.
        const std::string found = findInPath(expanded);
        if (!found.empty()) return {Resolved::File, found};
    }
    return {Resolved::Missing, withExtension};
}

std::optional<std::string> askForFile(Console &console, const FilePrompt &prompt) {
    PromptState state;
    state.directory = prompt.startDirectory;
    state.input = decodeUtf8(prompt.initialText);
    state.cursor = state.input.size();
    std::optional<std::string> chosen =
        console.interactive() ? askByKeys(console, prompt, state) : askByScript(console, prompt, state);
    if (chosen) *chosen = trimBlanks(*chosen);
    return chosen;
}

}  // namespace ordinex
