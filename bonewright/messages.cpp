/*
 * Looks an error code up in one table for its text and its activation status, and formats and
 * shows failed assertions. The texts are string literals, so the returned pointers stay valid
 * after the call.
 */
#include "bonewright/messages.h"

#include "lwhost/module.h"

#include <cstdio>

namespace bonewright {

namespace {

struct MessageRow {
    int code;
    const char *text;
    int status;  // activation status the code maps to
};

// Codes without a status of their own, such as out of memory, map to AFUNC_BADLOCAL, as
// activationStatus also does for an unlisted code.
constexpr MessageRow kMessages[] = {
    {kEverythingOk, "Everything OK", AFUNC_OK},
    {kAssertionFailed, "Assertion Failed", AFUNC_BADLOCAL},
    {kOutOfMemory, "Out of Memory", AFUNC_BADLOCAL},
    {kBadGlobal, "Bad Global", AFUNC_BADGLOBAL},
    {kBadLocal, "Bad Local", AFUNC_BADLOCAL},
    {kBadVersion, "Bad Version", AFUNC_BADVERSION},
    {kOutOfRange, "Out Of Range", AFUNC_BADLOCAL},
};

const MessageRow *findRow(int code) {
    for (const MessageRow &row : kMessages)
        if (row.code == code) return &row;
    return nullptr;
}

}  // namespace

const char *errorText(int code) {
    const MessageRow *row = findRow(code);
    return row ? row->text : "Unknown Error";
}

int activationStatus(int code) {
    const MessageRow *row = findRow(code);
    return row ? row->status : AFUNC_BADLOCAL;
}

std::string formatAssertion(const char *condition, const char *file, int line) {
    char buf[320];  // 100 + 100 characters, the fixed words and an int
    // Each text is cut at 100 characters: 200, plus 14 for the words, 11 for the longest int and
    // the end byte, make 226, within the buffer.
    std::snprintf(buf, sizeof buf, "%.100s File: %.100s Line: %d", condition ? condition : "Unknown Condition",
                  file ? file : "Unknown File", line);
    return buf;
}

void reportAssertion(const LWMessageFuncs2 *msg, const char *condition, const char *file, int line) {
    if (!msg || !msg->error) return;
    const std::string text = formatAssertion(condition, file, line);
    msg->error(errorText(kAssertionFailed), text.c_str());
}

}  // namespace bonewright
