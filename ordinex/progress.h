// The progress of a pass over many lines, reported as the width of a 66-cell bar.
#pragma once

#include <cstddef>
#include <functional>

namespace ordinex {

inline constexpr int kProgressCells = 66;

class ProgressMeter {
public:
    using Report = std::function<void(int width)>;

    // `report` (may be empty) is called with 0 at once and again whenever the width changes.
    ProgressMeter(size_t total, Report report) : total_(total), report_(std::move(report)) {
        if (report_) report_(0);
        next_ = threshold(0);
    }

    // One more line done.
    void advance() {
        if (++done_ >= next_) update();
    }

    size_t done() const { return done_; }

    // The bar width after `done` of `total` lines: 66 x done / total rounded, at most 66.
    static int width(size_t done, size_t total) {
        if (total == 0) return kProgressCells;
        const size_t w = (2 * kProgressCells * done + total) / (2 * total);
        return w > kProgressCells ? kProgressCells : static_cast<int>(w);
    }

private:
    // The first count of lines at which the width exceeds `w`.
    size_t threshold(int w) const {
        if (w >= kProgressCells) return static_cast<size_t>(-1);
        const size_t scaled = (2 * static_cast<size_t>(w) + 1) * total_;
        return (scaled + 2 * kProgressCells - 1) / (2 * kProgressCells);
    }

    void update() {
        const int w = width(done_, total_);
        if (w != shown_) {
            shown_ = w;
            if (report_) report_(w);
        }
        next_ = threshold(w);
        if (next_ <= done_) next_ = done_ + 1;
    }

    size_t total_;
    size_t done_ = 0;
    size_t next_ = 0;
    int shown_ = 0;
    Report report_;
};

}  // namespace ordinex
