/*
 * Turns a mesh that carries skelegons into a biped rig: bones are reparented, helper bones and
 * control nulls are added, and goals, IK flags and rotation followers are wired between them.
 * buildRig cleans the prefix and passes it to a single-use RigRun, whose run() fixes the order of
 * the steps. The steps find bones by name in a shared table, and helper bones made by one step are
 * entered there for later ones. That sharing makes the step order matter.
 */
#include "bonewright/rig.h"

#include "bonewright/lists.h"

namespace bonewright {

// Neck, head, eye and finger bones are not listed because the steps that use them test for them
// and leave out what they don't find. The names below are looked up later without a null test, so
// a bone that a step uses unchecked belongs here.
const char *const kRequiredBones[26] = {
    "B_Root",      "B_L_Pelvis",   "B_R_Pelvis",   "B_L_Thigh",    "B_R_Thigh",    "B_L_Calf",
    "B_R_Calf",    "B_L_Foot",     "B_R_Foot",     "B_L_Toes",     "B_R_Toes",     "B_L_Heel",
    "B_R_Heel",    "B_Spine1",     "B_Spine2",     "B_Spine3",     "B_L_Shoulder", "B_R_Shoulder",
    "B_L_Bicep",   "B_R_Bicep",    "B_L_Forearm1", "B_R_Forearm1", "B_L_Forearm2", "B_R_Forearm2",
    "B_L_Hand",    "B_R_Hand"};

namespace {

// Layout colour indices.
constexpr int kCentre = 10;
constexpr int kMeshColour = 12;
constexpr int kMasterColour = 13;

struct Side {
    const char *tag;  // "L_" or "R_"
    int colour;
};
// The tag is spliced into bone and null names alike: "L_" gives the bone B_L_Foot and, with the
// prefix "Hero_", the null Hero_L_Foot.
constexpr Side kSides[] = {{"L_", 9}, {"R_", 11}};

struct Finger {
    const char *name;
    unsigned firstRotateLocks;  // the thumb's first segment turns freely
};
// finger() appends a segment number, so Index stands for B_L_Index1 to B_L_Index3 on the left
// hand.
constexpr Finger kFingers[] = {{"Thumb", 0}, {"Index", 4}, {"Middle", 4}, {"Ring", 4}, {"Pinky", 4}};

// Factor triples run heading, pitch, bank and scale a source's rotation channel by channel. kNone
// goes with the absent second source of a one-source follower.
constexpr double kNone[3] = {0, 0, 0};
constexpr double kFull[3] = {1, 1, 1};
constexpr double kBankOnly[3] = {0, 0, 1};

// Bones that end with full-time IK and goal orientation, in this order.
constexpr const char *kFullIkBones[] = {"B_L_Hand", "B_R_Hand", "B_L_Foot", "B_L_Toes",
                                        "B_R_Foot", "B_R_Toes", "B_HeadAux"};
// Kept apart from the list above because these bones get full-time IK but not goal orientation.
constexpr const char *kEyeAuxBones[] = {"B_L_EyeAux", "B_R_EyeAux"};

// State of one build. bones_ is empty until run() has converted the skelegons, and master_ is null
// until masterAndRoot() has run. The host is held by reference, so it must outlive this object.
class RigRun {
public:
    RigRun(const RigHost &h, LWItemID mesh, const std::string &prefix) : h_(h), mesh_(mesh), prefix_(prefix) {}

