/*
 * Checks the mapping from error codes to texts and activation statuses, and the one-line form of a
 * failed assertion, by calling the functions directly without any host.
 */
#include "bonewright/messages.h"

#include "lwhost/module.h"

#include <gtest/gtest.h>

#include <string>

using namespace bonewright;

TEST(MessageTable, TextsAndStatuses) {
    struct Row {
        int code;
        const char *text;
        int status;
    };
    // Codes 7 and -1 lie just outside the known ones on either side and must fall back to the
    // unknown text with a local error status, not index past a table.
    const Row rows[] = {
        {kEverythingOk, "Everything OK", AFUNC_OK},     {kAssertionFailed, "Assertion Failed", AFUNC_BADLOCAL},
        {kOutOfMemory, "Out of Memory", AFUNC_BADLOCAL}, {kBadGlobal, "Bad Global", AFUNC_BADGLOBAL},
        {kBadLocal, "Bad Local", AFUNC_BADLOCAL},        {kBadVersion, "Bad Version", AFUNC_BADVERSION},
        {kOutOfRange, "Out Of Range", AFUNC_BADLOCAL},   {7, "Unknown Error", AFUNC_BADLOCAL},
        {-1, "Unknown Error", AFUNC_BADLOCAL},
    };
    for (const Row &r : rows) {
        EXPECT_STREQ(errorText(r.code), r.text) << r.code;
        EXPECT_EQ(activationStatus(r.code), r.status) << r.code;
    }
}

TEST(MessageTable, AssertionFormat) {
    EXPECT_EQ(formatAssertion("x != 0", "rig.cpp", 42), "x != 0 File: rig.cpp Line: 42");
    EXPECT_EQ(formatAssertion(nullptr, nullptr, 7), "Unknown Condition File: Unknown File Line: 7");
    // Both strings are 300 characters long, and each is cut to its first 100 on its own, so the
    // line number at the end survives.
    const std::string longText(300, 'c');
    EXPECT_EQ(formatAssertion(longText.c_str(), longText.c_str(), 1),
              std::string(100, 'c') + " File: " + std::string(100, 'c') + " Line: 1");
}
