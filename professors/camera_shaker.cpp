// Dr. Camera Shaker: when a watched object crosses a threshold, the toggled channels jolt and
// settle over the length of the shaking, weakened by distance and strengthened by the impact.
#include <cmath>

#include "professors/event_watch.h"
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

constexpr int kJ = 9, kK = 10, kL = 11, kM = 12, kN = 13, kO = 14, kP = 15, kQ = 16, kR = 17;
constexpr double kSixDegrees = 6 * M_PI / 180;  // the jolt's amplitude in radians

constexpr const char *kPowerLabels[kChannelCount] = {"X Power", "Y Power", "Z Power", "H Power", "P Power",
                                                     "B Power", "XS Power", "YS Power", "ZS Power"};

// Each channel's toggle and power (1.0: the plain jolt), then the event and how the shake falls
// off. Defaults: one second of ten shakes a second; falloffs at their neutral factor 1.0.
Sheet shakeSheet() {
    Sheet sheet = {"Ask the Professor - 'Help me set up automated camera shake'", {}};
    for (int k = 0; k < kChannelCount; ++k) {
        sheet.questions.push_back({Ask::Toggle, kChannelToggleLabels[k]});
        sheet.questions.push_back({Ask::Float, kPowerLabels[k], nullptr, 1.0});
    }
    const Question rest[] = {
        {Ask::Item, "What object should shake the camera?", nullptr, 0, {}, 40},
        {Ask::Choice, "Look for Event:", nullptr, 0, watchEntries()},
        {Ask::Float, "Value"},
        {Ask::Item, "From What Object:", nullptr, 0, {}, 40},
        {Ask::Float, "Length of shaking:", nullptr, 1.0},
        {Ask::Float, "# Shakes per second:", nullptr, 10.0},
        {Ask::Check, "Would you like the shake to fall off with distance?"},
        {Ask::Float, "Distance when the shake is optimal", nullptr, 1.0},
        {Ask::Toggle, "Quadratic Falloff"},
        {Ask::Check, "Would you like the shake to fall off with impact velocity?"},
        {Ask::Float, "Velocity strength factor", nullptr, 1.0},
    };
    for (const Question &q : rest) sheet.questions.push_back(q);
    return sheet;
}
const Sheet kShake = shakeSheet();
constexpr int toggleOf(int channel) { return 2 * channel; }
constexpr int powerOf(int channel) { return 2 * channel + 1; }
enum {
    kObject = 2 * kChannelCount,
    kLookFor,
    kThreshold,
    kFromObject,
    kLength,
    kShakes,
    kDistanceFalloff,
    kOptimalDistance,
    kQuadratic,
    kVelocityFalloff,
    kVelocityFactor,
};

// X, H and XS take the cosine wave (R), the other channels the sine wave (P).
bool takesWaveTwo(int channel) { return channel % 3 == 0; }

}  // namespace

void cameraShaker(Session &s) {
    // J is written too: it is cleared with the others, under the same warning.
    if (!s.permitClearing('J')) return;
    std::vector<Answer> a;
    if (!s.ask(kShake, a)) return;
    const Watch &watch = watchOf(a[kLookFor].value);
    if (!watchIsComplete(s, watch, a[kObject], a[kFromObject])) return;
    const double length = a[kLength].number, shakes = a[kShakes].number, optimal = a[kOptimalDistance].number;
    if (!(length > 0)) {
        s.tell("Huh?", {"How can I have it decay with no decay length?"});
        return;
    }
    if (a[kDistanceFalloff].on() && !(optimal > 0)) return;  // no distance to be optimal at
    const char *o = a[kObject].text.c_str();

    const std::string value = watchedValue(watch, a[kObject].text, a[kFromObject].text);
    s.write(s.variableField(kJ), format("EVTIME(IF(%s%s%f)) //looking for the event to occur", value.c_str(),
                                        watch.comparison, a[kThreshold].number));
    s.write(s.variableField(kK), "t-#j-(2/#fps) //timestamp of the event");
    if (a[kVelocityFalloff].on()) {
        const std::string velocity = format("%s(%s,#k)", watch.velocity, o);
        s.write(s.variableField(kL), format("%f*IF(#j>0)*(-%s) //the velocity of the object at the timestamp",
                                            a[kVelocityFactor].number, velocity.c_str()));
    } else {
        s.write(s.variableField(kL), "1");
    }
    // The factor is 1 at the optimal distance: quadratic falloff takes its square.
    if (!a[kDistanceFalloff].on())
        s.write(s.variableField(kM), "1");
    else if (a[kQuadratic].on())
        s.write(s.variableField(kM), format("%f/(GAP(%s,#k,SELF,#k)*GAP(%s,#k,SELF,#k)) //the distance at the timestamp",
                                            optimal * optimal, o, o));
    else
        s.write(s.variableField(kM), format("%f/GAP(%s,#k,SELF,#k) //the distance at the timestamp", optimal, o));
    // N stops at the length, where both decaying waves have died out.
    s.write(s.variableField(kN),
            format("COND(#j<=%f, 0+#j, %f) //limits the time value to the chosen interval", length, length));
    // The two jolt waves, each fading out over the length.
    const auto wave = [&](const char *inDegrees, const char *inRadians) {
        return s.degrees() ? format(inDegrees, shakes) : format(inRadians, kSixDegrees, shakes);
    };
    s.write(s.variableField(kO), wave("-6*sin(6.2832*#n*%f)*#l*#m //jolt wave one (sin-based)",
                                      "-%f*sin(6.2832*#n*%f)*#l*#m //jolt wave one (sin-based)"));
    s.write(s.variableField(kP), format("COND(#n<%f,#o*((%f-#n)/%f),0) //decaying jolt wave one", length, length, length));
    s.write(s.variableField(kQ), wave("-6*cos(6.2832*#n*%f)*#l*#m //jolt wave two (cos-based)",
                                      "-%f*cos(6.2832*#n*%f)*#l*#m //jolt wave two (cos-based)"));
    s.write(s.variableField(kR), format("COND(#n<%f,#q*((%f-#n)/%f),0) //decaying jolt wave one", length, length, length));
    for (int k = 0; k < kChannelCount; ++k)
        if (a[toggleOf(k)].on())
            s.write(s.channelField(k), format(takesWaveTwo(k) ? "#def+(IF(#n>0)*#r*%f)" : "#def+(IF(#n>0)*#p*%f)",
                                              a[powerOf(k)].number));
}

}  // namespace vantrix::professors