    RigResult run() {
        convert();
        // Read only after convert(), since the skelegons become bones there; a table built earlier
        // would miss them.
        bones_ = BoneTable(h_.svc.items, mesh_);
        // The check precedes the first null and the first parenting, so an incomplete skeleton
        // stops with only the convert() commands issued. One missing name is enough to end the
        // run.
        for (const char *name : kRequiredBones) {
            if (!bones_.contains(name)) {
                if (h_.svc.msg && h_.svc.msg->error) h_.svc.msg->error("Bones not complete, rigging aborted", nullptr);
                return RigResult::BonesIncomplete;
            }
        }
        // masterAndRoot() comes first because the legs, arms and head hang nulls on master_.
        // pelvis() must precede leg(), which looks up B_PelvisAux, and head() must precede
        // ikFlags(), which looks up B_HeadAux.
        masterAndRoot();
        spine();
        pelvis();
        for (const Side &s : kSides) leg(s);
        unaffected(h_, bone("B_Spine3"));
        for (const Side &s : kSides) arm(s);
        head();
        restPositions();
        ikFlags();
        select(h_, mesh_);
        return RigResult::Rigged;
    }

private:
    LWItemID bone(const std::string &name) const { return bones_.find(name); }
    static std::string sided(const Side &s, const char *part) { return std::string("B_") + s.tag + part; }
    LWItemID sideBone(const Side &s, const char *part) const { return bone(sided(s, part)); }
    std::string nullName(const char *part) const { return prefix_ + part; }
    std::string nullName(const Side &s, const char *part) const { return prefix_ + s.tag + part; }

    // Records a bone the rig created, so later steps find it by name.
    LWItemID keep(const std::string &name, LWItemID id) {
        // The table was filled before the rig added bones, so without this entry a later bone()
        // call would not find the new one.
        bones_.add(name, id);
        return id;
    }

    void setUpAll(std::initializer_list<LWItemID> items, const SetUpValues &s) {
        for (LWItemID x : items) setUp(h_, x, s);
    }

    // One-source form of a follower: the second source is null with zero factors, so it adds
    // nothing. The three switches pick which of heading, pitch and bank are driven; fa scales
    // them.
    void follow1(LWItemID x, LWItemID a, bool afterIK, bool hd, bool p, bool b, const double (&fa)[3]) {
        follow(h_, x, followSettings(a, LWITEM_NULL, afterIK, hd, p, b, fa, kNone));
    }

    void convert() {
        // The commands that follow name no item, so the mesh has to be the selected one first.
        select(h_, mesh_);
        h_.command("SkelegonsToBones");
        h_.command("SubPatchLevel 3 3");
        h_.command(intArg("SubdivisionOrder", 5));
        h_.command("RedrawNow");
    }

    void masterAndRoot() {
        // Resulting chain: master null, root null, mesh, then the B_Root bone once spine() has
        // run. Moving the root null therefore carries the mesh, while nulls parented directly to
        // the master stay behind.
        master_ = addNull(h_, mesh_, nullName("Master"), LWITEM_NULL);
        const LWItemID root = addNull(h_, bone("B_Root"), nullName("Root"), master_);
        parentInPlace(h_, true);
        parent(h_, mesh_, root);
        setUp(h_, master_, {kMasterColour, true, false, 0, 0});
        // The mesh gets lock masks of 7 where the two nulls get 0, so the character is posed
        // through the nulls and not by moving the mesh itself.
        setUp(h_, mesh_, {kMeshColour, true, false, 7, 7});
        setUp(h_, root, {kCentre, true, false, 0, 0});
    }

    void spine() {
        const LWItemID root = bone("B_Root"), s1 = bone("B_Spine1"), s2 = bone("B_Spine2"), s3 = bone("B_Spine3");
        const LWItemID lower = addNull(h_, s2, nullName("LowerSpine"), s1);
        const LWItemID upper = addNull(h_, s3, nullName("UpperSpine"), s2);
        parentInPlace(h_, true);
        parent(h_, root, mesh_);
        parent(h_, s1, root);
        parent(h_, s2, s1);
        parent(h_, s3, s2);
        setUpAll({root, s1, s2, s3}, {kCentre, true, true, 7, 7});
        setUpAll({lower, upper}, {kCentre, true, false, 7, 0});
        constexpr double k08[3] = {0.8, 0.8, 0.8};
        constexpr double k02[3] = {0.2, 0.2, 0.2};
        // Two nulls bend three bones. Turning LowerSpine by 10 degrees gives 10, 8 and 2 on the
        // bones from bottom to top, 20 in sum; turning UpperSpine by 10 gives 0, 8 and 2. With
        // both turned, the shares add up on the upper two bones.
        follow1(s1, lower, false, true, true, true, kFull);
        follow(h_, s2, followSettings(lower, upper, false, true, true, true, k08, k08));
        follow(h_, s3, followSettings(lower, upper, false, true, true, true, k02, k02));
    }

