/*
 * Holds the tables that tie each setting keyword of a scene file to the functions that parse it
 * into the model, format it back and tell whether it differs from the default. Readers look up a
 * row by keyword and keep its index; the writer goes back from that index to the row, or walks the
 * tables in order to write settings that have no line yet. Parsers return false on malformed or
 * out-of-range values and leave the item as it was, because they check everything before calling a
 * setter. Formatters must produce text that their parser accepts, since changes are detected by
 * comparing formatted values.
 */
#include "lwsim/formats/lws/settings_rows.h"

#include "lwhost/items.h"
#include "lwsim/formats/lws/lws_text.h"

#include <array>
#include <cmath>

namespace lwsim::lws {

namespace {

// Angles are radians in the model and degrees in the file: formatting multiplies by this, parsing
// by its inverse.
constexpr double kDegrees = 180.0 / M_PI;

// Wants exactly n words, with n at most 3 for the local array. When a later word is bad, the
// earlier values are already in out, so callers pass a local and store it only on success.
bool numbers(std::string_view values, double *out, int n) {
    std::string_view w[4];
    if (splitWords(values, w, n) != n) return false;
    for (int i = 0; i < n; ++i)
        if (!parseNumber(w[i], out[i])) return false;
    return true;
}

// Reads into d first, so v is untouched when any of the three numbers fails. The scale is applied
// after parsing.
bool vec3(std::string_view values, Vec3 &v, double scale = 1.0) {
    double d[3];
    if (!numbers(values, d, 3)) return false;
    for (int i = 0; i < 3; ++i) v[size_t(i)] = d[i] * scale;
    return true;
}

bool one(std::string_view values, double &v) { return numbers(values, &v, 1); }

// Requires a single word that parses as an integer; each caller adds the range its setting allows.
bool integer(std::string_view values, long long &v) {
    std::string_view w[2];
    return splitWords(values, w, 1) == 1 && parseInt(w[0], v);
}

void put(std::string &out, double v) { appendNumber(out, v); }
void put(std::string &out, const Vec3 &v, double scale = 1.0) {
    for (int i = 0; i < 3; ++i) {
        if (i) out += ' ';
        appendNumber(out, v[size_t(i)] * scale);
    }
}

bool isZero(const Vec3 &v) { return v[0] == 0 && v[1] == 0 && v[2] == 0; }

// ShowObject <visibility> <colour> [<r> <g> <b>]
bool parseShow(Item &item, std::string_view values, const RowContext &) {
    std::string_view w[6];
    const int n = splitWords(values, w, 5);
    long long vis = 0, color = 0;
    if ((n != 2 && n != 5) || !parseInt(w[0], vis) || !parseInt(w[1], color)) return false;
    std::optional<Vec3> rgb;
    if (n == 5) {
        Vec3 c;
        for (int i = 0; i < 3; ++i)
            if (!parseNumber(w[i + 2], c[size_t(i)])) return false;
        rgb = c;
    }
    item.setVisibility(int(vis));
    // For the short form rgb is empty, which the item receives along with the colour index.
    item.setColor(int(color), rgb);
    return true;
}
void formatShow(std::string &out, const Item &item, const RowContext &) {
    appendInt(out, item.visibility());
    out += ' ';
    appendInt(out, item.color());
    // The custom colour is written only if there is one, which gives back the two-word or the
    // five-word form.
    if (item.colorRgb()) {
        out += ' ';
        put(out, *item.colorRgb());
    }
}

// Differs from what a new item of its kind shows with.
bool showDiffers(const Item &item) {
    struct Defaults {
        int visibility, color;
    };
    // Defaults depend on the kind, so a fresh item of each kind is built once, on first use, and
    // its values are kept. This follows the model's constructor without a second list of defaults
    // to maintain.
    static const std::array<Defaults, 4> kByKind = [] {
        ModelRegistry registry;
        std::array<Defaults, 4> d{};
        for (ItemKind k : {ItemKind::Object, ItemKind::Light, ItemKind::Camera, ItemKind::Bone}) {
            Item fresh(&registry, k, std::string());
            d[size_t(int(k) & 3)] = {fresh.visibility(), fresh.color()};
        }
        return d;
    }();
    const Defaults &d = kByKind[size_t(int(item.kind()) & 3)];
    // A custom colour counts as a difference whatever its value.
    return item.visibility() != d.visibility || item.color() != d.color || item.colorRgb().has_value();
}

bool parseName(Item &item, std::string_view values, const RowContext &) {
    if (!values.empty()) item.setName(std::string(values));  // an empty name keeps the default
    return true;
}
void formatName(std::string &out, const Item &item, const RowContext &) { out += item.name(); }

bool parsePivot(Item &item, std::string_view values, const RowContext &) {
    Vec3 v;
    if (!vec3(values, v)) return false;
    item.setPivot(v);
    return true;
}
void formatPivot(std::string &out, const Item &item, const RowContext &) { put(out, item.pivot()); }

// Pivot and rest rotations are stored in degrees.
bool parsePivotRotation(Item &item, std::string_view values, const RowContext &) {
    Vec3 v;
    // The inverse factor turns 90 in the file into pi/2 in the model; formatPivotRotation()
    // multiplies it back.
    if (!vec3(values, v, 1.0 / kDegrees)) return false;
    item.setPivotRotation(v);
    return true;
}
void formatPivotRotation(std::string &out, const Item &item, const RowContext &) {
    put(out, item.pivotRotation(), kDegrees);
}

bool parseLocks(Item &item, std::string_view values, const RowContext &) {
    long long v = 0;
    // The channel locks are a 32-bit mask, so the range test must come before the narrowing cast.
    if (!integer(values, v) || v < 0 || v > 0xFFFFFFFFLL) return false;
    item.setLockedChannels(uint32_t(v));
    return true;
}
void formatLocks(std::string &out, const Item &item, const RowContext &) { appendInt(out, item.lockedChannels()); }

bool parseGoalStrength(Item &item, std::string_view values, const RowContext &) {
    double v;
    if (!one(values, v)) return false;
    item.setGoalStrength(v);
    return true;
}
void formatGoalStrength(std::string &out, const Item &item, const RowContext &) { put(out, item.goalStrength()); }

bool parseDissolve(Item &item, std::string_view values, const RowContext &) {
    double v;
    if (!one(values, v)) return false;
    // Object settings are replaced as a whole: copy them, change one field, set them again.
    // Starting from an empty ObjectSettings would reset the path, the layer and the other fields.
    ObjectSettings s = item.object();
    s.dissolve = v;
    item.setObject(std::move(s));
    return true;
}
void formatDissolve(std::string &out, const Item &item, const RowContext &) { put(out, item.object().dissolve); }

// Settings of one kind, reached through a member pointer.
template <class S, const S &(Item::*Get)() const, void (Item::*Set)(const S &), class T, T S::*Field>
struct Field1 {
    static bool parse(Item &item, std::string_view values, const RowContext &) {
        double v;
        if (!one(values, v)) return false;
        S s = (item.*Get)();
        s.*Field = static_cast<T>(v);
        if constexpr (std::is_integral_v<T>) {
            // Integer fields accept only whole numbers: 2.5 becomes 2 in the cast, no longer
            // equals the parsed value, and the line is refused.
            if (double(s.*Field) != v) return false;
        }
        (item.*Set)(s);
        return true;
    }
    static void format(std::string &out, const Item &item, const RowContext &) {
        if constexpr (std::is_integral_v<T>) appendInt(out, (long long)((item.*Get)().*Field));
        else put(out, double((item.*Get)().*Field));
    }
    // The default is the field of a value-initialised struct, so changing an initialiser there
    // also changes which lines a new item gets.
    static bool differs(const Item &item) { return (item.*Get)().*Field != S{}.*Field; }
};

template <class S, const S &(Item::*Get)() const, void (Item::*Set)(const S &), Vec3 S::*Field, int Degrees>
struct FieldVec {
    static constexpr double scale() { return Degrees ? kDegrees : 1.0; }
    static bool parse(Item &item, std::string_view values, const RowContext &) {
        S s = (item.*Get)();
        if (!vec3(values, s.*Field, 1.0 / scale())) return false;
        (item.*Set)(s);
        return true;
    }
    static void format(std::string &out, const Item &item, const RowContext &) { put(out, (item.*Get)().*Field, scale()); }
    static bool differs(const Item &item) { return (item.*Get)().*Field != S{}.*Field; }
};

using LightF = LightSettings;
using CamF = CameraSettings;
using BoneF = BoneSettings;
// These shorten the table below. T has to be the declared type of the field, because it is part of
// the member pointer's type.
#define LIGHT1(T, f) Field1<LightF, &Item::light, &Item::setLight, T, &LightF::f>
#define CAM1(T, f) Field1<CamF, &Item::camera, &Item::setCamera, T, &CamF::f>
#define BONE1(T, f) Field1<BoneF, &Item::bone, &Item::setBone, T, &BoneF::f>
#define BONEV(f, deg) FieldVec<BoneF, &Item::bone, &Item::setBone, &BoneF::f, deg>

// LightColor: 0..1, or 0..255 in files before version 3.
bool parseLightColor(Item &item, std::string_view values, const RowContext &ctx) {
    LightSettings s = item.light();
    // In a version 2 file "255 0 0" becomes 1 0 0. formatLightColor() makes the same version test,
    // so the context must carry the same version both ways or the colour would change by a factor
    // of 255.
    if (!vec3(values, s.color, ctx.version < 3 ? 1.0 / 255.0 : 1.0)) return false;
    item.setLight(s);
    return true;
}
void formatLightColor(std::string &out, const Item &item, const RowContext &ctx) {
    put(out, item.light().color, ctx.version < 3 ? 255.0 : 1.0);
}

bool parseFrameSize(Item &item, std::string_view values, const RowContext &) {
    double d[2];
    // Read as plain numbers, so a decimal part is accepted and cut off by the casts below: 640.5
    // becomes 640. The limits of 1 and 1e6 keep both casts within int.
    if (!numbers(values, d, 2) || d[0] < 1 || d[1] < 1 || d[0] > 1e6 || d[1] > 1e6) return false;
    CameraSettings s = item.camera();
    s.frameWidth = int(d[0]);
    s.frameHeight = int(d[1]);
    item.setCamera(s);
    return true;
}
void formatFrameSize(std::string &out, const Item &item, const RowContext &) {
    appendInt(out, item.camera().frameWidth);
    out += ' ';
    appendInt(out, item.camera().frameHeight);
}
bool frameSizeDiffers(const Item &item) {
    return item.camera().frameWidth != CamF{}.frameWidth || item.camera().frameHeight != CamF{}.frameHeight;
}

bool parseBoneActive(Item &item, std::string_view values, const RowContext &) {
    long long v = 0;
    if (!integer(values, v)) return false;
    BoneSettings s = item.bone();
    // Any non-zero number activates the bone; formatting writes it back as 1.
    s.active = v != 0;
    item.setBone(s);
    return true;
}
void formatBoneActive(std::string &out, const Item &item, const RowContext &) { appendInt(out, item.bone().active); }
// Bones are active by default, so only an inactive one needs a line.
bool boneActiveDiffers(const Item &item) { return !item.bone().active; }

// SubPatchLevel <display> <render>
bool parseSubPatch(Item &item, std::string_view values, const RowContext &) {
    std::string_view w[3];
    long long d = 0, r = 0;
    // Both levels are required and must lie in 0 to 1000; if either fails, neither is stored.
    if (splitWords(values, w, 2) != 2 || !parseInt(w[0], d) || !parseInt(w[1], r) || d < 0 || r < 0 || d > 1000 || r > 1000)
        return false;
    ObjectSettings s = item.object();
    s.subPatchDisplayLevel = int(d);
    s.subPatchRenderLevel = int(r);
    item.setObject(std::move(s));
    return true;
}
void formatSubPatch(std::string &out, const Item &item, const RowContext &) {
    appendInt(out, item.object().subPatchDisplayLevel);
    out += ' ';
    appendInt(out, item.object().subPatchRenderLevel);
}
bool subPatchDiffers(const Item &item) {
    // The two levels share one line, so a change in either one causes both to be written.
    return item.object().subPatchDisplayLevel != ObjectSettings{}.subPatchDisplayLevel ||
           item.object().subPatchRenderLevel != ObjectSettings{}.subPatchRenderLevel;
}

bool parseSubdivisionOrder(Item &item, std::string_view values, const RowContext &) {
    long long v = 0;
    if (!integer(values, v) || v < 0 || v > 1000) return false;
    ObjectSettings s = item.object();
    s.subdivisionOrder = int(v);
    item.setObject(std::move(s));
    return true;
}
void formatSubdivisionOrder(std::string &out, const Item &item, const RowContext &) { appendInt(out, item.object().subdivisionOrder); }
bool subdivisionOrderDiffers(const Item &item) { return item.object().subdivisionOrder != ObjectSettings{}.subdivisionOrder; }

// HController / PController / BController <kind>
template <int Axis>
struct ControllerRow {
    static bool parse(Item &item, std::string_view values, const RowContext &) {
        long long v = 0;
        if (!integer(values, v) || v < 0 || v > 1000) return false;
        item.setController(Axis, int(v));
        return true;
    }
    static void format(std::string &out, const Item &item, const RowContext &) { appendInt(out, item.controller(Axis)); }
    static bool differs(const Item &item) { return item.controller(Axis) != 0; }
};

// FullTimeIK 0|1: one IK flag of the item.
template <unsigned Flag>
struct IkFlagRow {
    static bool parse(Item &item, std::string_view values, const RowContext &) {
        long long v = 0;
        if (!integer(values, v) || v < 0 || v > 1) return false;
        // Sets or clears only this bit; the item's other IK flags are carried over.
        item.setIkFlags(v ? (item.ikFlags() | Flag) : (item.ikFlags() & ~Flag));
        return true;
    }
    static void format(std::string &out, const Item &item, const RowContext &) {
        appendInt(out, (item.ikFlags() & Flag) ? 1 : 0);
    }
    static bool differs(const Item &item) { return (item.ikFlags() & Flag) != 0; }
};
using FullTimeIkRow = IkFlagRow<LWITEMF_FULLTIME_IK>;

// One bit per kind, combined with kindBit() of an item to test whether a row applies to it.
constexpr unsigned kObject = kindBit(ItemKind::Object), kLight = kindBit(ItemKind::Light),
                   kCamera = kindBit(ItemKind::Camera), kBone = kindBit(ItemKind::Bone);

bool lightColorDiffers(const Item &i) { return i.light().color != LightSettings{}.color; }
// A new item has full goal strength, so the default here is 1, not 0 as in the tests around it.
bool goalStrengthDiffers(const Item &i) { return i.goalStrength() != 1.0; }
bool dissolveDiffers(const Item &i) { return i.object().dissolve != 0.0; }
bool pivotDiffers(const Item &i) { return !isZero(i.pivot()); }
bool pivotRotationDiffers(const Item &i) { return !isZero(i.pivotRotation()); }
bool locksDiffer(const Item &i) { return i.lockedChannels() != 0; }

// Columns are keyword, kinds, current, parse, format and differs. Table order is the order in
// which a generated item's settings are written. Rows with current false, such as PivotPoint,
// LgtIntensity and CustomSize, are other keywords for a setting: they are never chosen for a new
// line, but a kept line is rewritten under its own keyword, so they need a formatter too. They
// share the parse function of the current row, by which the writer knows that a setting is already
// present. A null differs on a current row means a generated item always gets it.
const ItemRow kItemRows[] = {
    {"ShowObject", kObject, true, parseShow, formatShow, showDiffers},
    {"ShowBone", kBone, true, parseShow, formatShow, showDiffers},
    {"ShowLight", kLight, true, parseShow, formatShow, showDiffers},
    {"ShowCamera", kCamera, true, parseShow, formatShow, showDiffers},
    {"BoneName", kBone, true, parseName, formatName, nullptr},
    {"LightName", kLight, true, parseName, formatName, nullptr},
    {"CameraName", kCamera, true, parseName, formatName, nullptr},
    {"PivotPosition", kAllKinds, true, parsePivot, formatPivot, pivotDiffers},
    {"PivotPoint", kAllKinds, false, parsePivot, formatPivot, nullptr},
    {"PivotRotation", kAllKinds, true, parsePivotRotation, formatPivotRotation, pivotRotationDiffers},
    {"LockedChannels", kAllKinds, true, parseLocks, formatLocks, locksDiffer},
    {"GoalStrength", kAllKinds, true, parseGoalStrength, formatGoalStrength, goalStrengthDiffers},
    {"FullTimeIK", kAllKinds, true, FullTimeIkRow::parse, FullTimeIkRow::format, FullTimeIkRow::differs},
    {"ObjectDissolve", kObject, true, parseDissolve, formatDissolve, dissolveDiffers},
    {"SubPatchLevel", kObject, true, parseSubPatch, formatSubPatch, subPatchDiffers},
    {"SubdivisionOrder", kObject, true, parseSubdivisionOrder, formatSubdivisionOrder, subdivisionOrderDiffers},
    {"HController", kAllKinds, true, ControllerRow<0>::parse, ControllerRow<0>::format, ControllerRow<0>::differs},
    {"PController", kAllKinds, true, ControllerRow<1>::parse, ControllerRow<1>::format, ControllerRow<1>::differs},
    {"BController", kAllKinds, true, ControllerRow<2>::parse, ControllerRow<2>::format, ControllerRow<2>::differs},
    {"LightColor", kLight, true, parseLightColor, formatLightColor, lightColorDiffers},
    {"LightIntensity", kLight, true, LIGHT1(double, intensity)::parse, LIGHT1(double, intensity)::format,
     LIGHT1(double, intensity)::differs},
    {"LgtIntensity", kLight, false, LIGHT1(double, intensity)::parse, LIGHT1(double, intensity)::format, nullptr},
    {"LightType", kLight, true, LIGHT1(int, type)::parse, LIGHT1(int, type)::format, LIGHT1(int, type)::differs},
    {"LightConeAngle", kLight, true, LIGHT1(double, coneAngle)::parse, LIGHT1(double, coneAngle)::format,
     LIGHT1(double, coneAngle)::differs},
    {"LightEdgeAngle", kLight, true, LIGHT1(double, edgeAngle)::parse, LIGHT1(double, edgeAngle)::format,
     LIGHT1(double, edgeAngle)::differs},
    {"ZoomFactor", kCamera, true, CAM1(double, zoom)::parse, CAM1(double, zoom)::format, CAM1(double, zoom)::differs},
    {"FocalDistance", kCamera, true, CAM1(double, focalDistance)::parse, CAM1(double, focalDistance)::format,
     CAM1(double, focalDistance)::differs},
    {"LensFStop", kCamera, true, CAM1(double, fStop)::parse, CAM1(double, fStop)::format, CAM1(double, fStop)::differs},
    {"ApertureHeight", kCamera, true, CAM1(double, apertureHeight)::parse, CAM1(double, apertureHeight)::format,
     CAM1(double, apertureHeight)::differs},
    {"BlurLength", kCamera, true, CAM1(double, blurLength)::parse, CAM1(double, blurLength)::format,
     CAM1(double, blurLength)::differs},
    {"FrameSize", kCamera, true, parseFrameSize, formatFrameSize, frameSizeDiffers},
    {"CustomSize", kCamera, false, parseFrameSize, formatFrameSize, nullptr},
    {"PixelAspect", kCamera, true, CAM1(double, pixelAspect)::parse, CAM1(double, pixelAspect)::format,
     CAM1(double, pixelAspect)::differs},
    {"BoneActive", kBone, true, parseBoneActive, formatBoneActive, boneActiveDiffers},
    {"BoneRestPosition", kBone, true, BONEV(restPosition, 0)::parse, BONEV(restPosition, 0)::format,
     BONEV(restPosition, 0)::differs},
    {"BoneRestDirection", kBone, true, BONEV(restRotation, 1)::parse, BONEV(restRotation, 1)::format,
     BONEV(restRotation, 1)::differs},
    {"BoneRestLength", kBone, true, BONE1(double, restLength)::parse, BONE1(double, restLength)::format,
     BONE1(double, restLength)::differs},
    {"BoneType", kBone, true, BONE1(int, type)::parse, BONE1(int, type)::format, BONE1(int, type)::differs},
    // The limited range's inner and outer radius.
    {"BoneMinRange", kBone, true, BONE1(double, innerLimit)::parse, BONE1(double, innerLimit)::format,
     BONE1(double, innerLimit)::differs},
    {"BoneMaxRange", kBone, true, BONE1(double, outerLimit)::parse, BONE1(double, outerLimit)::format,
     BONE1(double, outerLimit)::differs},
};

bool sceneInt(std::string_view values, int &out) {
    long long v = 0;
    // Bounds every scene integer to one thousand million either way, which fits an int, so the
    // cast loses nothing.
    if (!integer(values, v) || v < -1000000000LL || v > 1000000000LL) return false;
    out = int(v);
    return true;
}

// Expands to two lambdas separated by a comma, the parser and the formatter, which fill the last
// two columns of a scene row.
#define SCENE_INT(f)                                                                      \
    [](SceneSettings &s, std::string_view v) { return sceneInt(v, s.f); },                \
        [](std::string &out, const SceneSettings &s) { appendInt(out, s.f); }

// A generated header lists the settings in this order. The rows have no differs column; the writer
// compares formatted values instead.
const SceneRow kSceneRows[] = {
    {"FirstFrame", SCENE_INT(firstFrame)},
    {"LastFrame", SCENE_INT(lastFrame)},
    {"FrameStep", SCENE_INT(frameStep)},
    {"PreviewFirstFrame", SCENE_INT(previewFirstFrame)},
    {"PreviewLastFrame", SCENE_INT(previewLastFrame)},
    {"PreviewFrameStep", SCENE_INT(previewFrameStep)},
    {"CurrentFrame", SCENE_INT(currentFrame)},
    {"FramesPerSecond",
     [](SceneSettings &s, std::string_view v) {
         double fps;
         // Zero and negative rates are refused, and the field is assigned only after the test.
         if (!one(v, fps) || fps <= 0 || fps > 1e6) return false;
         s.framesPerSecond = fps;
         return true;
     },
     [](std::string &out, const SceneSettings &s) { appendNumber(out, s.framesPerSecond); }},
};

}  // namespace

// Returns -1 for an unknown keyword and also for one that exists but does not apply to the kind,
// such as LightColor on a camera, so the caller sees both as no setting.
int findItemRow(std::string_view keyword, ItemKind kind) {
    // Each keyword has one row; the table is searched on every line of an item.
    static const WordTable kByKeyword = [] {
        // Built on the first call and then shared. It maps each keyword to its position in
        // kItemRows, so a keyword must not appear twice in that table.
        WordTable t;
        for (int i = 0; i < itemRowCount(); ++i) t.add(kItemRows[i].keyword, i);
        return t;
    }();
    const int row = kByKeyword.find(keyword);
    if (row < 0 || !(kItemRows[row].kinds & kindBit(kind))) return -1;
    return row;
}
// The index must come from findItemRow() or lie between 0 and itemRowCount() - 1; a -1 has to be
// sorted out by the caller first.
const ItemRow &itemRow(int index) { return kItemRows[index]; }
int itemRowCount() { return int(sizeof kItemRows / sizeof kItemRows[0]); }

int findSceneRow(std::string_view keyword) {
    // A plain search is enough for this short table; the keyword must match exactly, including
    // case.
    for (int i = 0; i < sceneRowCount(); ++i)
        if (keyword == kSceneRows[i].keyword) return i;
    return -1;
}
// Takes an index from findSceneRow() that is not -1, or one below sceneRowCount().
const SceneRow &sceneRow(int index) { return kSceneRows[index]; }
int sceneRowCount() { return int(sizeof kSceneRows / sizeof kSceneRows[0]); }

}  // namespace lwsim::lws
