// The simulated host's spine: the global lookup over named services, the event log,
// the scripted user, the loaded modules and the folders and product it reports.
// Service families (lwsim/services/) register their records here; the scene model and
// the Layout or Modeler session that own them live beside it.
#pragma once

#include "lwhost/module.h"
#include "lwsim/runtime/event_log.h"
#include "lwsim/runtime/module_registry.h"
#include "lwsim/runtime/scripted_user.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lwsim {

// The LayoutGeneric version the simulated host offers first; a generic that refuses it is
// offered 2 (the record is the same).
inline constexpr int kNewestGenericVersion = 3;

class Host {
public:
    // A service record, or a function that yields it at lookup time (for records the host
    // fills anew on each lookup, such as the scene info).
    using ServiceFactory = std::function<void *(int useMode)>;

    Host();   // becomes the current host, answering GlobalFunc
    ~Host();  // the previous host becomes current again
    Host(const Host &) = delete;
    Host &operator=(const Host &) = delete;

    static Host *current();
    // The GlobalFunc *handed to modules: looks the name up in the current host.
    static void *globalFunc(const char *serviceName, int useMode);

    void provide(const std::string &name, void *record);
    void provide(const std::string &name, ServiceFactory factory);
    void withdraw(const std::string &name);
    bool provides(const std::string &name) const { return services_.count(name) != 0; }
    // Built-in services first, then a "Global" server of that name from a loaded module.
    // The first kMaxLoggedLookups lookups are recorded (name and whether it was found) for
    // tests: handlers look globals up at every evaluation, and a record of every one would
    // grow without bound during a long play.
    static constexpr std::size_t kMaxLoggedLookups = 4096;
    void *lookup(const char *name, int useMode);
    const std::vector<std::pair<std::string, bool>> &lookups() const { return lookups_; }

    // Activates a server; exceptions never escape a module, but a host bug must not either.
    int activate(const Server &server, int version, void *local, void *serverData = nullptr);
    // Activates a server with the class's version, then with older ones while it answers
    // bad version; returns the last status and the version that was accepted (0 if none).
    int activateAnyVersion(const Server &server, int newestVersion, int oldestVersion, void *local,
                           int *acceptedVersion = nullptr);

    EventLog &log() { return log_; }
    ScriptedUser &user() { return user_; }
    ModuleRegistry &modules() { return modules_; }

    // "Directory Info" and "Product Info" answers.
    void setDirectory(const std::string &kind, const std::string &path) { directories_[kind] = path; }
    const char *directory(const std::string &kind) const;
    unsigned int &productInfo() { return productInfo_; }

private:
    std::map<std::string, ServiceFactory> services_;
    std::map<std::string, void *> globalServers_;  // records published by "Global" servers
    std::vector<std::pair<std::string, bool>> lookups_;
    EventLog log_;
    ScriptedUser user_;
    std::map<std::string, std::string> directories_;
    unsigned int productInfo_;
    Host *previous_ = nullptr;
    ModuleRegistry modules_;  // last member: modules shut down before anything else goes
};

}  // namespace lwsim
