// The keywords that begin the lines of a scene file, as the host writes them; a scene's
// last line without a line end is known to be whole only when it begins with one of them.
#include "ordinex/integrity.h"

#include <algorithm>
#include <array>

namespace ordinex {

namespace {

// The order of the entries carries no meaning: the first part is nearly alphabetical, the end is
// not, so a binary search would fail here. The size is taken from the list, and a new keyword may
// be added anywhere. Keep the comma after each entry, since C++ joins neighbouring string
// literals: without the one after "ZoomType", the compiler would silently make a single entry
// "ZoomTypeBoneRestDirection" and neither keyword would be found. Enter the whole first word of a
// line, without blanks or values, because that is what the lookup is given.
constexpr std::string_view kKeywords[] = {
    "AASamples", "APSDisplay", "APSRender", "AdaptiveSampling", "AdaptiveThreshold", "AddBone",
    "AddCamera", "AddLight", "AddNullObject", "AffectCaustics", "AmbIntensity", "AmbientColor",
    "AmbientIntensity", "AnimatedDither", "AntiAliasingLevel", "Antialiasing", "ApertureHeight", "BController",
    "BLimits", "BackdropColor", "BackdropFog", "BlurRadiosity", "BoneActive", "BoneMotion",
    "BoneName", "BoneRestLength", "BoneRestPosition", "CameraMotion", "CameraName", "CameraViewBG",
    "ChangeObject", "ChangeScene", "Channel", "CtrlPosItemBlend", "CtrlRotItemBlend", "CtrlScaleItemBlend",
    "CurrentCamera", "CurrentFrame", "CurrentLight", "CurrentObject", "CustomPixelRatio", "CustomSize",
    "DataOverlayLabel", "DefineView", "DepthBufferAA", "DepthOfField", "DiaphragmRotation", "DiaphragmSides",
    "DitherIntensity", "DoubleSidedAreaLights", "DynamicRangeLimit", "DynamicRangeMin", "EndPlugin", "FieldRendering",
    "FirstFrame", "FlareDissolve", "FlareIntensity", "FlareRandStreakDens", "FlareRandStreakInt", "FlareRandStreakSharp",
    "FlareRingColor", "FlareRingSize", "FocalDistance", "FogColor", "FogMaxAmount", "FogMaxDistance",
    "FogMinAmount", "FogMinDistance", "FogType", "FrameSize", "FrameStep", "FramesPerSecond",
    "FullTimeIK", "GlobalFieldRendering", "GlobalFilmHeight", "GlobalFrameSize", "GlobalMaskPosition", "GlobalMotionBlur",
    "GlobalMultiplier", "GlobalPixelAspect", "GoalItem", "GoalObject", "GoalObjective", "GoalStrength",
    "GraphEditorData", "GridNumber", "GridSize", "GroundColor", "HController", "HLimits",
    "IKAnchor", "IKFKBlending", "IKInitCustomFrame", "IKInitialState", "IKSoft", "IKSoftDistType",
    "IKSoftMax", "IKSoftMin", "ImageEditorData", "LWSC", "LastFrame", "LensFStop",
    "LensFlare", "LensFlareFade", "LensFlareOptions", "LgtIntensity", "LightColor", "LightFalloffType",
    "LightIntensity", "LightMotion", "LightName", "LightRange", "LightType", "LoadObject",
    "LoadObjectLayer", "LockedChannels", "MaskPosition", "MeshBackgroundGroup", "MotionBlur", "MotionBlurPasses",
    "NadirColor", "NodeDisplacement", "NodeDisplacementOrder", "NumChannels", "NumberOfClips", "ObjGIMaxPixelSpacing",
    "ObjGIMinPixelSpacing", "ObjGIRadiosityRays", "ObjGIRadiosityTolerance", "ObjGISecondaryBounceRays", "ObjectMotion", "OverlayColor_fv",
    "Oversampling", "PController", "PLimits", "ParentItem", "ParentObject", "PathAlignLookAhead",
    "PathAlignMaxLookSteps", "PathAlignReliableDist", "PivotPoint", "PivotPosition", "PivotRotation", "PixelAspect",
    "PixelAspectRatio", "PixelFilterForceMT", "Plugin", "PreviewFirstFrame", "PreviewFrameStep", "PreviewLastFrame",
    "RadiosityCacheFilePath", "RadiosityCacheModulus", "RadiosityDirectionalRays", "RadiosityFlags", "RadiosityIntensity", "RadiosityInterpolated",
    "RadiosityMaxPixelSpacing", "RadiosityMinPixelSpacing", "RadiosityMultiplier", "RadiosityRays", "RadiosityTolerance", "RadiosityTransparency",
    "RadiosityType", "RadiosityUseBehindTest", "RadiosityUseGradients", "RayCutoff", "RayPrecision", "RayRecursionLimit",
    "RayTraceEffects", "RayTraceOptimization", "ReconstructionFilter", "RenderLines", "RenderMode", "RenderRangeArbitrary",
    "RenderRangeObject", "RenderRangeType", "Resolution", "ResolutionMultiplier", "Sampler", "SaveAlpha",
    "SaveRGB", "SchematicPosition", "SecondaryBounceRays", "SegmentMemory", "ShadowColor", "ShadowOptions",
    "ShadowType", "ShowBone", "ShowCamera", "ShowFieldChart", "ShowFogEffect", "ShowFogRadius",
    "ShowLight", "ShowMotionPath", "ShowObject", "ShowSafeAreas", "ShutterEfficiency", "SkyColor",
    "SolidBackdrop", "SubPatchLevel", "SubdivisionOrder", "TargetItem", "UseGlobalBlur", "UseGlobalMask",
    "UseGlobalResolution", "UseObjGI", "ViewAimpoint", "ViewConfiguration", "ViewDirection", "ViewHeadlight",
    "ViewLevel", "ViewMBDofPreview", "ViewRotation", "ViewType", "ViewXRay", "ViewZoomFactor",
    "VolumeClipDiscance", "ZenithColor", "ZoomFactor", "ZoomType",    "BoneRestDirection", "BoneType", "BoneMaxRange", "BoneMinRange", "BoneWeightMapName", "BoneWeightMapOnly",
    "BoneNormalization", "BoneStrength", "BoneStrengthMultiply", "BoneFalloffType", "UseBonesFrom",
    "DistanceDissolve", "MaxDissolve", "UnseenBy", "PolygonEdge", "EdgeNominal", "MorphAmount", "MorphTarget",
    "MorphSurfaces", "MTSEMorphing", "UnaffectedByFog", "DisplacementMaps", "TargetObject", "ObjectDissolve",
    "LightConeAngle", "LightEdgeAngle", "BlurLength", "ParentBone", "EndBehavior",
};

}  // namespace

// truncationProblem asks this about the first word of a last line that has no line end. The whole
// word must match, with the same capitals: "AddLight" is found, while "AddLig" and "addlight" are
// not, and an empty word is not either, there being no empty entry. A keyword absent from the
// table therefore makes a complete scene look cut when that keyword begins its last line and no
// line end follows; a shortened form added to the table would let a line cut at that point pass.
bool isSceneKeyword(std::string_view word) {
    // A plain search from the front, which relies on no order in the table. The cost is small, as
    // truncationProblem needs at most one lookup for a scene. The comparison is by the characters
    // of the views, so the word may point into the scene's text and needs no copy or closing zero.
    return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

}  // namespace ordinex