    void pelvis() {
        const LWItemID root = bone("B_Root");
        // A helper beside the spine under B_Root. The legs are parented to it, so turning the
        // Pelvis null swings the hips without turning the spine.
        const LWItemID aux = keep("B_PelvisAux", addChildBone(h_, root, "B_PelvisAux"));
        const LWItemID null = addNull(h_, aux, nullName("Pelvis"), root);
        setUp(h_, aux, {kCentre, false, true, 7, 7});
        setUp(h_, null, {kCentre, true, false, 7, 0});
        follow1(aux, null, false, true, true, true, kFull);
    }

    void leg(const Side &s) {
        const int c = s.colour;
        const LWItemID pelvisAux = bone("B_PelvisAux");
        const LWItemID pelvisBone = sideBone(s, "Pelvis"), thigh = sideBone(s, "Thigh"), calf = sideBone(s, "Calf");
        const LWItemID foot = sideBone(s, "Foot"), toes = sideBone(s, "Toes"), heel = sideBone(s, "Heel");
        // The clone is taken from the thigh and then inserted between pelvis bone and thigh,
        // giving the leg an extra joint whose bank can be driven separately from the thigh.
        const LWItemID knee = keep(sided(s, "Knee"), cloneBone(h_, thigh, sided(s, "Knee")));
        const LWItemID toesAux = keep(sided(s, "ToesAux"), addChildBone(h_, toes, sided(s, "ToesAux")));
        const LWItemID heelAux = keep(sided(s, "HeelAux"), addChildBone(h_, heel, sided(s, "HeelAux")));

        parentInPlace(h_, true);
        parent(h_, pelvisBone, pelvisAux);
        parent(h_, knee, pelvisBone);
        parent(h_, thigh, knee);
        parent(h_, calf, thigh);
        parent(h_, foot, calf);
        parent(h_, toes, foot);
        parent(h_, heel, foot);

        // The nulls nest as Foot, Toes, Ball, Ankle. Turning the Ball null, which is made at the
        // toes bone, swings the Ankle null below it, and since that is the foot's goal the heel
        // lifts while the Foot null stays put.
        const LWItemID footNull = addNull(h_, heelAux, nullName(s, "Foot"), master_);
        const LWItemID toesNull = addNull(h_, toesAux, nullName(s, "Toes"), footNull);
        const LWItemID ballNull = addNull(h_, toes, nullName(s, "Ball"), toesNull);
        const LWItemID ankleNull = addNull(h_, foot, nullName(s, "Ankle"), ballNull);
        const LWItemID kneeNull = addNull(h_, knee, nullName(s, "Knee"), pelvisAux);

        setUp(h_, pelvisBone, {c, true, true, 7, 7});
        setUp(h_, knee, {c, false, true, 7, 7});
        setUpAll({thigh, calf, foot, toes, heel}, {c, true, true, 7, 7});
        setUpAll({toesAux, heelAux}, {c, false, true, 7, 7});
        // In the last value, bits 1, 2 and 4 lock heading, pitch and bank. The 3 here leaves only
        // bank, the one channel the knee follower reads; 5 on the Ball null leaves only pitch, and
        // 4 on the Toes null leaves heading and pitch.
        setUp(h_, kneeNull, {c, true, false, 7, 3});
        setUp(h_, footNull, {c, true, false, 0, 0});
        setUp(h_, ballNull, {c, true, false, 7, 5});
        setUp(h_, toesNull, {c, true, false, 7, 4});
        setUp(h_, ankleNull, {c, false, true, 7, 7});

        unaffected(h_, pelvisBone);
        unaffected(h_, foot);
        goal(h_, foot, ankleNull, 100);
        goal(h_, toes, toesNull, 1);
        // The knee has its heading and pitch switched on here and takes its bank from the follower
        // below, so the two never drive the same channel. The calf gets pitch alone and bends like
        // a hinge.
        controllers(h_, knee, true, true, false);
        controllers(h_, thigh, false, true, true);
        controllers(h_, calf, false, true, false);
        follow1(knee, kneeNull, false, false, false, true, kBankOnly);
    }

