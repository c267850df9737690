/*
 * Reads and writes the text form of an envelope: an opening line, the key count, the keys, the
 * behaviors, other lines and a "}". EnvelopeParser takes the lines after the opening one through
 * feed until it returns Done or Error, gathering them in body_; applyTo then hands the result to
 * an Envelope. reset must come before the parser is used for another envelope. appendEnvelope
 * writes the same layout, and envelopeLines splits that text into lines.
 */
#include "lwsim/formats/lws/envelope_text.h"

#include "lwsim/formats/lws/lws_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace lwsim::lws {

namespace {
constexpr long long kMaxKeys = 10'000'000;  // a count beyond this is a damaged file
}

bool isEnvelopeOpen(std::string_view line) {
    std::string_view rest;
    // The rest must match exactly, so an opening line with more words after the name is refused.
    return firstWord(line, &rest) == "{" && rest == "Envelope";
}

bool isBlockClose(std::string_view line) { return trim(line) == "}"; }

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// "Key <value> <time> <shape> <p1> .. <p6>" after the word: one pass over the text.
bool parseKey(std::string_view rest, Key &k) {
    double v[9];
    int n = 0;
    const char *p = rest.data(), *e = rest.data() + rest.size();
    while (true) {
        while (p < e && isBlank(*p)) ++p;
        if (p == e) break;
        if (n == 9) return false;
        // std::from_chars takes no leading plus sign, so it is skipped here.
        if (*p == '+') ++p;
        // A lone digit (the shape, and most parameters, which are 0) needs no conversion.
        if (p < e && static_cast<unsigned char>(*p - '0') < 10 && (p + 1 == e || isBlank(p[1]))) {
            v[n++] = double(*p - '0');
            ++p;
            continue;
        }
        auto [q, ec] = std::from_chars(p, e, v[n]);
        // The number must reach to a blank or the end, so "1.5x" fails. from_chars does accept
        // "inf" and "nan", hence the test for finite values.
        if (ec != std::errc() || q == p || (q < e && !isBlank(*q)) || !std::isfinite(v[n])) return false;
        p = q;
        ++n;
    }
    // Value, time and shape are required. The range is tested before the cast to int, which would
    // be undefined for a huge double; the last test refuses fractions. k is written only after
    // this, so a failed line leaves it untouched.
    if (n < 3 || v[2] < double(SHAPE_TCB) || v[2] > double(SHAPE_BEZ2) || v[2] != double(int(v[2]))) return false;
    k.value = v[0];
    k.time = v[1];
    k.shape = int(v[2]);
    // Parameters may be left out: with 5 words only p[0] and p[1] are set, and the others keep
    // what the Key had.
    for (int i = 3; i < n; ++i) k.p[size_t(i - 3)] = v[i];
    return true;
}

}  // namespace

EnvelopeParser::Status EnvelopeParser::feed(std::string_view line) {
    std::string_view rest;
    const std::string_view word = firstWord(line, &rest);
    if (word == "}" && rest.empty()) {
        if (expected_ < 0) {
            error_ = "envelope without a key count";
            return Status::Error;
        }
        // Too few keys can only be noticed here, at the close; too many are refused as soon as the
        // extra key arrives.
        if (static_cast<long long>(body_.keys.size()) != expected_) {
            error_ = "envelope announces " + std::to_string(expected_) + " keys but holds " +
                     std::to_string(body_.keys.size());
            return Status::Error;
        }
        return Status::Done;
    }
    if (word.empty()) return Status::More;
    // A negative expected_ means that the count hasn't been read, so the first line that isn't
    // blank must be the count and nothing else.
    if (expected_ < 0) {
        if (!parseInt(word, expected_) || !rest.empty() || expected_ < 0 || expected_ > kMaxKeys) {
            error_ = "expected the envelope's key count, found \"" + std::string(trim(line)) + "\"";
            return Status::Error;
        }
        // The reserve is capped because the count is only a claim so far: 10,000,000 announced
        // keys set aside room for 1024, and the list grows as keys arrive.
        body_.keys.reserve(size_t(std::min<long long>(expected_, 1024)));
        return Status::More;
    }
    if (word == "Key") {
        Key k;
        if (!parseKey(rest, k)) {
            error_ = "malformed key \"" + std::string(trim(line)) + "\"";
            return Status::Error;
        }
        if (static_cast<long long>(body_.keys.size()) >= expected_) {
            error_ = "more keys than the envelope's count of " + std::to_string(expected_);
            return Status::Error;
        }
        body_.keys.push_back(k);
        return Status::More;
    }
    if (word == "Behaviors") {
        std::string_view w[3];
        long long pre = 0, post = 0;
        if (splitWords(rest, w, 2) != 2 || !parseInt(w[0], pre) || !parseInt(w[1], post) || pre < BEH_RESET ||
            pre > BEH_LINEAR || post < BEH_RESET || post > BEH_LINEAR) {
            error_ = "malformed behaviours \"" + std::string(trim(line)) + "\"";
            return Status::Error;
        }
        // Stored only after both numbers passed, so a malformed line never changes just one of
        // them. If the line occurs twice, the later one wins.
        body_.pre = int(pre);
        body_.post = int(post);
        return Status::More;
    }
    // Unknown lines are kept untrimmed, so appendEnvelope can write them back unchanged, after the
    // behaviors.
    body_.kept.emplace_back(line);
    return Status::More;
}

void EnvelopeParser::reset() {
    body_.keys.clear();
    body_.kept.clear();
    body_.pre = body_.post = BEH_CONSTANT;
    expected_ = -1;
    error_.clear();
}

void EnvelopeParser::applyTo(Envelope &env) {
    env.copyKeys(body_.keys.data(), body_.keys.size());
    env.setBehaviors(body_.pre, body_.post);
    // Moves the kept lines out of the parser, so a second call would not pass them on again.
    env.setKeptLines(std::move(body_.kept));
}

void appendEnvelope(std::string &out, const Envelope &env, std::string_view eol,
                    const std::vector<std::string> *inner, bool close) {
    out += "{ Envelope";
    out += eol;
    out += "  ";
    // The count comes from the same list as the Key lines below, which is what feed checks at the
    // close.
    appendInt(out, static_cast<long long>(env.keys().size()));
    out += eol;
    for (const Key &k : env.keys()) {
        out += "  Key ";
        appendNumber(out, k.value);
        out += ' ';
        appendNumber(out, k.time);
        out += ' ';
        appendInt(out, k.shape);
        for (double p : k.p) {
            out += ' ';
            appendNumber(out, p);
        }
        out += eol;
    }
    out += "  Behaviors ";
    appendInt(out, env.preBehavior());
    out += ' ';
    appendInt(out, env.postBehavior());
    out += eol;
    for (const auto &line : env.keptLines()) {
        out += line;
        out += eol;
    }
    if (inner)
        for (const auto &line : *inner) {
            out += line;
            out += eol;
        }
    // No line end follows the "}", so the caller adds its own. With close false the block stays
    // open for the caller to finish.
    if (close) out += '}';
}

std::vector<std::string> envelopeLines(const Envelope &env) {
    std::string text;
    appendEnvelope(text, env, "\n");
    std::vector<std::string> lines;
    size_t start = 0;
    // Text ending in "}" gives that as the last line: start becomes size + 1 and the loop stops. A
    // line end at the very end would give one more, empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        lines.emplace_back(text, start, nl - start);
        start = nl + 1;
    }
    return lines;
}

}  // namespace lwsim::lws
