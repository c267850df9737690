// Whether a scene file is whole: what its lines promise (channels, keys, closed blocks, a
// last line that ends) against what the file holds. A scene cut short is refused, since
// its reordered copy would lose what was cut without a word.
#pragma once

#include <string>
#include <string_view>

#include "ordinex/scan.h"

namespace ordinex {

// "" for a whole scene, else what the file promised and did not deliver, naming the line.
std::string truncationProblem(const Scene &scene);

// Bytes that no scene text holds (NUL and other control bytes): the file is not a scene.
bool looksBinary(std::string_view text);

// A keyword that begins the lines of scenes the host writes.
bool isSceneKeyword(std::string_view word);

}  // namespace ordinex