    void arm(const Side &s) {
        const int c = s.colour;
        const LWItemID shoulder = sideBone(s, "Shoulder"), bicep = sideBone(s, "Bicep");
        const LWItemID fore1 = sideBone(s, "Forearm1"), fore2 = sideBone(s, "Forearm2"), hand = sideBone(s, "Hand");
        // Same arrangement as the leg's knee: a clone of the bicep goes between shoulder and bicep
        // to carry the bank set by the Elbow null.
        const LWItemID elbow = keep(sided(s, "Elbow"), cloneBone(h_, bicep, sided(s, "Elbow")));

        parentInPlace(h_, true);
        parent(h_, shoulder, bone("B_Spine3"));
        parent(h_, elbow, shoulder);
        parent(h_, bicep, elbow);
        parent(h_, fore1, bicep);
        parent(h_, fore2, fore1);
        parent(h_, hand, fore2);

        const LWItemID elbowNull = addNull(h_, elbow, nullName(s, "Elbow"), shoulder);
        // Hung on the master and not on the arm, so the hand holds its place when the body moves.
        const LWItemID handNull = addNull(h_, hand, nullName(s, "Hand"), master_);

        setUp(h_, shoulder, {c, true, true, 7, 7});
        setUp(h_, elbow, {c, false, true, 7, 7});
        setUpAll({bicep, fore1, fore2, hand}, {c, true, true, 7, 7});
        setUp(h_, elbowNull, {c, true, false, 7, 0});
        setUp(h_, handNull, {c, true, false, 0, 0});

        unaffected(h_, hand);
        unaffected(h_, elbow);
        goal(h_, hand, handNull, 100);
        controllers(h_, bicep, true, true, true);
        controllers(h_, fore1, false, true, false);

        constexpr double kHalfBank[3] = {0, 0, 0.5};
        constexpr double kQuarterBank[3] = {0, 0, 0.25};
        constexpr double kHeadingPitch[3] = {1, 1, 0};
        // Spreads the wrist's twist along the forearm. A Hand null banked by 40 degrees banks
        // Forearm2 by 20 and its parent Forearm1 by 10. These two are flagged after IK, unlike the
        // arm's other followers.
        follow1(fore2, handNull, true, false, false, true, kHalfBank);
        follow1(fore1, handNull, true, false, false, true, kQuarterBank);
        follow1(elbow, elbowNull, false, false, false, true, kBankOnly);
        // Takes heading and pitch only, so the shoulder leans after the Elbow null while that
        // null's bank goes to the elbow bone.
        follow1(shoulder, elbowNull, false, true, true, false, kHeadingPitch);

        for (const Finger &f : kFingers) finger(s, hand, f);
    }

    void finger(const Side &s, LWItemID hand, const Finger &f) {
        const std::string base = sided(s, f.name);
        const LWItemID seg1 = bone(base + "1");
        // Fingers are optional and chained: the first missing segment ends the finger, so without
        // Index2 an existing Index3 is left untouched.
        if (!seg1) return;
        parent(h_, seg1, hand);
        setUp(h_, seg1, {s.colour, true, false, 7, f.firstRotateLocks});
        const LWItemID seg2 = bone(base + "2");
        if (!seg2) return;
        parent(h_, seg2, seg1);
        setUp(h_, seg2, {s.colour, true, false, 7, 5});
        const LWItemID seg3 = bone(base + "3");
        if (!seg3) return;
        parent(h_, seg3, seg2);
        setUp(h_, seg3, {s.colour, true, false, 7, 5});
    }

