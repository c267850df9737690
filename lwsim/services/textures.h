// "Texture Functions": textures a module creates, saves, loads and destroys. A texture keeps
// its name, its return type and the body of its block ("{ Texture" ... "}") as lines, so a
// scene that carries one writes it back unchanged. Evaluation, layers and gradient contexts
// are not offered.
#pragma once

#include "lwhost/textures.h"
#include "lwsim/services/procedural_texture.h"

#include <memory>
#include <string>
#include <vector>

namespace lwsim {

class Host;

struct Texture {
    int returnType = TRT_SCALAR;
    std::string name;
    std::vector<std::string> body;  // the lines between "{ Texture" and its "}"
    ProceduralTexture pattern;      // what the body describes; read again when the body changes
    double time = 0;                // of the last newtime
};

class TextureServices {
public:
    explicit TextureServices(Host &host);
    ~TextureServices();
    TextureServices(const TextureServices &) = delete;
    TextureServices &operator=(const TextureServices &) = delete;

    static TextureServices *of(const Host &host);  // null when not installed
    static TextureServices *current();             // of the current host

    Texture *create(int returnType, std::string name);
    bool destroy(LWTextureID id);
    Texture *live(LWTextureID id) const;  // null for an id this host did not hand out
    // What the host's load and save entries do, with the reason when they fail (the entries
    // themselves report nothing): a block that does not read whole leaves the texture as it was.
    LWError load(LWTextureID id, const LWLoadState *ls);
    LWError save(LWTextureID id, const LWSaveState *ss);
    const std::vector<std::unique_ptr<Texture>> &textures() const { return textures_; }

    static LWTextureID idOf(const Texture *t) { return reinterpret_cast<LWTextureID>(const_cast<Texture *>(t)); }

private:
    Host *host_;
    std::vector<std::unique_ptr<Texture>> textures_;
};

// Provides "Texture Functions" on the host (once; a second call changes nothing).
TextureServices &installTextureServices(Host &host);

}  // namespace lwsim
