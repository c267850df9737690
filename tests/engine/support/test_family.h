// A small function family for the engine's tests, bound through the same tables that the
// library's families use:
//   X(item,time), Y(item,time)  kind 0, group 1, component 0/1: the item's position + time
//   SUMX(item,time)             kind 3: 100 times the item's x (matched before X()
//   FIX(name,number)            kind 4: argument 2 read as constArg; the value is constArg
//   FAIL(text)                  kind 9: fails with "Error, unknown object - text"
//   TARGET(item)                kind 1, special text only; applied by the TARGET hook
//   FOLLOW(item,n)              kind 75, special text only; point step: X, Y, Z := n, 2n, 3n,
//                               fails for item "bad"
#ifndef VANTRIX_TESTS_ENGINE_TEST_FAMILY_H
#define VANTRIX_TESTS_ENGINE_TEST_FAMILY_H

#include <array>
#include <map>
#include <string>

#include "engine/engine.h"

namespace vantrix::test {

struct TestFamilyState {
    std::map<std::string, std::array<double, 3>> positions;
    int samples = 0;       // item positions computed (not taken from a slot's cache)
    int targetCalls = 0;   // TARGET hook runs
};
extern TestFamilyState testFamily;

// Puts the test family's tables into the state and resets testFamily.
void useTestFamily(ModuleState &state);

}  // namespace vantrix::test

#endif