    void head() {
        const LWItemID neck = bone("B_Neck"), headBone = bone("B_Head");
        // The head step hangs everything on both bones; without them it is left out whole
        // (eyes included) instead of parenting the rest to nothing.
        if (!neck || !headBone) {
            if (h_.svc.msg && h_.svc.msg->warning)
                h_.svc.msg->warning("B_Neck or B_Head missing", "The head and eyes were not rigged");
            return;
        }
        const LWItemID headAux = keep("B_HeadAux", addChildBone(h_, headBone, "B_HeadAux"));
        // The eyes are parented to this helper instead of to the head bone itself, and it is
        // marked unaffected along with the neck.
        const LWItemID eyesAux = keep("B_EyesAux", addChildBone(h_, headBone, "B_EyesAux"));
        parentInPlace(h_, true);
        parent(h_, neck, bone("B_Spine3"));
        parent(h_, headBone, neck);
        const LWItemID headNull = addNull(h_, headAux, nullName("Head"), master_);
        unaffected(h_, neck);
        unaffected(h_, eyesAux);
        goal(h_, headAux, headNull, 100);
        controllers(h_, headBone, true, true, false);
        setUpAll({neck, headBone}, {kCentre, true, true, 7, 7});
        setUpAll({headAux, eyesAux}, {kCentre, false, true, 7, 7});
        setUp(h_, headNull, {kCentre, true, false, 0, 0});
        follow1(neck, headNull, false, true, true, true, kFull);

        for (const Side &s : kSides) {
            const LWItemID eye = sideBone(s, "Eye");
            // A missing eye skips its own side only; the other one is still rigged.
            if (!eye) continue;
            const LWItemID eyeAux = keep(sided(s, "EyeAux"), addChildBone(h_, eye, sided(s, "EyeAux")));
            // Parented to the Head null, so the eye targets travel with the head control and can
            // still be moved separately.
            const LWItemID eyeNull = addNull(h_, eyeAux, nullName(s, "Eye"), headNull);
            parentInPlace(h_, true);
            parent(h_, eye, eyesAux);
            goal(h_, eyeAux, eyeNull, 100);
            controllers(h_, eye, true, true, false);
            setUp(h_, eye, {s.colour, true, true, 7, 7});
            setUp(h_, eyeAux, {s.colour, false, true, 7, 7});
            setUp(h_, eyeNull, {s.colour, true, false, 0, 7});
        }
    }

    void restPositions() {
        // Asks the host for the bones again, so the helpers and clones are covered too. It runs
        // after the last parenting, since a rest position recorded earlier would not reflect the
        // finished hierarchy. BoneActive goes only to bones whose visibility reads 0.
        for (LWItemID b : bonesOf(h_.svc.items, mesh_)) {
            select(h_, b);
            h_.command("RecordRestPosition");
            if (itemVisibility(h_.svc.global, b) == 0) h_.command("BoneActive");
        }
    }

    void ikFlags() {
        for (const char *name : kFullIkBones) {
            ensureFlag(h_, bone(name), kFullTimeIK, true);
            ensureFlag(h_, bone(name), kMatchGoalOrientation, true);
        }
        for (const char *name : kEyeAuxBones) ensureFlag(h_, bone(name), kFullTimeIK, true);
    }

    const RigHost &h_;
    LWItemID mesh_;
    std::string prefix_;
    LWItemID master_ = LWITEM_NULL;
    BoneTable bones_;
};

}  // namespace

std::string cleanPrefix(const std::string &typed) {
    std::string out;
    for (char ch : typed) {
        // Where char is signed, a byte such as 0xE9 is negative and would be dropped as a control
        // character; the cast keeps accented letters.
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u == 0x7f) continue;
        // Counts kept characters only, so dropped ones don't use up the limit.
        if (out.size() == kMaxPrefix) break;
        out.push_back(ch);
    }
    return out;
}

RigResult buildRig(const RigHost &h, LWItemID mesh, const std::string &prefix) {
    // Cleaning happens here, ahead of the run, so each null name is built from the cleaned prefix
    // whatever the caller passed.
    return RigRun(h, mesh, cleanPrefix(prefix)).run();
}

}  // namespace bonewright
