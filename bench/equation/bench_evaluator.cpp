// The evaluator on fresh texts typical of the engine (numbers printed with nine decimals,
// functions, nesting), side by side in one run with muparser parsing and evaluating the
// same texts, and with the floor: merely scanning each text and reading its numbers.
#include "bench/support/ratio.h"
#include "equation/evaluator.h"

#include <benchmark/benchmark.h>
#include <muParser.h>

#include <charconv>
#include <initializer_list>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kX = 1.25, kY = -0.5, kZ = 3.0, kT = 0.75;

// The engine's number text: "%-16.9f" cut at the first blank.
std::string printed(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%-16.9f", v);
    std::string s(buffer);
    return s.substr(0, s.find(' '));
}

// Texts as the pipeline hands them over: slot values already printed into the user's
// arithmetic. Every text is distinct, so nothing can be reused from one to the next.
std::vector<std::string> makeTexts(std::size_t count) {
    std::mt19937_64 rng(2024);
    std::uniform_real_distribution<double> any(-100.0, 100.0), positive(0.001, 50.0);
    auto n = [&] { return printed(any(rng)); };
    auto p = [&] { return printed(positive(rng)); };
    // Appending piece by piece (GCC 12 at -O3 warns falsely on long chains of operator+).
    auto join = [](std::initializer_list<std::string> parts) {
        std::string s;
        for (const std::string &part : parts) s.append(part);
        return s;
    };
    const int kForms = 10;
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        switch (i % kForms) {
        case 0: texts.push_back(join({n(), "*2"})); break;
        case 1: texts.push_back(join({n(), "*", n(), "+", n()})); break;
        case 2: texts.push_back(join({"(", n(), "+", n(), ")*(", n(), "-t)/", p()})); break;
        case 3: texts.push_back(join({"sin(", n(), "*t)*", n(), "+", n()})); break;
        case 4: texts.push_back(join({"sqrt(abs(", n(), "))+cos(", n(), "+x)*", n()})); break;
        case 5: texts.push_back(join({"(", n(), "-(", n(), "*(", n(), "+", n(), ")))/(", p(), "+", p(), ")"})); break;
        case 6: texts.push_back(join({n(), "+exp(-", p(), "*t)*", n()})); break;
        case 7: texts.push_back(join({"atan(", n(), "/", p(), ")*57.295779513+", n()})); break;
        case 8: texts.push_back(join({"(", n(), "+", n(), "+", n(), ")/3+", p(), "^2*z"})); break;
        default: texts.push_back(join({n(), "*(1-t)+", n(), "*t+(", n(), "-y)*0.500000000"})); break;
        }
    }
    return texts;
}

const std::vector<std::string> &texts() {
    static const std::vector<std::string> all = makeTexts(8192);
    return all;
}

void BM_Evaluator(benchmark::State &state) {
    const auto &all = texts();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string &text = all[i++ & (all.size() - 1)];
        benchmark::DoNotOptimize(equation::evaluate(text, kX, kY, kZ, kT));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Muparser(benchmark::State &state) {
    const auto &all = texts();
    double x = kX, y = kY, z = kZ, t = kT;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.DefineVar("z", &z);
    parser.DefineVar("t", &t);
    std::size_t i = 0;
    for (auto _ : state) {
        parser.SetExpr(all[i++ & (all.size() - 1)]);
        benchmark::DoNotOptimize(parser.Eval());
    }
    state.SetItemsProcessed(state.iterations());
}

// The least any evaluator must do: look at every character and convert every number.
void BM_Floor(benchmark::State &state) {
    const auto &all = texts();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string &text = all[i++ & (all.size() - 1)];
        const char *p = text.data(), *end = p + text.size();
        double sum = 0.0;
        while (p < end) {
            if ((*p >= '0' && *p <= '9') || *p == '.') {
                double v = 0.0;
                auto [next, ec] = std::from_chars(p, end, v);
                sum += v;
                p = next > p ? next : p + 1;
            } else {
                ++p;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Evaluator);
BENCHMARK(BM_Muparser);
BENCHMARK(BM_Floor);

// The comparison is only fair if both evaluators read the texts alike.
int disagreements() {
    double x = kX, y = kY, z = kZ, t = kT;
    mu::Parser parser;
    parser.DefineVar("x", &x);
    parser.DefineVar("y", &y);
    parser.DefineVar("z", &z);
    parser.DefineVar("t", &t);
    int count = 0;
    for (const std::string &text : texts()) {
        double ours = equation::evaluate(text, kX, kY, kZ, kT);
        parser.SetExpr(text);
        double theirs = parser.Eval();
        if (!(std::fabs(ours - theirs) <= 1e-9 * std::fmax(1.0, std::fabs(theirs)))) {
            if (++count <= 3) std::printf("disagree: %s -> %.17g (muparser %.17g)\n", text.c_str(), ours, theirs);
        }
    }
    return count;
}

}  // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    int differ = disagreements();
    std::printf("%zu distinct texts, %d read differently by muparser\n", texts().size(), differ);
    bench::Times times;
    benchmark::RunSpecifiedBenchmarks(&times);
    benchmark::Shutdown();
    bench::printRatio(times, "muparser / evaluator, per text", "BM_Muparser", "BM_Evaluator", bench::atLeast(2));
    bench::printRatio(times, "evaluator / floor, per text", "BM_Evaluator", "BM_Floor", bench::atMost(3));
    return differ == 0 ? 0 : 1;
}
