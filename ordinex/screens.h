// The screens of a run: the framed banner with the stage title, and what each stage shows.
#pragma once

#include <string>
#include <vector>

#include "ordinex/screen.h"

namespace ordinex {

enum class StageKind { Progress, Question };  // green or red stage title

// Clears the screen (black on light grey) and draws the banner with the stage title.
void drawStage(Screen &screen, const std::string &title, StageKind kind);

// The note before the first choice of an editor.
void drawFirstRunNote(Screen &screen);
// The message for a file that is not a scene.
void drawNotAScene(Screen &screen, const std::string &scenePath);
// The bone question with one choice highlighted.
void drawBoneQuestion(Screen &screen, bool yes);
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
// The framed final report; `skippedLines` list lines named nothing and were left out.
void drawReport(Screen &screen, const std::string &outputName, size_t skippedLines);
// A failure that ends the run: red lines at (4, 10) and the key prompt.
void drawFailure(Screen &screen, const std::vector<std::string> &lines);

}  // namespace ordinex
