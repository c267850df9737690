// The reordered scene: the header, the objects in list order (their bones in list order when
// bones are sorted), the light section, every reference renumbered.
#pragma once

#include <string>

#include "ordinex/listfile.h"
#include "ordinex/progress.h"
#include "ordinex/scan.h"

namespace ordinex {

// The number of lines the writing pass goes through, for its progress bar.
size_t rewriteLineCount(const Scene &scene, const Placement &placement, bool sortBones);

// The bytes of the reordered scene (lines end in CR LF). `report` follows the lines.
std::string rewriteScene(const Scene &scene, const Placement &placement, bool sortBones,
                         const ProgressMeter::Report &report = {});

// The output scene beside the input: its name without ".lws" (in any case), then "_Ordx.lws".
std::string outputPathFor(const std::string &scenePath);

}  // namespace ordinex
