// "Instance Update": a module says one of its instances changed. The model evaluates on
// demand, so nothing is stale; the session hears of it through onInstanceUpdate.
#include "lwhost/instupdate.h"
#include "lwsim/services/records.h"

namespace lwsim::services {

namespace {

void instanceUpdate(const char *className, LWInstance inst) {
    guard([&] {
        SceneServices *s = SceneServices::current();
        if (!s) return;
        ++s->instanceUpdates;
        if (s->onInstanceUpdate) s->onInstanceUpdate(className ? className : "", inst);
    });
}

}  // namespace

void *instanceUpdateRecord() { return reinterpret_cast<void *>(&instanceUpdate); }

}  // namespace lwsim::services
