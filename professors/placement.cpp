// Where a result goes: in place of the field's text, or at its first "@" (appended without one).
#include "professors/professors.h"

namespace vantrix::professors {

// Composes a field's new text and writes it back: placeResult reads the control, placedText does
// the string work without touching the panel, and the field's capacity bounds what is written.
std::string placedText(std::string_view current, std::string_view result, Placement mode, std::size_t capacity) {
    std::string out;
    if (mode == Placement::Replace) {
        out = result;
    } else {
        current = current.substr(0, kInsertSearchCapacity);
        const std::size_t at = current.find('@');
        if (at == std::string_view::npos) {
            out.reserve(current.size() + result.size());
            out.append(current).append(result);
        } else {
            out.reserve(current.size() + result.size());
            // Only the first "@" is consumed: "2*@+@" with result "X(b,t)" becomes "2*X(b,t)+@".
            out.append(current.substr(0, at)).append(result).append(current.substr(at + 1));
        }
    }
    // The cut takes the end of the joined text, so an overlong insert first loses what followed
    // the "@".
    if (out.size() > capacity) out.resize(capacity);
    return out;
}

void placeResult(InstancePanel &p, FieldRef field, std::string_view text, Placement mode) {
    if (!field.control) return;
    // Replace mode skips the read, because placedText ignores the current text there.
    const std::string current =
        mode == Placement::Insert ? p.ui->text(field.control, static_cast<int>(kInsertSearchCapacity)) : std::string();
    p.ui->setText(field.control, placedText(current, text, mode, field.capacity));
}

}  // namespace vantrix::professors
