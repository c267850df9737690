// Emptying the shared lists when the last instance goes.
#include "engine/shared_lists.h"

#include "engine/module_state.h"

namespace vantrix {

// Handles are destroyed first and each list cleared after its loop, so a repeated call finds no
// stale handle to destroy twice.
void emptySharedLists(ModuleState &state) {
    const LWEnvelopeFuncs *envelopes = state.host.envelopeFuncs;
    for (SharedEnvelope &e : state.envelopes)
        if (e.envelope && envelopes && envelopes->destroy) envelopes->destroy(e.envelope);
    state.envelopes.clear();

    if (!state.sliders.empty()) {
        // Requested only when there are sliders; if it stays null, the loop skips the panels but
        // still destroys their envelopes.
        const auto *panels = state.host.global
                                 ? static_cast<const LWPanelFuncs *>(state.host.global(LWPANELFUNCS_GLOBAL, GFUSE_TRANSIENT))
                                 : nullptr;
        for (SliderPanel &s : state.sliders) {
            // The panel goes first, so its envelope outlives it.
            if (s.panel && panels && panels->destroy) panels->destroy(s.panel);
            if (s.envelope && envelopes && envelopes->destroy) envelopes->destroy(s.envelope);
        }
        state.sliders.clear();
    }

    // Called even with no textures listed, and before the loop, while the listed textures still
    // exist.
    if (state.textureHooks.closeEditor) state.textureHooks.closeEditor(state);
    for (SharedTexture &t : state.textures)
        if (t.texture && state.textureHooks.destroyTexture) state.textureHooks.destroyTexture(state, t.texture);
    state.textures.clear();
}

}  // namespace vantrix
