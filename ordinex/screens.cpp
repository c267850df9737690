/*
 * Paints the text screens of a run onto a Screen at fixed rows and columns. drawStage clears
 * everything and draws the banner in rows 1 to 7; the questions, checklist, progress and failure
 * texts are then laid over the rows below without clearing, so it has to come before them. The
 * final report clears the screen itself and uses its own colours. Texts of variable length pass
 * through fitEnd where they must stay on one row, because Screen would otherwise wrap them onto
 * the next.
 */
#include "ordinex/screens.h"

#include <array>
#include <string_view>

#include "ordinex/utf8.h"

namespace ordinex {

namespace {

constexpr std::string_view kBannerTitle = ">>>> LightWave-3D 'Ordinex' (Version 1.3) <<<<";
constexpr std::string_view kBannerLine1 = "Puts the objects and bones of a scene file into the order you choose";
constexpr std::string_view kBannerLine2 = "by editing their list in your own text editor";
constexpr int kBoxWidth = 79;

int textWidth(std::string_view utf8) { return static_cast<int>(decodeUtf8(utf8).size()); }

// A box of single lines, `width` columns from (col, row), `inner` rows inside.
void drawBox(Screen &screen, int col, int row, int width, int inner, uint8_t fg, uint8_t bg) {
    // Each right corner is written at the cursor that repeatAt leaves behind, so these calls must
    // stay in this order. With col 1 and width 79 the line fills columns 2 to 78 and the corner
    // lands in 79. The box takes inner + 2 rows, and its inside is not blanked.
    screen.writeAt(col, row, glyph::kTopLeft, fg, bg);
    screen.repeatAt(col + 1, row, glyph::kHorizontal, width - 2, fg, bg);
    screen.write(glyph::kTopRight);
    for (int r = row + 1; r <= row + inner; ++r) {
        screen.writeAt(col, r, glyph::kVertical, fg, bg);
        screen.writeAt(col + width - 1, r, glyph::kVertical, fg, bg);
    }
    screen.writeAt(col, row + inner + 1, glyph::kBottomLeft, fg, bg);
    screen.repeatAt(col + 1, row + inner + 1, glyph::kHorizontal, width - 2, fg, bg);
    screen.write(glyph::kBottomRight);
}

void centre(Screen &screen, int row, std::string_view text, uint8_t fg, uint8_t bg) {
    // A 68-cell text starts at 40 - 34 = column 6. The text may have at most 79 cells: 80 would
    // give column 0, where Screen drops characters without advancing.
    screen.writeAt(40 - textWidth(text) / 2, row, text, fg, bg);
}

}  // namespace

void drawStage(Screen &screen, const std::string &title, StageKind kind) {
    screen.clear(Black, LightGrey);
    drawBox(screen, 1, 1, kBoxWidth, 5, Black, LightGrey);
    screen.writeAt(15, 2, kBannerTitle, Black, LightGrey);
    centre(screen, 3, kBannerLine1, Black, LightGrey);
    centre(screen, 4, kBannerLine2, Black, LightGrey);
    // The double rule replaces the side lines that drawBox has just put in row 5, so it must
    // follow the box.
    screen.writeAt(1, 5, glyph::kDoubleLeft, Black, LightGrey);
    screen.repeatAt(2, 5, glyph::kDouble, kBoxWidth - 2, Black, LightGrey);
    screen.write(glyph::kDoubleRight);
    screen.repeatAt(8, 6, " ", 64, Black, LightGrey);
    centre(screen, 6, title, kind == StageKind::Progress ? Green : Red, LightGrey);
}

void drawFirstRunNote(Screen &screen, const std::string &settingsFolder) {
    screen.writeAt(2, 10, "  NOTE: ", Red, LightGrey);
    screen.setColours(Black, LightGrey);
    screen.write(
        "Prior to your first session of using Ordinex, you must select\n"
        "   a Text-Editing program for the manipulation of the generated editable\n"
        "   object list (aka; 'Edit.me').\n"
        "\n");
    // Both branches write three rows, which keeps the closing prompt on row 22 either way. A line
    // feed returns to column 1, so every line brings its own indent; the folder, after six blanks,
    // is cut to 73 cells and ends at column 79.
    if (settingsFolder.empty()) {
        screen.write(
            "   As long as there is a valid 'Ordx32.ini' file located in the same directory\n"
            "   as the 'Ordinex' program resides in, you will not be prompted by this\n"
            "   message again.\n");
    } else {
        // The settings go where the program can write them, not always beside it.
        screen.write(
            "   As long as there is a valid 'Ordx32.ini' file in the folder where Ordinex\n"
            "   keeps its settings, you will not be prompted by this message again:\n"
            "      " + fitEnd(settingsFolder, kColumns - 7) + "\n");
    }
    screen.write(
        "\n"
        "   You will now be prompted to select an editing program...\n"
        "\n"
        "   (Another one can be chosen later with: ordinex --editor PROGRAM)\n"
        "\n");
    screen.setColours(Blue, LightGrey);
    screen.write("         Press any key to select an editing program, <ESC> to exit");
}

// The reason takes 21 cells, which leaves 80 - 4 - 21 = 55 for the path; starting at column 4, the
// two together end at column 79 at the latest.
void drawNotAScene(Screen &screen, const std::string &scenePath) {
    constexpr std::string_view kReason = " isn't a valid scene!";
    // A long path keeps its end in view, and the reason beside it.
    screen.writeAt(4, 10, fitEnd(scenePath, kColumns - 4 - kReason.size()) + std::string(kReason), Red, LightGrey);
    screen.writeAt(1, 21, "                            Press any key to exit...", Blue, LightGrey);
}

void drawBoneQuestion(Screen &screen, bool yes) {
    screen.writeAt(2, 10, "Do you wish to sort bones as well? ", Blue, LightGrey);
    // The highlighted choice also carries markers and emphasis: colour alone does not show
    // on every terminal, nor to every eye.
    const auto choice = [&](std::string_view label, bool lit) {
        screen.setColours(lit ? White : DarkGrey, lit ? Red : LightGrey);
        // Setting colours does not touch the attributes, so they go back to Plain after each
        // choice; otherwise the emphasis would spread to the text written next. Lit and unlit
        // forms are equally wide, so a redraw with the other answer covers the old one exactly.
        screen.setAttributes(lit ? Emphasis : Plain);
        screen.write(lit ? "> " : "  ");
        screen.write(label);
        screen.write(lit ? " <" : "  ");
        screen.setAttributes(Plain);
    };
    choice("YES", yes);
    screen.setColours(Black, LightGrey);
    screen.write(" ");
    choice("NO", !yes);
    screen.writeAt(2, 12, "Space changes the choice, Enter takes it, Y or N answers, Esc leaves.", DarkGrey, LightGrey);
}

void drawReplaceQuestion(Screen &screen, const std::string &outputName) {
    screen.writeAt(4, 10, fitEnd(outputName, kColumns - 4), Black, LightGrey);
    screen.writeAt(4, 11, "is there already, from an earlier run.", Black, LightGrey);
    screen.writeAt(4, 13, "Do you wish to replace it? (Y/N)", Red, LightGrey);
    screen.writeAt(4, 15, "Y replaces it when the new scene is written; any other key leaves it as it is.",
                   DarkGrey, LightGrey);
}

void drawChecklist(Screen &screen, int current) {
    static constexpr std::array<std::string_view, 3> kSteps = {
        "Counting Number Of Objects & Object Names   ",
        "Looking For and Renaming Multiple Instances   ",
        "Writing Edit File...",
    };
    for (int i = 0; i < static_cast<int>(kSteps.size()); ++i) {
        const int row = 10 + 2 * i;
        // Every row is blanked before the test, so steps still to come show as empty even when the
        // list is redrawn. With current = 1, row 10 is black, row 12 is red with the pointer and
        // row 14 stays blank; with 3, no step has the pointer.
        screen.repeatAt(17, row, " ", 50, Black, LightGrey);
        if (i > current) continue;
        if (i == current) {
            screen.writeAt(17, row, std::string(glyph::kPointer) + " " + std::string(kSteps[i]), Red, LightGrey);
        } else {
            screen.writeAt(17, row, "  " + std::string(kSteps[i]), Black, LightGrey);
        }
    }
}

void drawWaiting(Screen &screen) {
    screen.writeAt(4, 8, "Go Edit your file...", Black, LightGrey);
}

void drawProgressBox(Screen &screen, ProgressPass pass) {
    drawBox(screen, 4, 12, 74, 7, Black, LightGrey);
    // drawBox draws only the frame, so the inside, columns 5 to 76, is blanked here to remove what
    // an earlier pass or screen left there.
    for (int row = 13; row <= 19; ++row) screen.repeatAt(5, row, " ", 72, Black, LightGrey);
    if (pass == ProgressPass::Placing) screen.writeAt(28, 14, "Rearranging Scene Order...", Red, LightGrey);
    else screen.writeAt(25, 14, "Reassigning Scene Object Numbers...", Blue, LightGrey);
    // "0%" takes columns 5 and 6, the 66 blanks 7 to 72 and "100%" 73 to 76. The blanks are the
    // track that drawProgressBar fills, so its start column and its limit of 66 must change
    // together with this line.
    screen.writeAt(5, 17, "0%" + std::string(66, ' ') + "100%", Black, LightGrey);
}

void drawProgressBar(Screen &screen, ProgressPass pass, int width) {
    // Clamping keeps the bar off the "100%" label and the frame beyond it.
    if (width < 0) width = 0;
    if (width > 66) width = 66;
    // The whole track is wiped first, so a narrower bar leaves nothing of a wider one. The bar
    // itself is blanks on a coloured background: width 33 colours columns 7 to 39, and width 0
    // draws nothing.
    screen.repeatAt(7, 17, " ", 66, Black, LightGrey);
    screen.repeatAt(7, 17, " ", width, Black, pass == ProgressPass::Placing ? Red : Blue);
}

void drawKeepListQuestion(Screen &screen) {
    // Row 15 lies inside the progress box, between its title on row 14 and its bar on row 17, so
    // the question can be added without redrawing the box.
    screen.writeAt(13, 15, "Do you wish to keep the 'Edit.Me' file for future use?", Red, LightGrey);
}

void drawReport(Screen &screen, const std::string &outputName, size_t skippedLines) {
    ReportNotes notes;
    notes.skippedLines = skippedLines;
    drawReport(screen, outputName, notes);
}

void drawReport(Screen &screen, const std::string &outputName, const ReportNotes &notes) {
    std::vector<std::string> lines;
    if (notes.skippedLines > 0) {
        const bool one = notes.skippedLines == 1;
        lines.push_back(std::to_string(notes.skippedLines) + (one ? " line" : " lines") +
                        " of the edited list named no object or bone and " + (one ? "was" : "were") + " left out.");
    }
    if (notes.foreignPluginBlocks > 0) {
        const bool one = notes.foreignPluginBlocks == 1;
        lines.push_back("The scene holds " + std::to_string(notes.foreignPluginBlocks) +
                        (one ? " plug-in block" : " plug-in blocks") + " of other servers: item references");
        lines.push_back(std::string(one ? "inside it" : "inside them") + " were not renumbered.");
    }
    if (notes.folderNotRemembered)
        lines.push_back("The scene's folder name holds a line break: it is not remembered.");
    // The fixed layout has room for one note on row 15, and each further note pushes the closing
    // lines and the bottom edge down by one. All notes together make four lines, so extra is at
    // most 3: notes on rows 15 to 18, the prompt on 21 and the bottom edge on 22.
    const int extra = lines.size() > 1 ? static_cast<int>(lines.size()) - 1 : 0;
    screen.clear(LightGrey, Black);
    drawBox(screen, 1, 6, kBoxWidth, 12 + extra, LightGrey, Black);
    screen.writeAt(4, 8, "Your edited scene has been created under the name:", LightGrey, Black);
    // At 73 cells the name starts at 40 - 36 = column 4 and ends at 76, inside the frame.
    centre(screen, 10, fitEnd(outputName, 73), Yellow, Black);
    screen.writeAt(4, 12, "It would be in your best interest to test-out your changes, before writing", LightGrey,
                   Black);
    screen.writeAt(4, 13, "over your 'pre-edited' scene.", LightGrey, Black);
    for (size_t i = 0; i < lines.size(); ++i)
        screen.writeAt(4, 15 + static_cast<int>(i), fitEnd(lines[i], 75), LightGrey, Black);
    screen.writeAt(4, 16 + extra, " Enjoy!", LightGrey, Black);
    screen.writeAt(4, 18 + extra, "                           (Press Any Key to Exit)", Green, Black);
}

std::string fitEnd(const std::string &text, size_t width) {
    // Lengths are counted in code points, so a cut never splits a UTF-8 sequence. For "abcdefghij"
    // and width 8, the last 5 characters follow the dots: "...fghij". A width below 4 returns the
    // text uncut; below 3, width - 3 would wrap round.
    const std::u32string wide = decodeUtf8(text);
    if (wide.size() <= width || width < 4) return text;
    return encodeUtf8(U"..." + wide.substr(wide.size() - (width - 3)));
}

void drawFailure(Screen &screen, const std::vector<std::string> &lines) {
    screen.moveTo(4, 10);
    screen.setColours(Red, LightGrey);
    for (const std::string &line : lines) {
        screen.write(fitEnd(line, kColumns - 4));
        // The line feed and three blanks put the next line at column 4 again. Each line is cut to
        // 76 cells and so ends by column 79, using one row; rows 10 to 20 hold eleven lines above
        // the prompt on row 21.
        screen.write("\n   ");
    }
    screen.writeAt(1, 21, "                            Press any key to exit...", Blue, LightGrey);
}

}  // namespace ordinex
