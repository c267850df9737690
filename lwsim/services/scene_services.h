// The Layout scene services over a scene model: "LW Item Info 2" and "3", "LW Object Info 3",
// "LW Bone Info" and "3", "LW Light Info", "LW Camera Info", "LW Scene Info" and "2",
// "LW Interface Info 2" and "3", "Channel Info", "Animation Envelopes", "Scene Objects 3"
// and "4" and "Instance Update".
//
// Every record answers for the scene of the current host (Host::current()). Ids handed in
// by modules are checked against the scene: an unknown item, channel, group, envelope or key
// gives the record's empty answer (null, 0, nothing written), never a crash.
// Units as the host shows them: positions in metres, rotations and camera angles in radians,
// light cone and edge angles in degrees (as the scene stores them), focal length in mm.
#pragma once

#include "lwhost/items.h"
#include "lwhost/scene.h"
#include "lwsim/model/scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lwsim {

class Host;

// Provides the services above on the host, answering for `scene` (which may be changed later
// with setScene). A second call only changes the scene. The services live as long as the host.
class SceneServices;
SceneServices &installSceneServices(Host &host, Scene &scene);

class SceneServices {
public:
    SceneServices(Host &host, Scene &scene);
    ~SceneServices();
    SceneServices(const SceneServices &) = delete;
    SceneServices &operator=(const SceneServices &) = delete;

    static SceneServices *of(const Host &host);  // null when not installed
    static SceneServices *current();             // of the current host
    static Scene *currentScene();                // the scene the records answer for, or null

    Host &host() const { return *host_; }
    Scene *scene() const { return scene_; }
    void setScene(Scene &scene);
    // No scene: every record gives its empty answer (while a session shuts down).
    void clearScene();

    // "Instance Update": called with the class name and the instance a module named.
    std::function<void(const std::string &className, LWInstance inst)> onInstanceUpdate;
    size_t instanceUpdates = 0;  // how many calls came in

    // "LW Scene Info" and "2" are live: filled again whenever the scene changes what they show,
    // at the same addresses for the life of the services, as the host keeps them while a scene
    // is loaded. The interface record is filled at every lookup.
    LWSceneInfo *sceneInfo();
    LWSceneInfo2 *sceneInfo2();
    LWInterfaceInfo3 *interfaceInfo();  // also the leading entries of "LW Interface Info 2"

private:
    void fillSceneInfo();

    Host *host_;
    Scene *scene_;
    LWSceneInfo sceneInfo_{};
    LWSceneInfo2 sceneInfo2_{};
    LWInterfaceInfo3 interfaceInfo_{};
    std::string name_, fileName_;
    std::shared_ptr<const std::function<void()>> summaryListener_;
    std::vector<LWItemID> selection_;
};

}  // namespace lwsim
