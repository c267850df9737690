// The console layer: keys, the screen and the stage screens, the terminal's drawing, the
// path prompt's filters and completion, the settings file, atomic writes and the editor start.
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "fixtures.h"
#include "ordinex/config.h"
#include "ordinex/editor.h"
#include "ordinex/fileprompt.h"
#include "ordinex/keys.h"
#include "ordinex/screens.h"
#include "ordinex/terminal.h"
#include "ordinex/terminfo.h"

namespace ordinex {
namespace {

using test::TempDir;

// Checks the console program's parts against exact keys, cells, escape sequences and files. The
// key tests feed bytes one by one to a KeyDecoder, emptying its queue after each, and can end with
// a flush that settles an unfinished sequence. The screen tests draw into a grid of cells counted
// from 1, column before row, and the terminal tests turn such a grid, or the difference between
// two, into terminal output. The remaining tests work on real files, mostly in a TempDir, and
// start small shell scripts as the editor; writing functions return an empty string on success and
// a message on failure.
std::vector<Key> decode(std::string_view bytes, bool flushAtEnd, bool utf8 = true) {
    KeyDecoder decoder;
    decoder.setUtf8(utf8);
    std::vector<Key> keys;
    // One byte can settle several keys: in E9 followed by A, the A shows that E9 began no valid
    // character, so both come out together. feed returns the first and takeQueued the rest, in
    // order.
    const auto drain = [&](std::optional<Key> key) {
        for (; key; key = decoder.takeQueued()) keys.push_back(*key);
    };
    for (char c : bytes) drain(decoder.feed(static_cast<unsigned char>(c)));
    if (flushAtEnd) drain(decoder.flush());
    return keys;
}

TEST(KeyDecoder, BytesThatAreNotUtf8AreKept) {
    // A byte that is not part of valid UTF-8 becomes 0xDC00 plus the byte, so E9 gives 0xDCE9.
    // That range is closed to valid UTF-8, so such a key cannot be mistaken for a typed character
    // and the byte can be recovered from it.
    const Key e9 = Key::character(0xDCE9), a = Key::character('A');
    const std::pair<std::string, std::vector<Key>> cases[] = {
        {"\xe9" "A", {e9, a}},  // Latin-1 e-acute, then A
        {"\xe9\xe9" "A", {e9, e9, a}},
        {"\xc3" "\r", {Key::character(0xDCC3), {Key::Enter, 0}}},
        {"\xe9", {e9}},  // cut short, known at the flush
        {"\xc0\x80", {Key::character(0xDCC0), Key::character(0xDC80)}},  // an overlong NUL
        {"\xed\xa0\x80", {Key::character(0xDCED), Key::character(0xDCA0), Key::character(0xDC80)}},  // a surrogate
        {"\xe9\x1b[A", {e9, {Key::Up, 0}}},
    };
    for (const auto &[bytes, keys] : cases) EXPECT_EQ(decode(bytes, true), keys) << testing::PrintToString(bytes);
    // Without UTF-8 every byte from 0x80 on is a key of its own.
    EXPECT_EQ(decode("\xc3\xa9", true, false), (std::vector<Key>{Key::character(0xDCC3), Key::character(0xDCA9)}));
}

TEST(KeyDecoder, TerminalBytesBecomeKeys) {
    // The cursor keys and Home and End reach a program in two forms, ESC [ and ESC O, and Home and
    // End also as numbered ~ sequences; they must give the same keys. A complete sequence that is
    // not known gives one Other, so its digits do not leak out as typed characters.
    const std::pair<std::string, std::vector<Key>> cases[] = {
        {"aY ", {Key::character('a'), Key::character('Y'), Key::character(' ')}},
        {"\r", {{Key::Enter, 0}}},
        {"\n", {{Key::Enter, 0}}},
        {"\t", {{Key::Tab, 0}}},
        {"\x7f", {{Key::Backspace, 0}}},
        {"\x1b[A\x1b[B\x1b[C\x1b[D", {{Key::Up, 0}, {Key::Down, 0}, {Key::Right, 0}, {Key::Left, 0}}},
        {"\x1bOA\x1bOH\x1bOF", {{Key::Up, 0}, {Key::Home, 0}, {Key::End, 0}}},
        {"\x1b[3~\x1b[1~\x1b[4~", {{Key::Delete, 0}, {Key::Home, 0}, {Key::End, 0}}},
        {"\x1b[15~", {{Key::Other, 0}}},
        {"\xc3\xa9", {Key::character(0xE9)}},
        {"\xe2\x96\xba", {Key::character(0x25BA)}},
        {"\x1b", {{Key::Escape, 0}}},       // alone, known once nothing follows
        {"\x1b\x1b", {{Key::Escape, 0}, {Key::Escape, 0}}},
        {"\x1b[1;5", {{Key::Other, 0}}},    // a sequence cut short
    };
    for (const auto &[bytes, keys] : cases) EXPECT_EQ(decode(bytes, true), keys) << testing::PrintToString(bytes);
    // Without the flush a lone ESC yields nothing yet, since it may be the start of a sequence.
    EXPECT_TRUE(decode("\x1b", false).empty());
}

TEST(KeyDecoder, LongSequencesStayBounded) {
    // The sequence is 100000 digits long and still counts as one key. The ~ ends it, so the a
    // behind it is an ordinary character again and no flush is needed.
    const std::string bytes = "\x1b[" + std::string(100000, '1') + "~a";
    EXPECT_EQ(decode(bytes, false), (std::vector<Key>{{Key::Other, 0}, Key::character('a')}));
}

TEST(ScriptKey, NamesAndCharacters) {
    // An empty line stands for Enter, and a longer word that is not a name in angle brackets
    // counts by its first character: Yes gives Y, with its case kept.
    const std::pair<const char *, Key> cases[] = {
        {"<ESC>", {Key::Escape, 0}}, {"<ENTER>", {Key::Enter, 0}}, {"", {Key::Enter, 0}},
        {"<SPACE>", Key::character(' ')}, {"<TAB>", {Key::Tab, 0}}, {"<DOWN>", {Key::Down, 0}},
        {"y", Key::character('y')}, {"Yes", Key::character('Y')}, {"\xc3\xa9", Key::character(0xE9)},
    };
    for (const auto &[line, key] : cases) EXPECT_EQ(parseScriptKey(line), key) << line;
}

TEST(Screen, WritesWrapAtTheEdgeAndStopAtTheBottom) {
    Screen screen;
    // The screen is 80 columns wide: a lands in column 79, b in 80, and c goes on in column 1 of
    // the next row.
    screen.writeAt(79, 1, "abc", Red, Black);
    EXPECT_EQ(screen.at(79, 1), (Cell{U'a', Red, Black}));
    EXPECT_EQ(screen.at(80, 1).ch, U'b');
    EXPECT_EQ(screen.at(1, 2).ch, U'c');
    // Three characters fit into columns 78 to 80 of the last row. The rest is dropped; the screen
    // neither scrolls nor starts again at the top.
    screen.writeAt(78, 25, "xyz-beyond", Black, LightGrey);
    EXPECT_EQ(screen.rowText(25), std::string(77, ' ') + "xyz");
    // A tab takes one blank cell and a control byte shows as a question mark, so neither can move
    // the real cursor. rowText leaves off the blanks at the end of the row.
    screen.writeAt(1, 3, "a\tb\x01", Black, LightGrey);
    EXPECT_EQ(screen.rowText(3), "a b?");
}

int expectedTitleColumn(std::string_view title) {
    // 40 - length / 2, rounded to the nearest whole number (halves up).
    return static_cast<int>(40.0 - static_cast<double>(title.size()) / 2.0 + 0.5);
}

TEST(Screens, StageFrameAndTitle) {
    struct Case {
        const char *title;
        StageKind kind;
        uint8_t colour;
    };
    const Case cases[] = {{" Initializing...", StageKind::Progress, Green},
                          {"Sort Bones Query", StageKind::Question, Red},
                          {"NOT A VALID SCENE", StageKind::Question, Red},
                          {"GENERATING REORDERED SCENE FILE...", StageKind::Progress, Green}};
    for (const Case &c : cases) {
        Screen screen;
        // Text from an earlier stage, put below the frame to show that drawing a stage clears the
        // whole screen and not just its own rows.
        screen.writeAt(1, 20, "left over", Black, LightGrey);
        drawStage(screen, c.title, c.kind);
        EXPECT_EQ(screen.rowText(20), "");
        EXPECT_EQ(screen.at(1, 1).ch, U'\u250C');
        EXPECT_EQ(screen.at(79, 1).ch, U'\u2510');
        EXPECT_EQ(screen.at(1, 7).ch, U'\u2514');
        EXPECT_EQ(screen.at(79, 7).ch, U'\u2518');
        EXPECT_EQ(screen.at(80, 1).ch, U' ');
        EXPECT_EQ(screen.at(40, 5).ch, U'\u2550');
        EXPECT_EQ(screen.find(2, ">>>> LightWave-3D 'Ordinex' (Version 1.3) <<<<"), 15);
        const int col = expectedTitleColumn(c.title);
        EXPECT_EQ(screen.find(6, c.title), col) << c.title;
        // Looks one column past the start because the first title begins with a space.
        EXPECT_EQ(screen.at(col + 1, 6).fg, c.colour) << c.title;
        EXPECT_EQ(screen.at(col + 1, 6).bg, LightGrey);
        EXPECT_EQ(screen.at(40, 12), (Cell{U' ', Black, LightGrey}));
    }
}

TEST(Screens, FirstRunNoteAndNotAScene) {
    Screen screen;
    drawFirstRunNote(screen);
    EXPECT_EQ(screen.find(10, "  NOTE: Prior to your first session of using Ordinex, you must select"), 2);
    // The text starts in column 2 with two blanks, so column 4 is the N of NOTE, in red, while
    // column 12 is already inside the word Prior.
    EXPECT_EQ(screen.at(4, 10).fg, Red);
    EXPECT_EQ(screen.at(12, 10).fg, Black);
    EXPECT_EQ(screen.rowText(14), "   As long as there is a valid 'Ordx32.ini' file located in the same directory");
    EXPECT_EQ(screen.rowText(18), "   You will now be prompted to select an editing program...");
    EXPECT_EQ(screen.rowText(22), "         Press any key to select an editing program, <ESC> to exit");
    EXPECT_EQ(screen.at(10, 22).fg, Blue);

    Screen invalid;
    drawNotAScene(invalid, "/x/Walk.lws");
    EXPECT_EQ(invalid.find(10, "/x/Walk.lws isn't a valid scene!"), 4);
    EXPECT_EQ(invalid.at(4, 10).fg, Red);
    EXPECT_EQ(invalid.rowText(21), "                            Press any key to exit...");
    EXPECT_EQ(invalid.at(29, 21).fg, Blue);
}

TEST(Screens, BoneQuestionHighlightsOneChoice) {
    for (bool yes : {false, true}) {
        Screen screen;
        drawBoneQuestion(screen, yes);
        const std::string question = "Do you wish to sort bones as well? ";
        // The choice Enter takes is shown by markers and emphasis as well as by colour.
        EXPECT_EQ(screen.find(10, question + (yes ? "> YES <   NO  " : "  YES   > NO <")), 2) << screen.rowText(10);
        EXPECT_EQ(screen.at(2, 10).fg, Blue);
        // Both forms of the answer keep the letters in place: Y at offset 2 and N at offset 10.
        // The question takes 35 characters from column 2, so Y is in column 39 and N in 47
        // whichever one is lit.
        const int yesCol = 2 + static_cast<int>(question.size()) + 2, noCol = yesCol + 8;
        const Cell &yesCell = screen.at(yesCol, 10), &noCell = screen.at(noCol, 10);
        EXPECT_EQ(yesCell.ch, U'Y');
        EXPECT_EQ(noCell.ch, U'N');
        // Compares colours and attributes together but leaves out the character, which differs
        // between the two cells.
        const auto look = [](const Cell &c) { return std::make_tuple(c.fg, c.bg, c.attributes); };
        const auto lit = std::make_tuple(uint8_t{White}, uint8_t{Red}, uint8_t{Emphasis});
        const auto dim = std::make_tuple(uint8_t{DarkGrey}, uint8_t{LightGrey}, uint8_t{Plain});
        EXPECT_EQ(look(yesCell), yes ? lit : dim);
        EXPECT_EQ(look(noCell), yes ? dim : lit);
        EXPECT_EQ(screen.at(yesCol - 2, 10).attributes, yes ? Emphasis : Plain);  // the marker too
    }
}

TEST(Screens, ChecklistMarksTheCurrentStep) {
    Screen screen;
    // Steps count from 0 and stand on rows 10, 12 and 14. Step 1 is current here: step 0 stays
    // visible without a marker, and step 2 is not shown yet.
    drawChecklist(screen, 1);
    EXPECT_EQ(screen.find(10, "  Counting Number Of Objects & Object Names"), 17);
    EXPECT_EQ(screen.at(20, 10).fg, Black);
    EXPECT_EQ(screen.find(12, "\u25BA Looking For and Renaming Multiple Instances"), 17);
    EXPECT_EQ(screen.at(17, 12).fg, Red);
    EXPECT_EQ(screen.rowText(14), "");
    // One past the last step leaves the whole list drawn with no arrow on the last line.
    drawChecklist(screen, 3);
    EXPECT_EQ(screen.find(14, "  Writing Edit File..."), 17);
}

TEST(Screens, ProgressBoxAndBar) {
    Screen screen;
    drawProgressBox(screen, ProgressPass::Placing);
    EXPECT_EQ(screen.at(4, 12).ch, U'\u250C');
    EXPECT_EQ(screen.at(77, 12).ch, U'\u2510');
    EXPECT_EQ(screen.at(4, 20).ch, U'\u2514');
    EXPECT_EQ(screen.find(14, "Rearranging Scene Order..."), 28);
    EXPECT_EQ(screen.at(28, 14).fg, Red);
    EXPECT_EQ(screen.find(17, "0%"), 5);
    EXPECT_EQ(screen.find(17, "100%"), 73);
    // The amount is a number of cells, not a percentage. The bar starts in column 7, so 33 cells
    // end at 7 + 33 - 1 = 39 and column 40 stays grey.
    drawProgressBar(screen, ProgressPass::Placing, 33);
    EXPECT_EQ(screen.at(7, 17).bg, Red);
    EXPECT_EQ(screen.at(39, 17).bg, Red);
    EXPECT_EQ(screen.at(40, 17).bg, LightGrey);
    // Too large an amount is held at the full 66 cells, which end in column 72, so the bar does
    // not run over the 100% label that starts in column 73.
    drawProgressBar(screen, ProgressPass::Placing, 500);
    EXPECT_EQ(screen.at(72, 17).bg, Red);
    EXPECT_EQ(screen.at(73, 17).ch, U'1');

    drawProgressBox(screen, ProgressPass::Renumbering);
    EXPECT_EQ(screen.find(14, "Reassigning Scene Object Numbers..."), 25);
    EXPECT_EQ(screen.at(25, 14).fg, Blue);
    // Drawing the box for the next pass must wipe the full bar left by the one before.
    EXPECT_EQ(screen.at(7, 17).bg, LightGrey);
    drawProgressBar(screen, ProgressPass::Renumbering, 66);
    EXPECT_EQ(screen.at(72, 17).bg, Blue);
}

TEST(Screens, KeepQuestionAndReport) {
    Screen screen;
    drawKeepListQuestion(screen);
    EXPECT_EQ(screen.find(15, "Do you wish to keep the 'Edit.Me' file for future use?"), 13);
    EXPECT_EQ(screen.at(13, 15).fg, Red);

    drawReport(screen, "Walk_Ordx.lws", 0);
    // The report switches the background from grey to black, also in cells that hold no text.
    EXPECT_EQ(screen.at(40, 1), (Cell{U' ', LightGrey, Black}));
    const std::string all = screen.text();
    for (const char *line : {"Your edited scene has been created under the name:",
                             "It would be in your best interest to test-out your changes, before writing",
                             "over your 'pre-edited' scene.", " Enjoy!", "(Press Any Key to Exit)"})
        EXPECT_NE(all.find(line), std::string::npos) << line;
    int row = 1;
    while (row <= kRows && screen.find(row, "Walk_Ordx.lws") == 0) ++row;
    ASSERT_LE(row, kRows);
    EXPECT_EQ(screen.at(screen.find(row, "Walk_Ordx.lws"), row).fg, Yellow);
    // With a count of 0 the report must not mention left-out lines; the next drawing, with 2,
    // must.
    EXPECT_EQ(all.find("left out"), std::string::npos);
    drawReport(screen, "Walk_Ordx.lws", 2);
    EXPECT_NE(screen.text().find("2 lines of the edited list named no object or bone"), std::string::npos);
}

TEST(Terminal, RendersColoursAndOnlyWhatChanged) {
    Screen screen;
    screen.writeAt(1, 1, "A", White, Red);
    screen.writeAt(2, 1, "B", Yellow, Black);
    screen.writeAt(3, 1, "C", DarkGrey, LightGrey);
    screen.writeAt(4, 1, "D", Blue, Green);
    const std::string all = renderScreen(screen, nullptr);
    // A colour sequence is sent where the colours change, just ahead of the character: 97;41 is
    // bright white on red. The last one returns to black on grey for the blank that follows D.
    EXPECT_NE(all.find("\x1b[1;1H\x1b[97;41mA\x1b[93;40mB\x1b[90;47mC\x1b[34;42mD\x1b[30;47m "), std::string::npos);
    EXPECT_NE(all.find("\x1b[25;1H"), std::string::npos);
    // The second argument is the screen already shown; null means that nothing is known of it and
    // the whole grid is drawn.
    EXPECT_EQ(renderScreen(screen, &screen), "");
    Screen changed = screen;
    changed.writeAt(5, 7, "x", Black, LightGrey);
    const std::string diff = renderScreen(changed, &screen);
    EXPECT_EQ(diff.find("\x1b[1;1H"), std::string::npos);
    // The changed cell is in column 5, yet the output starts in column 1 of that row, while the
    // unchanged first row is left out.
    EXPECT_NE(diff.find("\x1b[7;1H"), std::string::npos);
}

TEST(Terminal, AsciiLinesMonochromeEmphasisAndTheCursor) {
    Screen screen;
    screen.writeAt(1, 1, "\u250C\u2500\u2550\u25BA\u00E9", Black, LightGrey);
    screen.writeAt(6, 1, std::string("\xe9"), Black, LightGrey);  // a byte that is not UTF-8
    // The attributes stay in force for later writes, so they are set back to Plain once the lit
    // text is written.
    screen.setAttributes(Emphasis);
    screen.writeAt(10, 1, "NO", White, Red);
    screen.setAttributes(Plain);
    TerminalAbilities ascii = ansiAbilities();
    ascii.utf8 = false;
    std::string out = renderScreen(screen, nullptr, ascii);
    EXPECT_NE(out.find("+-=>??"), std::string::npos) << out;
    TerminalAbilities mono = ansiAbilities();
    mono.colours = false;
    out = renderScreen(screen, nullptr, mono);
    // Without colours, emphasis is sent as reverse video between two resets; otherwise the lit
    // choice would look like the text around it.
    EXPECT_NE(out.find("\x1b[0m\x1b[7mNO\x1b[0m "), std::string::npos) << out;
    EXPECT_EQ(out.find("\x1b[97;41m"), std::string::npos);
    EXPECT_NE(renderScreen(screen, nullptr).find("\u00E9?"), std::string::npos);  // UTF-8 keeps the e-acute, shows the byte as ?

    // The cursor: hidden, then shown at the insertion point, drawn again only when it moves.
    EXPECT_NE(renderScreen(screen, nullptr).find("\x1b[?25l"), std::string::npos);
    Screen field = screen;
    field.showCursorAt(21, 12);
    // showCursorAt takes the column first, but the terminal's sequence wants the row first, hence
    // 12;21. The cells are equal, so nothing but the cursor is sent.
    EXPECT_EQ(renderScreen(field, &screen), "\x1b[12;21H\x1b[?25h");
    EXPECT_EQ(renderScreen(field, &field), "");
    EXPECT_EQ(windowTooSmallText(40, 10), "The window is 40 x 10; ordinex needs 80 x 25.");
}

TEST(FilePrompt, FiltersMatchExtensionsInAnyCase) {
    const FileFilter scenes{"Scene Files (*.LWS)", "*.lws"}, all{"All Files (*.*)", "*.*"},
        editors{"Text Editor (*.exe)", "*.exe"};
    EXPECT_TRUE(filterMatches(scenes, "Walk.lws", false));
    EXPECT_TRUE(filterMatches(scenes, "WALK.LWS", false));
    EXPECT_FALSE(filterMatches(scenes, "Walk.lwo", false));
    // The pattern needs the dot, so a name that consists of the bare extension does not match; *.*
    // on the other hand also takes names without a dot.
    EXPECT_FALSE(filterMatches(scenes, "lws", false));
    EXPECT_TRUE(filterMatches(all, "anything", false));
    EXPECT_TRUE(filterMatches(editors, "notepad.exe", false));
    EXPECT_TRUE(filterMatches(editors, "nano", true));  // programs here have no extension
    EXPECT_FALSE(filterMatches(editors, "notes.txt", false));
    const FileFilter programs{"Programs", kProgramsPattern};
    EXPECT_TRUE(filterMatches(programs, "nano", true));
    EXPECT_FALSE(filterMatches(programs, "notepad.exe", false));
}

// Makes a one-byte file, emptying an old one first. The mode is set afterwards by chmod because
// the mode of a newly created file is cut down by the umask.
void touch(const std::string &path, mode_t mode = 0644) {
    std::ofstream(path) << "x";
    ::chmod(path.c_str(), mode);
}

TEST(FilePrompt, CompletionWithinTheFilter) {
    TempDir dir;
    touch(dir / "scene1.lws");
    touch(dir / "scene2.LWS");
    touch(dir / "scenery.txt");
    touch(dir / ".hidden.lws");
    ::mkdir((dir / "scenes").c_str(), 0755);
    touch(dir / "scenes/inner.lws");
    const FileFilter scenes{"Scene Files (*.LWS)", "*.lws"};

    Completion c = completeName("sc", dir.path(), scenes);
    // The extension matches in either case, folders are offered with a slash whatever the filter,
    // and the hidden file and the .txt stay out.
    EXPECT_EQ(c.candidates, (std::vector<std::string>{"scene1.lws", "scene2.LWS", "scenes/"}));
    // With several candidates the text grows to the part they share: scene1.lws, scene2.LWS and
    // scenes/ agree up to scene.
    EXPECT_EQ(c.text, "scene");
    c = completeName("scene1", dir.path(), scenes);
    EXPECT_EQ(c.text, "scene1.lws");
    c = completeName("scenes/", dir.path(), scenes);
    EXPECT_EQ(c.text, "scenes/inner.lws");
    // An absolute text is looked up by its own folder, so the current folder passed here, the
    // root, plays no part.
    c = completeName(dir / "scenes/i", "/", scenes);
    EXPECT_EQ(c.text, dir / "scenes/inner.lws");
    c = completeName("x", dir.path(), scenes);
    EXPECT_TRUE(c.candidates.empty());
    EXPECT_EQ(c.text, "x");
    // A folder that cannot be listed gives no candidates rather than an error.
    EXPECT_EQ(completeName("", dir / "missing", scenes).candidates.size(), 0u);
}

TEST(FilePrompt, NamesResolveAgainstTheFolder) {
    TempDir dir;
    touch(dir / "Walk.lws");
    ::mkdir((dir / "sub").c_str(), 0755);
    FilePrompt prompt;
    prompt.defaultExtension = "lws";
    // The default extension is added when the name has none and is not a folder: Run becomes
    // Run.lws although no such file exists, while Run.txt keeps its own. Missing still carries the
    // full path, ready for a file to be made there.
    const std::tuple<std::string, Resolved::Kind, std::string> cases[] = {
        {"Walk.lws", Resolved::File, dir / "Walk.lws"},
        {"Walk", Resolved::File, dir / "Walk.lws"},  // the default extension
        {"sub", Resolved::Directory, dir / "sub"},
        {"sub/../Walk.lws", Resolved::File, dir / "Walk.lws"},
        {"Run", Resolved::Missing, dir / "Run.lws"},
        {"Run.txt", Resolved::Missing, dir / "Run.txt"},
        {dir / "Walk.lws", Resolved::File, dir / "Walk.lws"},
    };
    for (const auto &[text, kind, path] : cases) {
        const Resolved r = resolveName(text, dir.path(), prompt);
        EXPECT_EQ(r.kind, kind) << text;
        EXPECT_EQ(r.path, path) << text;
    }
    FilePrompt programs;
    programs.searchCommandPath = true;
    // Where sh is found differs between systems, so the test checks that it can be run and not its
    // exact path.
    const Resolved sh = resolveName("sh", dir.path(), programs);
    EXPECT_EQ(sh.kind, Resolved::File);
    EXPECT_TRUE(isExecutableFile(sh.path)) << sh.path;
}

TEST(Settings, TwoLinesThatAMissingFileReadsEmpty) {
    TempDir dir;
    Settings none = readSettings(dir.path());
    EXPECT_EQ(none.editorPath, "");
    EXPECT_EQ(none.sceneDirectory, "");
    EXPECT_EQ(writeSettings(dir.path(), {"/usr/bin/nano", "/home/me/scenes"}), "");
    // Lines are written with CR and LF, but the reader also takes a bare LF, and a missing second
    // line reads as empty, as the shorter file below shows.
    EXPECT_EQ(readFileOrEmpty(dir / "Ordx32.ini"), "/usr/bin/nano\r\n/home/me/scenes\r\n");
    const Settings back = readSettings(dir.path());
    EXPECT_EQ(back.editorPath, "/usr/bin/nano");
    EXPECT_EQ(back.sceneDirectory, "/home/me/scenes");
    std::ofstream(dir / "Ordx32.ini") << "/bin/vi\n";
    EXPECT_EQ(readSettings(dir.path()).editorPath, "/bin/vi");
    EXPECT_EQ(readSettings(dir.path()).sceneDirectory, "");
}

TEST(WorkDirectory, TheProgramFolderOrAPerUserFolder) {
    TempDir dir;
    std::string problem;
    EXPECT_EQ(chooseWorkDirectory(dir.path(), "", problem), dir.path());
    // A program folder that cannot be written to (here: one that is not there).
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    // XDG_DATA_HOME is set for the whole process and cleared at the end of the test, so that later
    // tests do not pick it up. The per-user folder and its parent do not exist before the call,
    // which has to make them.
    EXPECT_EQ(chooseWorkDirectory(dir / "not-there", "", problem), dir / "data/ordinex");
    struct stat st {};
    ASSERT_EQ(::stat((dir / "data/ordinex").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // A folder given explicitly wins even though the program folder can be written to.
    EXPECT_EQ(chooseWorkDirectory(dir.path(), dir / "own/home", problem), dir / "own/home");
    touch(dir / "file");
    // A path below a plain file cannot become a folder; the result is then empty and problem says
    // why.
    EXPECT_EQ(chooseWorkDirectory(dir.path(), dir / "file/below", problem), "");
    EXPECT_NE(problem.find("cannot be used"), std::string::npos);
    ::unsetenv("XDG_DATA_HOME");
}

std::vector<std::string> entries(const std::string &dir) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    // Directory iteration gives names in no fixed order; sorting lets the lists be compared
    // directly.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AtomicWrite, ReplacesWholeOrLeavesTheOldFile) {
    TempDir dir;
    EXPECT_EQ(writeFileAtomically(dir / "out.lws", "first"), "");
    EXPECT_EQ(writeFileAtomically(dir / "out.lws", "second version"), "");
    EXPECT_EQ(readFileOrEmpty(dir / "out.lws"), "second version");
    // The complete listing also shows that no temporary file is left beside the result, after a
    // success here and after a refusal below.
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"out.lws"}));

