// The simulated Layout of the item function tests, with nulls placed in one call and the
// module's error texts without their titles.
#pragma once

#include <string>
#include <vector>

#include "item_fixture.h"

namespace vantrix::test {

inline constexpr double kPrinted = 1e-9;  // numbers pass through texts with nine decimals
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kDegree = kPi / 180.0;

class LibraryTest : public ItemFunctionTest {
protected:
    // A fresh item with the texts, for one case of a table.
    lwsim::HandlerAttachment *reader(std::vector<std::string> lines, lwsim::Vec3 position = {}) {
        return attach(null("Reader" + std::to_string(readers_++), position), std::move(lines));
    }
    lwsim::Item &lastReader() { return *vx.scene().findByName("Reader" + std::to_string(readers_ - 1)); }
    // The error texts shown, without the item name in front.
    std::vector<std::string> errorTexts() {
        std::vector<std::string> out;
        for (const std::string &e : errors()) {
            const auto bar = e.find(" | ");
            out.push_back(bar == std::string::npos ? e : e.substr(bar + 3));
        }
        return out;
    }
    // Errors may be shown again, and what was shown is forgotten.
    void rearmErrors() {
        vx.host().log().clear();
        moduleState().reportErrors = 1;
    }

private:
    int readers_ = 0;
};

}  // namespace vantrix::test
