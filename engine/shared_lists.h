// The module-wide lists that all instances share: the scene tools' custom envelopes and
// slider panels, and the custom textures. They live while at least one instance lives.
#ifndef VANTRIX_ENGINE_SHARED_LISTS_H
#define VANTRIX_ENGINE_SHARED_LISTS_H

#include "engine/text.h"
#include "lwhost/lwhost.h"

namespace vantrix {

struct ModuleState;

struct SharedEnvelope {
    FixedText<255> name;
    FixedText<255> groupName;
    int type = 4;
    double real1 = 0.0, real2 = 1.0;
    LWEnvelopeID envelope = nullptr;   // destroyed through "Animation Envelopes"
};

struct SliderPanel {
    LWPanelID panel = nullptr;         // destroyed through "LWPanelServices"
    LWEnvelopeID envelope = nullptr;
};

struct SharedTexture {
    FixedText<255> name;
    int type = 3;
    LWTextureID texture = nullptr;
};

// The texture services are bound by the texture tools; until they are, textures are only
// dropped from the list.
struct TextureHooks {
    void (*closeEditor)(ModuleState &state) = nullptr;                       // "Texture Editor 2"
    void (*destroyTexture)(ModuleState &state, LWTextureID texture) = nullptr;  // "Texture Functions"
    // Brings the texture to the time and evaluates it at an object and world position:
    // returns 1 and the value (value kind) or the colour in rgb, 0 when it cannot.
    int (*evaluateTexture)(ModuleState &state, LWTextureID texture, double time, int frame, const double position[3],
                           double &value, double rgb[3]) = nullptr;
};

// Destroys every envelope, slider panel and texture of the lists and empties them.
void emptySharedLists(ModuleState &state);

}  // namespace vantrix

#endif
