// The console a run talks to: the screen, single keys, and (for scripts) whole answers.
#pragma once

#include <optional>
#include <string>

#include "ordinex/keys.h"
#include "ordinex/screen.h"

namespace ordinex {

class Console {
public:
    virtual ~Console() = default;

    Screen &screen() { return screen_; }

    // Makes the screen as drawn so far visible.
    virtual void present() = 0;
    // Shows the screen and waits for one key.
    virtual Key readKey() = 0;
    // True when a person answers at a terminal; false for a scripted run, whose prompts are
    // answered by whole lines.
    virtual bool interactive() const = 0;
    // The next answer line of a script; nullopt when the script has ended (or interactive).
    virtual std::optional<std::string> readLine() = 0;
    // True when a key has been typed and not read yet: a screen that is only drawn for the
    // next key may then wait (pasted text is taken at once).
    virtual bool keyPending() { return false; }
    // Around a child program that uses the terminal itself.
    virtual void releaseTerminal() {}
    virtual void reclaimTerminal() {}

protected:
    Screen screen_;
};

}  // namespace ordinex
