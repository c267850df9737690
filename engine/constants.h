// Numbers and names shared by the whole engine.
#ifndef VANTRIX_ENGINE_CONSTANTS_H
#define VANTRIX_ENGINE_CONSTANTS_H

#include <cstddef>

#include "engine/text.h"

namespace vantrix {

// "No value" for limits, cached times and cached values.
inline constexpr double UNSET = -10000000.0;

// Channels X, Y, Z, H, P, B, XS, YS, ZS are 0..8 everywhere; variables A..R follow as slot
// contexts 9..26; the special text compiles under context 100.
inline constexpr int kChannelCount = 9;
inline constexpr int kVariableCount = 18;
inline constexpr int kLimitCount = 18;
inline constexpr int kCommentCount = 6;
inline constexpr int kProfScriptLines = 10;
inline constexpr int kFirstVariableContext = 9;
inline constexpr int kLastVariableContext = 26;
inline constexpr int kSpecialContext = 100;
enum ChannelIndex { CH_X = 0, CH_Y, CH_Z, CH_H, CH_P, CH_B, CH_XS, CH_YS, CH_ZS };

// Text capacities in characters (the buffers hold one byte more).
inline constexpr std::size_t kExprTextCapacity = 602;
inline constexpr std::size_t kSpecialTextCapacity = 1023;
inline constexpr std::size_t kArgTextCapacity = 191;
inline constexpr std::size_t kScriptLineCapacity = 383;
using ExprText = HeldText<kExprTextCapacity>;
using SpecialText = HeldText<kSpecialTextCapacity>;
using ArgText = FixedText<kArgTextCapacity>;
// A work copy of an expression text, held in place (on the stack) rather than allocated.
using ExprWorkText = WorkText<kExprTextCapacity>;
using ScriptLine = FixedText<kScriptLineCapacity>;

// Call slots per instance. A placeholder names its slot with three digits, so only slots
// 0..999 can be reached: a larger capacity asked for by the options is held at 1000.
inline constexpr int kDefaultSlotCapacity = 128;
inline constexpr int kMaxSlotCapacity = 1000;
inline constexpr int kMaxCallArgs = 5;

// Degree conversion factors, in the order the host's values are converted.
inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr double kInverse360 = 0.002777777777777778;
inline constexpr double kInverseTwoPi = 0.15915494309189535;

inline constexpr const char *kChannelNames[kChannelCount] = {"X", "Y", "Z", "H", "P", "B", "XS", "YS", "ZS"};
inline constexpr const char *kVariableNames[kVariableCount] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                                "J", "K", "L", "M", "N", "O", "P", "Q", "R"};

inline constexpr bool isRotationChannel(int channel) { return channel >= CH_H && channel <= CH_B; }
inline constexpr bool isVariableContext(int context) {
    return context >= kFirstVariableContext && context <= kLastVariableContext;
}

}  // namespace vantrix

#endif
