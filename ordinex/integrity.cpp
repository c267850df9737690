/*
 * Checks a loaded scene for signs that its text was cut off, and raw text for bytes that do not
 * belong in a scene. truncationProblem walks the lines once, keeping a stack of open blocks and
 * the open plug-in, and at each declared count looks ahead with channelsAfter or keysAfter. What
 * is still open after the walk, or a last line that breaks off, is reported next. The first
 * problem found is returned as a message with its line number.
 */
#include "ordinex/integrity.h"

#include <vector>

#include "ordinex/numbers.h"

namespace ordinex {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The result is a view into the line, so it is valid just as long as the scene's text is. A blank
// line gives an empty word.
std::string_view firstWord(std::string_view line) {
    line = trimmed(line);
    const size_t end = line.find_first_of(" \t");
    return end == std::string_view::npos ? line : line.substr(0, end);
}

std::string lineName(size_t index) { return "line " + std::to_string(index + 1); }

// An item's own lines begin here; its channels come before the next one.
bool startsItem(std::string_view line) {
    return isObjectLine(line) || startsWith(line, "AddBone") || startsWith(line, "AddLight") ||
           startsWith(line, "AddCamera") || startsWith(line, "AmbientColor");
}

// "Channel n" lines after a "NumChannels" line, up to the next item.
size_t channelsAfter(const Scene &scene, size_t at) {
    size_t count = 0;
    for (size_t i = at + 1; i < scene.lines.size() && !startsItem(scene.lines[i]); ++i) {
        // Lines of another kind are passed over, so text inside them that looks like a channel is
        // not counted.
        if (scene.kindOf(i) != LineKind::Scene) continue;
        if (startsWith(scene.lines[i], "NumChannels")) break;
        if (startsWith(scene.lines[i], "Channel ")) ++count;
    }
    return count;
}

// "Key" lines of the envelope whose "{ Envelope" line is at `at`, up to its closing line.
size_t keysAfter(const Scene &scene, size_t at) {
    size_t count = 0;
    // Starts two lines down because the line after "{ Envelope" holds the declared count. A new
    // "{" also ends the search, so the keys of a later block are not credited to this envelope.
    for (size_t i = at + 2; i < scene.lines.size(); ++i) {
        const std::string_view line = trimmed(scene.lines[i]);
        if (line == "}" || startsWith(line, "Behaviors") || startsWith(line, "{")) break;
        if (startsWith(line, "Key ")) ++count;
    }
    return count;
}

// Text from the byte 0x1A on is left out, as in looksBinary, so a file ending in a line break and
// that byte still counts as ended. Empty text counts as ended too.
bool endsInLineEnd(std::string_view text) {
    const size_t stop = text.find('\x1a');
    if (stop != std::string_view::npos) text = text.substr(0, stop);
    return text.empty() || text.back() == '\r' || text.back() == '\n';
}

}  // namespace

bool looksBinary(std::string_view text) {
    const size_t stop = text.find('\x1a');
    if (stop != std::string_view::npos) text = text.substr(0, stop);
    for (char c : text) {
        // Without the cast, bytes from 0x80 on would be negative where char is signed and would
        // count as control bytes, turning accented names into binary data.
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b < 0x20 && b != '\r' && b != '\n' && b != '\t' && b != '\f') || b == 0x7F) return true;
    }
    return false;
}

// Counts are reported only when fewer entries are held than declared; a surplus, or a declared
// count of zero or less, passes. An envelope that declares 3 keys and has 2 before its "}" is a
// problem at the line of its "{ Envelope".
std::string truncationProblem(const Scene &scene) {
    const std::vector<std::string_view> &lines = scene.lines;
    std::vector<size_t> openBlocks;  // "{" lines not closed yet
    size_t openPlugin = 0;
    bool inPlugin = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        // While a plug-in is open, another "Plugin " line does not move openPlugin, so the message
        // names the line where the block began.
        if (!inPlugin && startsWith(line, "Plugin ")) {
            inPlugin = true;
            openPlugin = i;
        } else if (line == "EndPlugin") {
            inPlugin = false;
        }
        // A block opened and closed on one line is not pushed, since no "}" line will come to take
        // it off the stack.
        if (startsWith(line, "{") && !(line.size() > 1 && line.back() == '}')) {
            openBlocks.push_back(i);
            if (line == "{ Envelope" && i + 1 < lines.size()) {
                const long declared = leadingDecimal(lines[i + 1]);
                const size_t held = keysAfter(scene, i);
                if (declared > 0 && held < static_cast<size_t>(declared))
                    return lineName(i) + ": the envelope declares " + std::to_string(declared) + " keys and holds " +
                           std::to_string(held);
            }
        } else if (line == "}" && !openBlocks.empty()) {
            openBlocks.pop_back();
        }
        if (scene.itemIdForm && scene.kindOf(i) == LineKind::Scene && startsWith(lines[i], "NumChannels")) {
            // The 11 skips the letters of "NumChannels", leaving the number after it.
            const long declared = leadingDecimal(lines[i].substr(11));
            const size_t held = channelsAfter(scene, i);
            if (declared > 0 && held < static_cast<size_t>(declared))
                return lineName(i) + ": the item declares " + std::to_string(declared) + " channels and holds " +
                       std::to_string(held);
        }
    }
    // The last entry is the innermost open block, the one nearest to where the text stops.
    if (!openBlocks.empty())
        return lineName(openBlocks.back()) + ": the block \"" + std::string(trimmed(lines[openBlocks.back()])) +
               "\" is not closed";
    if (inPlugin) return lineName(openPlugin) + ": the plug-in block has no \"EndPlugin\" line";
    if (!lines.empty() && !endsInLineEnd(*scene.text)) {
        const std::string_view last = trimmed(lines.back());
        const std::string_view word = firstWord(last);
        // Without a line end the last line is accepted by how it begins: a keyword, a closing
        // line, or a digit or minus sign for a line of values. "AddLig" is none of these and is
        // reported as cut.
        const bool known = isSceneKeyword(word) || last == "}" || word == "EndPlugin" ||
                           (!word.empty() && (word[0] == '-' || (word[0] >= '0' && word[0] <= '9')));
        // A known keyword that ends in a blank lost the values after it.
        const bool cutAfterBlank = !lines.back().empty() && lines.back().back() == ' ';
        if (!known || cutAfterBlank)
            return lineName(lines.size() - 1) + ": the file ends inside the line \"" + std::string(last) + "\"";
    }
    // The host writes the scene's own settings and its lights after the objects.
    if (!scene.objects.empty() && scene.objectsEnd >= lines.size())
        return lineName(lines.size() - 1) + ": the scene ends among its objects, before its light section (\"AmbientColor\")";
    return "";
}

}  // namespace ordinex
