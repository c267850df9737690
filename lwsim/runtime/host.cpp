/*
 * Answers service lookups for modules and activates their servers. A module calls the static
 * globalFunc, which forwards to the host in gCurrent. The lookup tries registered services, then
 * cached records, then a module's own global server, which is activated with this host made
 * current. All hosts in the process share gCurrent, and each remembers the one it displaced.
 */
#include "lwsim/runtime/host.h"

namespace lwsim {

namespace {
Host *gCurrent = nullptr;
// Layout 9.6, build 2000: product code 1 (Layout), major 9, minor 6.
constexpr unsigned int kProductInfo = (9u << 20) | (6u << 16) | (2000u << 4) | 1u;
}  // namespace

Host::Host() : productInfo_(kProductInfo), previous_(gCurrent) { gCurrent = this; }

Host::~Host() {
    if (gCurrent == this) gCurrent = previous_;
}

Host *Host::current() { return gCurrent; }

// Static because modules receive it as a plain function pointer, which cannot carry a host;
// gCurrent supplies it instead.
void *Host::globalFunc(const char *serviceName, int useMode) {
    if (!gCurrent || !serviceName) return nullptr;
    return gCurrent->lookup(serviceName, useMode);
}

void Host::provide(const std::string &name, void *record) {
    services_[name] = [record](int) { return record; };
}

void Host::provide(const std::string &name, ServiceFactory factory) { services_[name] = std::move(factory); }

void Host::withdraw(const std::string &name) { services_.erase(name); }

void *Host::lookup(const char *name, int useMode) {
    void *found = nullptr;
    if (auto it = services_.find(name); it != services_.end()) {
        // A factory that returns null ends the search here; the later sources are not tried.
        found = it->second(useMode);
    } else if (auto g = globalServers_.find(name); g != globalServers_.end()) {
        found = g->second;
    } else if (const Server *server = modules_.find(LWGLOBALSERVICE_CLASS, name)) {
        LWGlobalService service{server->name.c_str(), nullptr};
        if (activate(*server, LWGLOBALSERVICE_VERSION, &service) == AFUNC_OK && service.data) {
            // Only a success is cached, so later lookups reuse the record, while a server that
            // failed is activated again next time.
            globalServers_[name] = service.data;
            found = service.data;
        }
    }
    if (lookups_.size() < kMaxLoggedLookups) lookups_.emplace_back(name, found != nullptr);
    return found;
}

int Host::activate(const Server &server, int version, void *local, void *serverData) {
    // Activations can nest, across hosts too, so the previous pointer is put back rather than
    // cleared.
    Host *saved = gCurrent;
    gCurrent = this;
    int status = server.activate(version, &Host::globalFunc, local, serverData);
    gCurrent = saved;
    return status;
}

int Host::activateAnyVersion(const Server &server, int newestVersion, int oldestVersion, void *local,
                             int *acceptedVersion) {
    int status = AFUNC_BADVERSION;
    if (acceptedVersion) *acceptedVersion = 0;
    for (int v = newestVersion; v >= oldestVersion; --v) {
        status = activate(server, v, local);
        // Only a version refusal moves on: with versions 3 to 2, a server refusing 3 is offered 2,
        // but any other failure at 3 is returned at once.
        if (status != AFUNC_BADVERSION) {
            if (acceptedVersion && status == AFUNC_OK) *acceptedVersion = v;
            break;
        }
    }
    return status;
}

const char *Host::directory(const std::string &kind) const {
    auto it = directories_.find(kind);
    return it == directories_.end() ? nullptr : it->second.c_str();
}

}  // namespace lwsim
