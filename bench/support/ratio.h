// What every benchmark main prints its ratios from: a console reporter that also keeps each
// benchmark's real time per iteration, and the summary line of one ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// A benchmark is named by its function and arguments ("BM_Draw/8192"), without its min_time,
// repetitions or real-time marks; a repeated one keeps its median.
class Times : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (median) medians_.insert(name);
            else if (medians_.count(name)) continue;
            nanos_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            for (const auto &[key, counter] : run.counters) counters_[name + " " + key] = counter.value;
        }
    }

    // A user counter the benchmark set (state.counters[key]); 0 when it has none.
    double counter(const std::string &name, const std::string &key) const {
        const auto it = counters_.find(name + " " + key);
        return it == counters_.end() ? 0.0 : it->second;
    }

    // Nanoseconds per iteration; 0 when the benchmark did not run (filtered out or failed).
    double ns(const std::string &name) const {
        const auto it = nanos_.find(name);
        return it == nanos_.end() ? 0.0 : it->second;
    }
    // a / b; 0 when either did not run.
    double ratio(const std::string &a, const std::string &b) const {
        const double x = ns(a), y = ns(b);
        return x > 0 && y > 0 ? x / y : 0.0;
    }
    bool empty() const { return nanos_.empty(); }

private:
    std::map<std::string, double> nanos_, counters_;
    std::set<std::string> medians_;
};

// benchmark::Initialize with the runs a ratio is taken from: `repetitions` of each benchmark,
// interleaved in a random order (a change of the machine's load then falls on both sides of
// a ratio alike), each reported by its median. Flags given on the command line come after
// these and win.
inline void initializeRepeated(int *argc, char **argv, int repetitions) {
    static std::vector<std::string> flags;
    static std::vector<char *> args;
    flags = {"--benchmark_repetitions=" + std::to_string(repetitions), "--benchmark_enable_random_interleaving=true",
             "--benchmark_report_aggregates_only=true"};
    args.assign(argv, argv + 1);
    for (std::string &f : flags) args.push_back(f.data());
    args.insert(args.end(), argv + 1, argv + *argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    *argc = 1;
}

// The bound a ratio is held to, shown as "target <= 3"; none by default.
struct Target {
    const char *op = nullptr;
    double limit = 0;
    bool (*holds)(double ratio, double limit) = nullptr;
};
inline Target atMost(double limit) { return {"<=", limit, [](double r, double l) { return r <= l; }}; }
inline Target atLeast(double limit) { return {">=", limit, [](double r, double l) { return r >= l; }}; }
inline Target below(double limit) { return {"<", limit, [](double r, double l) { return r < l; }}; }

// A time with a unit that keeps it short: "41.2 ns", "3.10 us", "251 ms".
inline std::string formatTime(double ns) {
    char text[32];
    if (ns < 1e3) std::snprintf(text, sizeof text, "%.1f ns", ns);
    else if (ns < 1e6) std::snprintf(text, sizeof text, "%.2f us", ns / 1e3);
    else if (ns < 1e9) std::snprintf(text, sizeof text, "%.1f ms", ns / 1e6);
    else std::snprintf(text, sizeof text, "%.2f s", ns / 1e9);
    return text;
}

// Prints "label = a / b (time of a against time of b; target <= 3: met)", or that one of the
// two did not run.
inline void printRatio(const Times &times, const char *label, const std::string &a, const std::string &b,
                       Target target = {}) {
    const double r = times.ratio(a, b);
    if (r <= 0) {
        std::printf("%s: not measured (%s or %s did not run)\n", label, a.c_str(), b.c_str());
        return;
    }
    std::printf("%s = %.*f (%s against %s", label, r < 1 ? 3 : 2, r, formatTime(times.ns(a)).c_str(),
                formatTime(times.ns(b)).c_str());
    if (target.holds)
        std::printf("; target %s %g: %s", target.op, target.limit, target.holds(r, target.limit) ? "met" : "NOT MET");
    std::printf(")\n");
}

}  // namespace bench
