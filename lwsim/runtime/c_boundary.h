// Host code called from C: nothing may unwind into the module. `guard` runs a body and turns
// any exception into the fallback answer.
#pragma once

namespace lwsim {

template <class R, class F>
R guard(R fallback, F &&body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}

template <class F>
void guard(F &&body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace lwsim
