// The module's textures through the host's "Texture Functions": destroyed with the texture
// list, and evaluated at a spot for TEX and the texture displacements.
#include <algorithm>

#include "host/vantrix.h"

namespace vantrix {

namespace {

const LWTextureFuncs *textureFuncs(const ModuleState &state) {
    if (!state.host.global) return nullptr;
    return static_cast<const LWTextureFuncs *>(state.host.global(LWTEXTUREFUNCS_GLOBAL, GFUSE_TRANSIENT));
}

void destroyTexture(ModuleState &state, LWTextureID texture) {
    const LWTextureFuncs *tex = textureFuncs(state);
    if (tex && tex->destroy) tex->destroy(texture);
}

// The spot the host evaluates at: object and world position the given point, both transforms
// identity, unit normals and ray, a spot size of 0.001.
LWMicropol spotAt(const double position[3]) {
    LWMicropol mp{};
    for (int k = 0; k < 3; ++k) {
        mp.oPos[k] = mp.wPos[k] = position[k];
        mp.oScl[k] = 1.0;
    }
    mp.gNorm[1] = mp.wNorm[1] = 1.0;
    mp.ray[2] = 1.0;
    mp.spotSize = 0.001;
    for (int k = 0; k < 9; k += 4) mp.oXfrm[k] = mp.wXfrm[k] = 1.0;
    mp.context = TCC_ANY;
    return mp;
}

int evaluateTexture(ModuleState &state, LWTextureID texture, double time, int frame, const double position[3],
                    double &value, double rgb[3]) {
    const LWTextureFuncs *tex = textureFuncs(state);
    if (!tex || !tex->evaluate || !texture) return 0;
    if (tex->newtime) tex->newtime(texture, time, frame);
    LWMicropol mp = spotAt(position);
    double colour[3] = {0, 0, 0};
    value = tex->evaluate(texture, &mp, colour);
    std::copy(colour, colour + 3, rgb);
    return 1;
}

}  // namespace

void bindTextureHooks(ModuleState &state) {
    state.textureHooks.destroyTexture = destroyTexture;
    state.textureHooks.evaluateTexture = evaluateTexture;
}

}  // namespace vantrix
