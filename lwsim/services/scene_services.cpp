/*
 * Ties a Scene to a Host and answers the host's lookups of the scene records. installSceneServices
 * builds one state per host and shares it among the entries it provides; a later call only swaps
 * the scene. A map from host to state lets code that is handed no state find the scene through
 * Host::current(), and the id helpers check against that scene. With no current host, no services
 * or no scene, those helpers give null.
 */
#include "lwsim/services/scene_services.h"

#include "lwhost/channels.h"
#include "lwhost/instupdate.h"
#include "lwhost/sceneobjects.h"
#include "lwsim/runtime/host.h"
#include "lwsim/services/records.h"
#include "lwsim/services/textures.h"

#include <cstring>
#include <map>
#include <memory>

namespace lwsim {

namespace {

// The pointers are not owned: the constructor enters each state and the destructor takes it out.
std::map<const Host *, SceneServices *> &states() {
    static std::map<const Host *, SceneServices *> s;
    return s;
}

}  // namespace

SceneServices::SceneServices(Host &host, Scene &scene) : host_(&host), scene_(nullptr) {
    states()[&host] = this;
    setScene(scene);
}

void SceneServices::setScene(Scene &scene) {
    // Only the address is kept. It must be set before the fill below, which reads the scene
    // through it.
    scene_ = &scene;
    // A new listener: the one the last scene holds expires with the old one.
    summaryListener_ = std::make_shared<const std::function<void()>>([this] { fillSceneInfo(); });
    scene.setSummaryListener(summaryListener_);
    // Shows the new scene at once instead of waiting for its first change.
    fillSceneInfo();
}

void SceneServices::clearScene() {
    scene_ = nullptr;
    summaryListener_.reset();
    // With no scene this fills the records from an empty Scene, so pointers a module already holds
    // no longer show the old one's figures.
    fillSceneInfo();
}

// Runs when the host drops its services (the host is going away).
SceneServices::~SceneServices() {
    // A second state built for the same host replaces the entry, so the older one must not erase
    // what is no longer its own.
    auto it = states().find(host_);
    if (it != states().end() && it->second == this) states().erase(it);
}

SceneServices *SceneServices::of(const Host &host) {
    auto it = states().find(&host);
    return it == states().end() ? nullptr : it->second;
}

SceneServices *SceneServices::current() {
    Host *h = Host::current();
    return h ? of(*h) : nullptr;
}

Scene *SceneServices::currentScene() {
    SceneServices *s = current();
    return s ? s->scene_ : nullptr;
}

namespace services {

Item *itemOf(LWItemID id) {
    Scene *s = SceneServices::currentScene();
    return s && id ? s->item(id) : nullptr;
}

LWItemID idOf(const Item *item) { return item ? item->id() : LWITEM_NULL; }

Channel *channelOf(LWChannelID id) {
    Scene *s = SceneServices::currentScene();
    // The id is the object's address, as idOf made it. The cast proves nothing; the pointer is
    // handed out only after isLive accepts it. Groups and envelopes work the same way.
    auto *c = reinterpret_cast<Channel *>(id);
    return s && c && s->isLive(c) ? c : nullptr;
}

ChannelGroup *groupOf(LWChanGroupID id) {
    Scene *s = SceneServices::currentScene();
    auto *g = reinterpret_cast<ChannelGroup *>(id);
    return s && g && s->isLive(g) ? g : nullptr;
}

Envelope *envelopeOf(LWEnvelopeID id) {
    Scene *s = SceneServices::currentScene();
    auto *e = reinterpret_cast<Envelope *>(id);
    return s && e && s->isLive(e) ? e : nullptr;
}

const char *serverAt(const std::vector<std::unique_ptr<HandlerAttachment>> &handlers, const char *className,
                     int index) {
    if (!className || index < 1) return nullptr;
    // Counts only handlers of the wanted class: among classes A, B, A, index 2 of A is the third
    // handler.
    int n = 0;
    for (const auto &h : handlers)
        if (std::strcmp(h->className(), className) == 0 && ++n == index) return h->serverName().c_str();
    return nullptr;
}

}  // namespace services

SceneServices &installSceneServices(Host &host, Scene &scene) {
    // Returns before anything is provided again, so the entries and the record addresses stay as
    // they were.
    if (SceneServices *s = SceneServices::of(host)) {
        s->setScene(scene);
        return *s;
    }
    // The host's service table owns the state: it goes with the host.
    auto state = std::make_shared<SceneServices>(host, scene);
    // Each entry returns only its record but also holds a share of the state, which keeps the
    // state alive as long as the entry.
    auto provide = [&](const char *name, void *record) {
        host.provide(name, [state, record](int) { return record; });
    };
    using namespace services;
    provide(LWITEMINFO_GLOBAL, itemInfoRecord());
    provide(LWITEMINFO3_GLOBAL, itemInfo3Record());
    provide(LWOBJECTINFO_GLOBAL, objectInfoRecord());
    provide(LWBONEINFO_GLOBAL, boneInfoRecord());
    provide(LWBONEINFO3_GLOBAL, boneInfo3Record());
    provide(LWLIGHTINFO_GLOBAL, lightInfoRecord());
    provide(LWCAMERAINFO_GLOBAL, cameraInfoRecord());
    provide(LWCHANNELINFO_GLOBAL, channelInfoRecord());
    provide(LWENVELOPEFUNCS_GLOBAL, envelopeFuncsRecord());
    provide(LWOBJECTFUNCS3_GLOBAL, sceneObjects3Record());
    provide(LWOBJECTFUNCS4_GLOBAL, sceneObjects4Record());
    provide(LWINSTUPDATE_GLOBAL, instanceUpdateRecord());
    SceneServices *raw = state.get();
    // These records are members of the state and are filled at lookup, so the entry calls a method
    // instead of keeping a fixed pointer. raw stays valid because state is captured beside it.
    host.provide(LWSCENEINFO_GLOBAL, [state, raw](int) -> void * { return raw->sceneInfo(); });
    host.provide(LWSCENEINFO2_GLOBAL, [state, raw](int) -> void * { return raw->sceneInfo2(); });
    // Both interface names answer with the same record.
    host.provide(LWINTERFACEINFO2_GLOBAL, [state, raw](int) -> void * { return raw->interfaceInfo(); });
    host.provide(LWINTERFACEINFO3_GLOBAL, [state, raw](int) -> void * { return raw->interfaceInfo(); });
    installTextureServices(host);  // "Texture Functions": the host's textures outlive scenes
    // The local share ends here; the entries' shares keep the reference valid.
    return *raw;
}

}  // namespace lwsim
