// Runs a program: an accumulator and a stack of waiting left operands.
#include "equation/program.h"

#include <cmath>
#include <cstring>

namespace equation::detail {

std::string_view untilNul(std::string_view text) noexcept {
    // An empty view may hold a null pointer, which memchr must not be given even for zero bytes.
    if (text.empty()) return text;
    if (const void *nul = std::memchr(text.data(), '\0', text.size()))
        return text.substr(0, static_cast<std::size_t>(static_cast<const char *>(nul) - text.data()));
    return text;
}

// For "2*x+y^2" with x = 3 and y = 4 the accumulator goes 2, 6, then 6 is stacked while y loads 4,
// the power gives 16, and AddStack pops 6 to give 22.
double runProgram(const Program &program, double x, double y, double z, double t) noexcept {
    // TooLong gives the same 0.0 as malformed text, so a caller has to look at the form before
    // trusting the result.
    if (program.form != Program::Form::Ops || program.count == 0) return 0.0;
    const double variables[4] = {x, y, z, t};
    // A well-formed program never stacks more values than it has operations.
    double stack[kMaxProgramOps];
    std::size_t top = 0;  // number of stacked values
    double acc = 0.0;
    const Op *op = program.ops;
    const Op *const end = op + program.count;
    for (; op != end; ++op) {
        switch (op->code) {
        case OpCode::LoadNumber: acc = op->number; break;
        // The mask keeps the index inside the four variables whatever the byte holds.
        case OpCode::LoadVariable: acc = variables[op->variable & 3]; break;
        // The accumulator is stacked before it is overwritten; it is the left operand of a later
        // operation.
        case OpCode::PushNumber: stack[top++] = acc; acc = op->number; break;
        case OpCode::PushVariable: stack[top++] = acc; acc = variables[op->variable & 3]; break;
        case OpCode::Negate: acc = -acc; break;
        case OpCode::Call1: {
            const double args[2] = {acc, 0.0};
            acc = op->function(args);
            break;
        }
        case OpCode::Call2: {
            // The first argument was computed earlier and waits on the stack, so it is popped into
            // slot 0 and the accumulator goes second.
            const double args[2] = {stack[--top], acc};
            acc = op->function(args);
            break;
        }
        // The helpers replace plain operators here so that the sign of a NaN matches what reading
        // the text gives.
        case OpCode::AddNumber: acc = add(acc, op->number); break;
        case OpCode::AddVariable: acc = add(acc, variables[op->variable & 3]); break;
        case OpCode::AddStack: --top; acc = add(stack[top], acc); break;
        case OpCode::SubtractNumber: acc = subtract(acc, op->number); break;
        case OpCode::SubtractVariable: acc = subtract(acc, variables[op->variable & 3]); break;
        // Order matters: "1-2*3" stacks 1, computes 6 and must give 1 - 6 = -5.
        case OpCode::SubtractStack: --top; acc = subtract(stack[top], acc); break;
        case OpCode::MultiplyNumber: acc = multiply(acc, op->number); break;
        case OpCode::MultiplyVariable: acc = multiply(acc, variables[op->variable & 3]); break;
        case OpCode::MultiplyStack: --top; acc = multiply(stack[top], acc); break;
        case OpCode::DivideNumber: acc = divide(acc, op->number); break;
        case OpCode::DivideVariable: acc = divide(acc, variables[op->variable & 3]); break;
        case OpCode::DivideStack: --top; acc = divide(stack[top], acc); break;
        // Powers call std::pow directly, just as the reading evaluator does, with no NaN rule of
        // their own.
        case OpCode::PowerNumber: acc = std::pow(acc, op->number); break;
        case OpCode::PowerVariable: acc = std::pow(acc, variables[op->variable & 3]); break;
        case OpCode::PowerStack: {
            const double base = stack[--top];
            acc = std::pow(base, acc);
            break;
        }
        }
    }
    return acc;
}

}  // namespace equation::detail