    ::mkdir((dir / "taken").c_str(), 0755);
    touch(dir / "taken/keep");
    EXPECT_NE(writeFileAtomically(dir / "taken", "bytes"), "");  // a folder is not replaced
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"out.lws", "taken"}));
    EXPECT_NE(writeFileAtomically(dir / "missing/out.lws", "bytes"), "");
    // A name without a folder part must work too. The process id keeps two test runs in one folder
    // from using the same file.
    EXPECT_EQ(writeFileAtomically("relative-" + std::to_string(::getpid()) + ".tmp", "x"), "");
    ::unlink(("relative-" + std::to_string(::getpid()) + ".tmp").c_str());
}

TEST(AtomicWrite, OnlyRegularFilesAreReplaced) {
    TempDir dir;
    // A FIFO takes the bytes straight and stays a FIFO.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    // Opening a FIFO for writing waits until a reader has it open, so cat is started in the
    // background first; without it the write below would hang.
    const std::string reader = "cat " + dir / "pipe" + " > " + dir / "from-pipe &";
    ASSERT_EQ(std::system(reader.c_str()), 0);
    EXPECT_EQ(writeFileAtomically(dir / "pipe", "through the pipe"), "");
    struct stat st {};
    ASSERT_EQ(::lstat((dir / "pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // cat finishes in its own time, so the copy is polled for at most 200 times 10 ms, about two
    // seconds, before the comparison is made.
    for (int i = 0; i < 200 && readFileOrEmpty(dir / "from-pipe").empty(); ++i) ::usleep(10000);
    EXPECT_EQ(readFileOrEmpty(dir / "from-pipe"), "through the pipe");
    // A character device is written into, not replaced (as root, /dev/null would be).
    EXPECT_EQ(writeFileAtomically("/dev/null", "gone"), "");
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // Through a symbolic link (relative, and through a second one) the file it points to is
    // replaced; the links stay links and keep pointing at it.
    ::mkdir((dir / "real").c_str(), 0755);
    std::ofstream(dir / "real/target.lws") << "old";
    ::chmod((dir / "real/target.lws").c_str(), 0640);
    ASSERT_EQ(::symlink("real/target.lws", (dir / "link.lws").c_str()), 0);
    ASSERT_EQ(::symlink("link.lws", (dir / "link2.lws").c_str()), 0);
    EXPECT_EQ(writeFileAtomically(dir / "link2.lws", "new"), "");
    EXPECT_EQ(readFileOrEmpty(dir / "real/target.lws"), "new");
    // lstat looks at the link itself; stat would follow it and could not tell a kept link from a
    // file put in its place.
    ASSERT_EQ(::lstat((dir / "link.lws").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::lstat((dir / "link2.lws").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat((dir / "real/target.lws").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
    EXPECT_EQ(entries(dir / "real"), (std::vector<std::string>{"target.lws"}));
    // A link to a file that is not there yet makes that file.
    ASSERT_EQ(::symlink("real/new.lws", (dir / "dangling.lws").c_str()), 0);
    EXPECT_EQ(writeFileAtomically(dir / "dangling.lws", "made"), "");
    EXPECT_EQ(readFileOrEmpty(dir / "real/new.lws"), "made");
    // The kept list moves by the same rule: through the link, into the pipe.
    std::ofstream(dir / "Edit.me") << "list";
    // The content goes through link.lws into the real target, and the source disappears, as it
    // does below when the destination is a device.
    EXPECT_EQ(moveFileInto(dir / "Edit.me", dir / "link.lws"), "");
    EXPECT_EQ(readFileOrEmpty(dir / "real/target.lws"), "list");
    EXPECT_FALSE(std::filesystem::exists(dir / "Edit.me"));
    ASSERT_EQ(::lstat((dir / "link.lws").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    std::ofstream(dir / "Edit.me") << "to nowhere";
    EXPECT_EQ(moveFileInto(dir / "Edit.me", "/dev/null"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "Edit.me"));
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    // A loop of links is refused.
    ASSERT_EQ(::symlink("loop-b", (dir / "loop-a").c_str()), 0);
    ASSERT_EQ(::symlink("loop-a", (dir / "loop-b").c_str()), 0);
    EXPECT_NE(writeFileAtomically(dir / "loop-a", "x"), "");
}

TEST(Editor, StartedWithoutAShellAndWaitedFor) {
    TempDir dir;
    // A program whose name a shell would split into two commands.
    const std::string editor = dir / "ed it;touch PWNED";
    // Records the working folder and puts a bar after each argument, so an argument split in two
    // would show as an extra bar. The exit status 3 must come back unchanged and does not count as
    // a failed start.
    std::ofstream(editor) << "#!/bin/sh\npwd > seen\nprintf '%s|' \"$@\" >> seen\nexit 3\n";
    ::chmod(editor.c_str(), 0755);
    const EditorRun run = runEditor(editor, "Edit.me", dir.path(), true);
    EXPECT_TRUE(run.started) << run.problem;
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.exitStatus, 3);
    EXPECT_EQ(readFileOrEmpty(dir / "seen"), dir.path() + "\nEdit.me|");
    EXPECT_EQ(readFileOrEmpty(dir / "PWNED"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "PWNED"));
    EXPECT_FALSE(std::filesystem::exists("PWNED"));
}

TEST(Editor, ProgramsThatCannotRunAreReported) {
    TempDir dir;
    touch(dir / "plain.txt", 0644);
    // An empty path, a file that is not there, one without execute permission, and a folder, whose
    // execute bits do not make it a program.
    const std::string cases[] = {"", dir / "missing", dir / "plain.txt", dir.path()};
    for (const std::string &editor : cases) {
        const EditorRun run = runEditor(editor, "Edit.me", dir.path(), true);
        EXPECT_FALSE(run.started) << editor;
        EXPECT_FALSE(run.problem.empty()) << editor;
    }
    const std::string killer = dir / "killed";
    // $$ is the shell's own process id, so the script kills itself. The run then counts as started
    // but not as ended, and the problem names the signal because there is no exit status to
    // report.
    std::ofstream(killer) << "#!/bin/sh\nkill -9 $$\n";
    ::chmod(killer.c_str(), 0755);
    const EditorRun run = runEditor(killer, "Edit.me", dir.path(), true);
    EXPECT_TRUE(run.started);
    EXPECT_FALSE(run.ended);
    EXPECT_NE(run.problem.find("signal 9"), std::string::npos) << run.problem;
}

}  // namespace
}  // namespace ordinex
