// The module's message table and the text of a failed internal assertion.
#pragma once

#include "lwhost/messages.h"

#include <string>

namespace bonewright {

// Codes of the message table; any other code reads "Unknown Error".
enum ErrorCode {
    kEverythingOk = 0,
    kAssertionFailed = 1,
    kOutOfMemory = 2,
    kBadGlobal = 3,
    kBadLocal = 4,
    kBadVersion = 5,
    kOutOfRange = 6
};

const char *errorText(int code);

// The host's activation status for a code (0 OK, 1 bad version, 2 bad global, 3 bad local).
int activationStatus(int code);

// "%.100s File: %.100s Line: %d", with "Unknown Condition" / "Unknown File" for a null text.
std::string formatAssertion(const char *condition, const char *file, int line);

// Shows a failed assertion as an error; does nothing without the message service.
void reportAssertion(const LWMessageFuncs2 *msg, const char *condition, const char *file, int line);

}  // namespace bonewright

// Checks a condition the host should guarantee; on failure reports it and yields false.
#define BW_CHECK(msg, cond) \
    ((cond) ? true : (::bonewright::reportAssertion((msg), #cond, __FILE__, __LINE__), false))
