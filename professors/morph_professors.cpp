// The professors of the "MORPH:" field: Dr. Morph-o (a morph towards a target object, weighed
// by a controller or by an effector's distance) and Dr. Texture Displacement.
#include "lwhost/items.h"
#include "professors/roster.h"

namespace vantrix::professors {

namespace {

constexpr const char *kNope = "Nope";
constexpr const char *kNoDisplacement = "Unable to do texture displacement";
// This always sits in row 0 of the target popup, which is why morphText reads an answer of 0 as no
// target at all.
constexpr const char *kNoTarget = "(none)";
constexpr int kMaxListedObjects = 100000;  // a bound on the walk of the host's objects

// The morph target popup: no target first, then the scene's objects.
std::vector<std::string> targetRows(Session &s) {
    std::vector<std::string> rows = {kNoTarget};
    const InstancePanel &p = s.panel();
    // The instance's own host table comes first, with the shared state's as a fallback. If neither
    // gives the three calls needed, the popup holds only "(none)" and morphText turns the request
    // down.
    const LWItemInfo *info = p.inst->host.itemInfo ? p.inst->host.itemInfo : p.state->host.itemInfo;
    if (!info || !info->first || !info->next || !info->name) return rows;
    for (LWItemID item = info->first(LWI_OBJECT, nullptr); item && static_cast<int>(rows.size()) <= kMaxListedObjects;
         item = info->next(item)) {
        const char *name = info->name(item);
        // An object without a name is left out, because the morph text can refer to its target
        // only by name.
        if (name && *name) rows.emplace_back(name);
    }
    return rows;
}

// Fills the list box and also answers textureDisplacement's question whether there is anything to
// list. Both use the same filter, so textures without a name do not count as defined.
std::vector<std::string> textureRows(Session &s) {
    std::vector<std::string> rows;
    for (const SharedTexture &t : s.panel().state->textures)
        if (!t.name.empty()) rows.emplace_back(t.name.view());
    return rows;
}

// The sign is the combine operation written before the function: the entry's first character.
const std::vector<std::string> kSigns = {"+ Add", "* Multiply", "- Subtract", "/ Divide", "& Blend",
                                         "^ Blend where different"};
// An index into kSigns, so reordering that list means changing this too; 4 is "& Blend". It is
// both the preselected answer and the fallback for a sign out of range.
constexpr int kBlendSign = 4;  // a morph moves the points towards the target unless told otherwise

const Sheet kMorph = {
    "Ask the Professor - 'Please help me set up a morph'",
    {
        {Ask::Popup, "Please specify the morph target object:", nullptr, 0, {}, 200, targetRows},
        {Ask::Choice, "Sign of this morph?", nullptr, kBlendSign, kSigns},
        {Ask::Choice, "Type of morph?", nullptr, 0, {"Controlled", "Effector"}},
        {Ask::Item, "Pick an object to control this morph", "Pick Controller", 0, {}, 40},
        {Ask::Item, "Ok, what's the morph effector?", "Pick Effector", 0, {}, 40},
        {Ask::Float, "What's the Min Radius?", nullptr, 0.0},
        {Ask::Float, "What's the Max Radius?", nullptr, 1.0},
        {Ask::Check, "No, I want a min and max null"},
        {Ask::Item, "Ok, what's the min null?", "Pick min null", 0, {}, 40},
        {Ask::Item, "Ok, what's the max null?", "Pick max null", 0, {}, 40},
    }};
// Answers come back by position, so these must stay in the order of kMorph's questions. A question
// added in the middle needs its entry at the same place here.
enum { kTarget, kSign, kType, kController, kEffector, kMinRadius, kMaxRadius, kUseNulls, kMinNull, kMaxNull };
enum { kControlled, kEffectorMorph };

const Sheet kDisplacement = {
    "Set up a Texture Displacement",
    {
        {Ask::ListBox, "Textures:", nullptr, 0, {}, 200, textureRows},
        {Ask::Choice, "Displacement Axis:", nullptr, 0, {"X", "Y", "Z"}},
        {Ask::Float, "Displacement Strength:", nullptr, 1.0},
    }};
enum { kTexture, kAxis, kStrength };
// In the order of the "Displacement Axis:" choice, whose answer is the index. Each takes the
// texture's name first and the strength second.
constexpr const char *kDisplacementTemplates[3] = {"TXDISPX(%s,%f)", "TXDISPY(%s,%f)", "TXDISPZ(%s,%f)"};

// The morph text, or empty after telling what is missing.
std::string morphText(Session &s, const std::vector<Answer> &a) {
    if (a[kTarget].value <= 0) {
        s.tell(kNope, {"I can't set up a morph vithout a target!"});
        return {};
    }
    const int signIndex = a[kSign].value >= 0 && a[kSign].value < static_cast<int>(kSigns.size()) ? a[kSign].value
                                                                                                  : kBlendSign;
    // Only the first character goes into the text: "* Multiply" gives '*'. A new entry in kSigns
    // must therefore start with its operator.
    const char sign = kSigns[static_cast<std::size_t>(signIndex)][0];
    const char *target = a[kTarget].text.c_str();
    // Any answer but "Effector" counts as controlled, so an unexpected value still ends in a
    // checked branch. Only the objects of the chosen type are required; what was picked for the
    // other type is ignored.
    if (a[kType].value != kEffectorMorph) {
        if (a[kController].empty()) {
            s.tell(kNope, {"I can't set up a morph without a controller"});
            return {};
        }
        // With the default sign, target "Head" and controller "Null" this gives
        // &MORPH(Head,X(Null,t)), so the controller's X at time t is the weight.
        return format("%cMORPH(%s,X(%s,t))", sign, target, a[kController].text.c_str());
    }
    if (a[kEffector].empty()) {
        s.tell(kNope, {"I can't set up an effector morph vithout a effector!"});
        return {};
    }
    const char *effector = a[kEffector].text.c_str();
    std::string minimum, maximum;
    if (a[kUseNulls].on()) {
        if (a[kMinNull].empty() || a[kMaxNull].empty()) {
            s.tell(kNope, {"You forgot to assign a Min and/or Max null!"});
            return {};
        }
        // The radii become expressions in t instead of numbers: each is the distance from the
        // effector to its null, so moving a null changes the radius over time. The typed radii are
        // not looked at in this case.
        minimum = format("GAP(%s,t,%s,t)", effector, a[kMinNull].text.c_str());
        maximum = format("GAP(%s,t,%s,t)", effector, a[kMaxNull].text.c_str());
    } else {
        // Either radius alone still shapes the morph (a falloff from 0, or a full-weight sphere).
        if (a[kMinRadius].number == 0 && a[kMaxRadius].number == 0) {
            s.tell(kNope, {"Your effector is pointless without a non-zero min and max!"});
            return {};
        }
        // Left-aligned in 16 places with nine decimals: 1 becomes "1.000000000" and five trailing
        // blanks, which stay in the text between the arguments.
        minimum = format("%-16.9f", a[kMinRadius].number);
        maximum = format("%-16.9f", a[kMaxRadius].number);
    }
    return format("%cEMORPH(%s,%s,%s,%s)", sign, target, effector, minimum.c_str(), maximum.c_str());
}

}  // namespace

void morphO(Session &s) {
    std::vector<Answer> a;
    if (!s.ask(kMorph, a)) return;
    const std::string text = morphText(s, a);
    // Empty means that the dialogue has already said what is missing, so the field keeps its text.
    if (text.empty()) return;
    // Each morph adds to those the field holds already.
    const FieldRef &field = s.target().field;
    // The current text is read back and put in front because the write hands over the whole
    // content. The sign at the head of the new text joins the two: after &MORPH(A,X(N,t)) a second
    // morph may follow as +MORPH(B,X(N,t)).
    const std::string current = s.panel().ui->text(field.control, static_cast<int>(field.capacity));
    s.write(field, format("%s%s", current.c_str(), text.c_str()));
}

void textureDisplacement(Session &s) {
    // Checked before asking, so that the dialogue does not open on an empty list.
    if (textureRows(s).empty()) {
        s.tell(kNoDisplacement, {"You must define some Vantrix textures first"});
        return;
    }
    std::vector<Answer> a;
    if (!s.ask(kDisplacement, a)) return;
    // Here row 0 is a real texture, unlike the "(none)" row of the morph popup, so only a negative
    // answer means that nothing is selected.
    if (a[kTexture].value < 0) {
        s.tell(kNoDisplacement, {"You must select a texture first"});
        return;
    }
    const int axis = a[kAxis].value >= 0 && a[kAxis].value < 3 ? a[kAxis].value : 0;
    // The field's earlier text is not read or kept here, in contrast to morphO, which appends.
    s.write(s.target().field, format(kDisplacementTemplates[axis], a[kTexture].text.c_str(), a[kStrength].number));
}

}  // namespace vantrix::professors
