/*
 * Turns the text of a frame range into first, last and step, and counts its frames. The caller's
 * range is written only once every check has passed.
 */
#include "lwsim/cli/frame_range.h"

#include "lwsim/cli/scene_options.h"

#include <cmath>
#include <vector>

namespace lwsim::cli {

long long FrameRange::count() const {
    // The 1e-9 absorbs rounding: 0.3 / 0.1 comes out just below 3, and without it 0:0.3:0.1 would
    // count 3 frames, not 4.
    return static_cast<long long>(std::floor((last - first) / step + 1e-9)) + 1;
}

bool parseFrameRange(const std::string &text, FrameRange &range, std::string &why) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Four parts are enough to know there are too many.
    while (parts.size() < 4) {
        const size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (parts.size() > 3) {
        why = "--frames takes N, A:B or A:B:STEP, not \"" + text + "\"";
        return false;
    }
    double v[3] = {0, 0, 1};
    for (size_t i = 0; i < parts.size(); ++i)
        if (!parseNumberArg(parts[i], v[i])) {
            why = "--frames: \"" + parts[i] + "\" is not a number";
            return false;
        }
    if (parts.size() == 1) v[1] = v[0];
    // Negated so that a NaN step fails too.
    if (!(v[2] > 0)) {
        why = "--frames: the step must be above 0";
        return false;
    }
    if (v[1] < v[0]) {
        why = "--frames: the last frame comes before the first, so the range is empty";
        return false;
    }
    // With step 1, 0:999999 passes and 0:1000000 does not.
    if ((v[1] - v[0]) / v[2] >= double(kMaxFrameCount)) {
        why = "--frames: more than " + std::to_string(kMaxFrameCount) + " frames";
        return false;
    }
    range = {v[0], v[1], v[2]};
    return true;
}

}  // namespace lwsim::cli
