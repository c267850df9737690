// The professors of the special functions field: Dr. Target, Dr. MoveVec and Dr. Matcher.
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

const Sheet kTarget = {"Ask the Professor - 'How do I target one object at another?'",
                       {{Ask::Item, "Ok, what's the object that we want to target?", "Pick Target", 0, {}, 40}}};

const Sheet kMoveVec = {
    "Ask the Professor - 'How do I make an object move whichever direction it points?'",
    {
        {Ask::Float, "Would you like the object to move at a constant velocity?", nullptr, 1.0},
        {Ask::Item, "Or, would you like an object to control the velocity?", "Pick Controller", 0, {}, 40},
    }};
enum { kVelocity, kController };

const Sheet kMatcher = {"Ask the Professor - 'How do I match an unparented object to a parented one?'",
                        {{Ask::Item, "Ok, what's the object that we want to match?", "Pick Match Object", 0, {}, 40}}};

// One item in, FUNCTION(item,t) out.
void itemFunction(Session &s, const Sheet &sheet, const char *function) {
    std::vector<Answer> a;
    if (!s.ask(sheet, a) || a[0].empty()) return;
    s.write(s.target().field, std::string(function) + "(" + a[0].text + ",t)");
}

}  // namespace

void target(Session &s) { itemFunction(s, kTarget, "TARGET"); }

void matcher(Session &s) { itemFunction(s, kMatcher, "MATCH"); }

void moveVec(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kMoveVec, a)) return;
    // A controller's X drives the velocity; without one the constant does (none: nothing to move).
    if (!a[kController].empty())
        s.write(s.target().field, "MOVEVEC(X(" + a[kController].text + ",t),t)");
    else if (a[kVelocity].number != 0)
        s.write(s.target().field, "MOVEVEC(" + format("%f,t)", a[kVelocity].number));
}

}  // namespace vantrix::professors
