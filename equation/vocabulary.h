// The names the evaluator knows: its function vocabulary and its named constants, as sorted
// tables searched by (lower-case) name.
#pragma once

#include <span>
#include <string_view>

namespace equation::detail {

inline constexpr int kMaxArity = 2;

struct Function {
    std::string_view name;  // lower case
    int arity;
    double (*call)(const double *arg);
};

struct Constant {
    std::string_view name;  // lower case, beginning with '_' (or one of the words inf, nan)
    double value;
};

std::span<const Function> functionTable() noexcept;
std::span<const Constant> constantTable() noexcept;

// Null when the name is not in the table.
const Function *findFunction(std::string_view lowerName) noexcept;
const Constant *findConstant(std::string_view lowerName) noexcept;

}  // namespace equation::detail
