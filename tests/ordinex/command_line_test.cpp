// The Windows command line of the editor: every argument must come back whole and unchanged
// through the C runtime's splitting rules, which the reference parser below follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordinex/command_line.h"

namespace {

// The splitting of a command line by the Microsoft C runtime (arguments after the first):
// 2n backslashes before a quote give n and the quote toggles quoting; 2n+1 give n and a
// literal quote; backslashes elsewhere are literal; outside quotes, spaces and tabs part
// arguments; inside quotes, "" is a literal quote.
std::vector<std::string> splitLikeTheRuntime(const std::string &line) {
    std::vector<std::string> args;
    size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) return args;
        std::string arg;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            size_t backslashes = 0;
            while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
            if (i < line.size() && line[i] == '"') {
                arg.append(backslashes / 2, '\\');
                if (backslashes % 2) {
                    arg += '"';
                } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg.append(backslashes, '\\');
                if (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) arg += line[i++];
            }
        }
        args.push_back(arg);
    }
}

TEST(CommandLine, EveryArgumentComesBackWhole) {
    const std::vector<std::string> cases = {
        "ordx.lst",
        "",
        "with space",
        "C:\\Program Files\\Editor\\edit.exe",
        "C:\\folder with space\\",
        "ends in two\\\\",
        "a \"quoted\" word",
        "\\\"",
        "\\\\\"\\\\",
        "tab\there",
        "& | < > ^ % ! ( )",
        "\"",
        "\"\"",
        "trailing backslash\\",
    };
    for (const std::string &argument : cases) {
        std::string line;
        ordinex::appendQuotedArgument(line, "C:\\Tools\\editor.exe");
        line += ' ';
        ordinex::appendQuotedArgument(line, argument);
        const std::vector<std::string> args = splitLikeTheRuntime(line);
        ASSERT_EQ(args.size(), 2u) << line;
        EXPECT_EQ(args[0], "C:\\Tools\\editor.exe") << line;
        EXPECT_EQ(args[1], argument) << line;
    }
}

TEST(CommandLine, PlainArgumentsAreOnlyQuoted) {
    std::string line;
    ordinex::appendQuotedArgument(line, "C:\\dir\\file.lst");
    EXPECT_EQ(line, "\"C:\\dir\\file.lst\"");
    line.clear();
    ordinex::appendQuotedArgument(line, "C:\\dir\\");
    EXPECT_EQ(line, "\"C:\\dir\\\\\"");
}

}  // namespace
