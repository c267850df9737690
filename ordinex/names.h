// List names of objects and bones, and the instance suffixes that make them unique.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace ordinex {

// Prefix of every bone line of the list; the owning object's number follows.
inline constexpr std::string_view kBoneLinePrefix = ".  >-<(";

// The object name of an "AddNullObject" or "LoadObject" line: the null's name, or the
// object's file name with " <Layer n>" for one layer. With `explicitIds` the item ID that
// such lines carry before the name or path is not part of the name.
std::string objectName(std::string_view line, bool explicitIds);

// The bone line of the list for a bone of object `objectNumber` (1-based) whose
// "BoneName " line is `boneNameLine`.
std::string boneLine(size_t objectNumber, std::string_view boneNameLine);

// Gives every name that occurs more than once the suffix " (#n Instance)", n counting the
// occurrences in list order, zero-padded to the digit count of the list's size. Names
// stay unique even where a suffixed name equals another name of the list.
void markInstances(std::span<std::string> names);

// Offset of the 8-digit item ID that an object line of the newer scene versions carries,
// or npos.
size_t objectIdOffset(std::string_view line);

}  // namespace ordinex
