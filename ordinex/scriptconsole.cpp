/*
 * Both kinds of wait go through readLine, which writes the screen to the transcript and then
 * consumes one script line, so keys and answers share one order.
 */
#include "ordinex/scriptconsole.h"

#include <string>

namespace ordinex {

void ScriptConsole::showScreen() {
    transcript_ << "=== screen ===\n" << screen_.text();
    transcript_.flush();
}

std::optional<std::string> ScriptConsole::readLine() {
    showScreen();
    std::string line;
    if (!std::getline(answers_, line)) return std::nullopt;
    // getline leaves the CR of a CR LF ending.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

Key ScriptConsole::readKey() {
    std::optional<std::string> line = readLine();
    if (!line) return Key{Key::NoMore, 0};
    return parseScriptKey(*line);
}

}  // namespace ordinex
