// The envelope block of the scene format, read line by line and written back:
//   { Envelope
//     <nkeys>
//     Key <value> <time> <shape> <p1> .. <p6>
//     Behaviors <pre> <post>
//   }
// The "Animation Envelopes" service saves and loads envelopes in the same text.
#pragma once

#include "lwsim/model/envelope.h"

#include <string>
#include <string_view>
#include <vector>

namespace lwsim::lws {

bool isEnvelopeOpen(std::string_view line);   // "{ Envelope"
bool isBlockClose(std::string_view line);     // "}"

struct EnvelopeBody {
    std::vector<Key> keys;
    int pre = BEH_CONSTANT, post = BEH_CONSTANT;
    std::vector<std::string> kept;  // lines inside the block that are not modeled
};

// Fed the lines after "{ Envelope", up to and including the closing "}".
class EnvelopeParser {
public:
    enum class Status { More, Done, Error };
    Status feed(std::string_view line);
    void reset();  // for the next block, keeping the storage
    const std::string &error() const { return error_; }
    EnvelopeBody &body() { return body_; }
    void applyTo(Envelope &env);  // keys, behaviours and kept lines (the keys are copied)

private:
    EnvelopeBody body_;
    long long expected_ = -1;
    std::string error_;
};

// Appends the block, each line ended by eol; `inner` lines go before the closing brace. The
// closing brace has no line end; without `close` it is left out (lines of the block follow).
void appendEnvelope(std::string &out, const Envelope &env, std::string_view eol,
                    const std::vector<std::string> *inner = nullptr, bool close = true);
std::vector<std::string> envelopeLines(const Envelope &env);

}  // namespace lwsim::lws
