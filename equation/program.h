// A text parsed once into a small program and run again for new x, y, z and t.
//
// The program works on an accumulator (the value of the operand just computed) and a stack of
// the left operands still waiting for their right one. A binary operation whose right operand
// is a number or a variable takes it from the operation itself. Every operation is the very
// one the reading evaluator performs, on the same operands in the same order, so both give the
// same double for every text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace equation::detail {

// The arithmetic of both. When both operands are NaN, IEEE leaves open which one the result
// carries, and for + and * the compiler may put either operand first; the sign of a NaN shows
// in the texts the engine prints ("nan" or "-nan"), so the choice is fixed here as the
// evaluator has always made it: the right operand's for + and *, the left one's for - and /.
inline double add(double a, double b) noexcept {
    const double r = a + b;
    return r != r && b != b ? b + b : r;  // b + b: b itself, quiet
}
inline double multiply(double a, double b) noexcept {
    const double r = a * b;
    return r != r && b != b ? b + b : r;
}
inline double subtract(double a, double b) noexcept {
    const double r = a - b;
    return r != r && a != a ? a + a : r;
}
inline double divide(double a, double b) noexcept {
    const double r = a / b;
    return r != r && a != a ? a + a : r;
}

enum class Operator : std::uint8_t { Add, Subtract, Multiply, Divide, Power };
inline constexpr int kOperatorCount = 5;

// Where an operation finds its value or its right operand.
enum class Operand : std::uint8_t {
    Number,    // Op::number
    Variable,  // Op::variable: 0 x, 1 y, 2 z, 3 t
    Stack,     // binary operations: the left operand is popped, the right is the accumulator
};

enum class OpCode : std::uint8_t {
    LoadNumber,       // accumulator = number (the first operation)
    LoadVariable,     // accumulator = variable
    PushNumber,       // push the accumulator, then accumulator = number
    PushVariable,
    Negate,           // accumulator = -accumulator
    Call1,            // accumulator = function(accumulator)
    Call2,            // accumulator = function(popped, accumulator)
    // accumulator = accumulator (op) number / variable, or popped (op) accumulator:
    AddNumber, AddVariable, AddStack,
    SubtractNumber, SubtractVariable, SubtractStack,
    MultiplyNumber, MultiplyVariable, MultiplyStack,
    DivideNumber, DivideVariable, DivideStack,
    PowerNumber, PowerVariable, PowerStack,
};

constexpr OpCode binaryCode(Operator op, Operand from) noexcept {
    return static_cast<OpCode>(static_cast<int>(OpCode::AddNumber) + 3 * static_cast<int>(op) +
                               static_cast<int>(from));
}

struct Op {
    OpCode code = OpCode::LoadNumber;
    std::uint8_t variable = 0;
    union {
        double number = 0.0;
        double (*function)(const double *arg);
    };
};

// Every operation reads at least one character of the text, so a text of n characters never
// needs more than n operations nor more than n stacked values; longer programs are not kept.
inline constexpr std::size_t kMaxProgramOps = 48;

struct Program {
    enum class Form : std::uint8_t {
        Ops,       // run the operations
        Zero,      // malformed text: 0.0
        TooLong,   // more operations than a program holds: read the text each time
    };
    Form form = Form::Zero;
    std::uint8_t count = 0;
    std::uint8_t variables = 0;  // bit k: the program reads variable k (0 x, 1 y, 2 z, 3 t)
    Op ops[kMaxProgramOps];
};

// The text up to its first NUL: a NUL ends a text, as it does for the host's C strings.
std::string_view untilNul(std::string_view text) noexcept;

// Parses the text (a NUL has already ended it) into `out`.
void compileProgram(std::string_view text, Program &out) noexcept;

// The program's value; a TooLong program gives 0.0 (its text must be read instead).
double runProgram(const Program &program, double x, double y, double z, double t) noexcept;

// The value computed while reading the text, as evaluate gives it, with nothing kept.
double evaluateText(std::string_view text, double x, double y, double z, double t) noexcept;

}  // namespace equation::detail
