// Dr. Motion Blender and Dr. Chan Blender: the motion of two objects, or two channels, blended
// by a constant amount or by a control object (BLEND, or TBLEND when truncated).
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

constexpr const char *kConstantQuestion = "Would you like a constant blend percentage (0 = 0%, 1.0 = 100%)";
constexpr const char *kControlQuestion = "Or, Would you like a blend control object?";
constexpr double kHalfway = 0.5;  // the constant's starting value: halfway between the two

const Sheet kMotionBlender = {
    "Ask the Professor - 'Please help me blend the motion of two objects'",
    {
        {Ask::Item, "Object 1", "Pick Object 1", 0, {}, 40},
        {Ask::Item, "Object 2", "Pick Object 2", 0, {}, 40},
        {Ask::Channels, ""},
        {Ask::Float, kConstantQuestion, nullptr, kHalfway},
        {Ask::Item, kControlQuestion, "Pick Control Object", 0, {}, 40},
        {Ask::Toggle, "Truncated Blend"},
    }};
enum { kObject1, kObject2, kChannels, kMotionConstant, kMotionControl, kMotionTruncated };

const Sheet kChanBlender = {
    "Ask the Professor - 'Please help me blend between two channels'",
    {
        {Ask::Toggle, "Truncated Blend"},
        {Ask::Channel, "Channel 1", "Pick Channel 1", 0, {}, 40},
        {Ask::Channel, "Channel 2", "Pick Channel 2", 0, {}, 40},
        {Ask::Float, kConstantQuestion, nullptr, kHalfway},
        {Ask::Item, kControlQuestion, "Pick Control Object", 0, {}, 40},
    }};
enum { kChanTruncated, kChannel1, kChannel2, kChanConstant, kChanControl };

const char *blendFunction(const Answer &truncated) { return truncated.on() ? "TBLEND" : "BLEND"; }

// Both ends are needed; a constant of 0 is allowed, with a word that it only copies the first.
bool checked(Session &s, const Answer &first, const Answer &second, const Answer &constant, const Answer &control) {
    if (first.empty() || second.empty()) {
        s.tell("Umm...", {"You need to define two objects to blend between"});
        return false;
    }
    if (control.empty() && constant.number == 0)
        s.tell("Warning", {"A constant blend amount of 0 will just copy the motion of object 1"});
    return true;
}

// The control object's channel as a blend amount from 0 to 1: rotations by whole turns in the
// instance's units, scales by their growth beyond 1.
std::string controlPiece(int channel, const std::string &control, bool degrees) {
    const char *letter = kChannelLetters[channel];
    if (isRotation(channel)) return format(degrees ? "%s(%s,t)/360" : "%s(%s,t)/(2*_pi)", letter, control.c_str());
    if (channel >= 6) return format("%s(%s,t)-1", letter, control.c_str());
    return format("%s(%s,t)", letter, control.c_str());
}

}  // namespace

void motionBlender(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kMotionBlender, a)) return;
    if (!checked(s, a[kObject1], a[kObject2], a[kMotionConstant], a[kMotionControl])) return;
    const char *function = blendFunction(a[kMotionTruncated]);
    const char *o1 = a[kObject1].text.c_str(), *o2 = a[kObject2].text.c_str();
    const bool controlled = !a[kMotionControl].empty();
    for (int k = 0; k < kChannelCount; ++k) {
        if (!a[kChannels].has(k)) continue;
        const char *letter = kChannelLetters[k];
        s.write(s.channelField(k),
                controlled ? format("%s(%s(%s,t),0,%s(%s,t),1,%s)", function, letter, o1, letter, o2,
                                    controlPiece(k, a[kMotionControl].text, s.degrees()).c_str())
                           : format("%s(%s(%s,t),0,%s(%s,t),1,%f)", function, letter, o1, letter, o2,
                                    a[kMotionConstant].number));
    }
}

void chanBlender(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kChanBlender, a)) return;
    if (!checked(s, a[kChannel1], a[kChannel2], a[kChanConstant], a[kChanControl])) return;
    const char *function = blendFunction(a[kChanTruncated]);
    const char *c1 = a[kChannel1].text.c_str(), *c2 = a[kChannel2].text.c_str();
    s.write(s.target().field, a[kChanControl].empty()
                                  ? format("%s(%s,0,%s,1,%f)", function, c1, c2, a[kChanConstant].number)
                                  : format("%s(%s,0,%s,1,X(%s,t))", function, c1, c2, a[kChanControl].text.c_str()));
}

}  // namespace vantrix::professors
