// The follower instances: the module's handle table, creation from the preset, copy.
#include "bonewright/messages.h"
#include "bonewright/module_state.h"

#include <algorithm>

namespace bonewright {

Follower *createFollower(ModuleState &state, LWItemID item, LWError *err) {
    FollowerServices svc;
    // Bound before the instance exists, so a failure leaves the table untouched.
    if (bindFollowerServices(state.global, svc, nullptr) != kEverythingOk) {
        if (err) *err = errorText(kBadGlobal);
        return nullptr;
    }
    auto f = std::make_unique<Follower>();
    f->svc = svc;
    f->item = item;
    f->settings = state.preset;
    state.followers.push_back(std::move(f));
    // The table owns the instance. Its address stays valid as the table grows, since only the
    // unique_ptrs move.
    return state.followers.back().get();
}

bool ownsFollower(const ModuleState &state, const Follower *f) {
    return f && std::any_of(state.followers.begin(), state.followers.end(),
                            [f](const std::unique_ptr<Follower> &p) { return p.get() == f; });
}

void destroyFollower(ModuleState &state, Follower *f) {
    auto it = std::find_if(state.followers.begin(), state.followers.end(),
                           [f](const std::unique_ptr<Follower> &p) { return p.get() == f; });
    // An unknown or already removed pointer is compared but never dereferenced.
    if (it == state.followers.end()) return;
    // Must precede the erase, because the panel's callbacks hold a pointer to this instance.
    closeFollowerPanel(**it);
    state.followers.erase(it);
}

void copyFollower(Follower &to, const Follower &from) {
    if (&to == &from) return;
    // Item, services and panel stay with the target.
    to.settings = from.settings;
}

}  // namespace bonewright
