// The screens of a run: the framed banner with the stage title, and what each stage shows.
#pragma once

#include <string>
#include <vector>

#include "ordinex/screen.h"

namespace ordinex {

enum class StageKind { Progress, Question };  // green or red stage title

// Clears the screen (black on light grey) and draws the banner with the stage title.
void drawStage(Screen &screen, const std::string &title, StageKind kind);

// The note before the first choice of an editor; `settingsFolder` is where "Ordx32.ini" goes.
void drawFirstRunNote(Screen &screen, const std::string &settingsFolder = "");
// The message for a file that is not a scene.
void drawNotAScene(Screen &screen, const std::string &scenePath);
// The bone question with one choice highlighted (colours, markers and emphasis).
void drawBoneQuestion(Screen &screen, bool yes);
// The question whether to replace a reordered scene that is there already.
void drawReplaceQuestion(Screen &screen, const std::string &outputName);
// The checklist of the list-making stage: steps before `current` are done; 3 = all done.
void drawChecklist(Screen &screen, int current);
// The waiting message while the editor runs.
void drawWaiting(Screen &screen);

enum class ProgressPass { Placing, Renumbering };
// The progress box with its pass title, its scale and an empty bar.
void drawProgressBox(Screen &screen, ProgressPass pass);
// The bar `width` cells (0..66) wide.
void drawProgressBar(Screen &screen, ProgressPass pass, int width);

// The question whether to keep the list file.
void drawKeepListQuestion(Screen &screen);
// What the final report tells beside the output's name.
struct ReportNotes {
    size_t skippedLines = 0;         // list lines that named nothing and were left out
    size_t foreignPluginBlocks = 0;  // plug-in blocks copied as they were, their item references untouched
    bool folderNotRemembered = false;  // the scene's folder cannot be stored for the next run
};

// The framed final report; `skippedLines` list lines named nothing and were left out.
void drawReport(Screen &screen, const std::string &outputName, size_t skippedLines);
void drawReport(Screen &screen, const std::string &outputName, const ReportNotes &notes);
// A text of at most `width` cells: a longer one keeps its end after "...".
std::string fitEnd(const std::string &text, size_t width);

// A failure that ends the run: red lines at (4, 10) (each cut to the screen, keeping its
// end) and the key prompt.
void drawFailure(Screen &screen, const std::vector<std::string> &lines);

}  // namespace ordinex
