// Items named on the command line: by name (every item of that name, without regard to case,
// as Layout's own lookups match) or by the item's ID as scene files write it ("10000002").
#pragma once

#include "lwsim/model/scene.h"

#include <string>
#include <vector>

namespace lwsim::cli {

// The ID as scene files write it: eight hex digits.
std::string itemIdText(const Item &item);

// The items the texts name, each once: in the order of the texts, the items of one text in
// the scene's order. False with `why` naming the
// first text that names no item.
bool selectItems(const Scene &scene, const std::vector<std::string> &texts, std::vector<Item *> &out,
                 std::string &why);

}  // namespace lwsim::cli
