// Plug-in modules loaded by the simulated host: their descriptors and server tables.
#pragma once

#include "lwhost/module.h"

#include <memory>
#include <string>
#include <vector>

namespace lwsim {

struct LoadedModule {
    std::string path;              // file it came from, or the name given for a built-in one
    void *handle = nullptr;        // loaded library (module_library.h); null for a registered descriptor
    ModuleDescriptor *descriptor = nullptr;
    void *startupToken = nullptr;
};

struct Server {
    std::string className;
    std::string name;
    ActivateFunc *activate = nullptr;
    const LoadedModule *module = nullptr;
};

class ModuleRegistry {
public:
    ModuleRegistry() = default;
    ModuleRegistry(const ModuleRegistry &) = delete;
    ModuleRegistry &operator=(const ModuleRegistry &) = delete;
    ~ModuleRegistry();  // shuts every module down and unloads it

    // Loads a module file, check its descriptor and register its servers.
    // Returns false with a message when the file is not a usable module.
    bool loadFile(const std::string &path, std::string &error);
    // Loads every "*.p" file of a folder in name order; failures are returned as messages.
    std::vector<std::string> loadFolder(const std::string &dir);
    // Registers a descriptor linked into the program (unit tests).
    bool registerDescriptor(ModuleDescriptor *descriptor, const std::string &name, std::string &error);

    const Server *find(const std::string &className, const std::string &name) const;
    std::vector<const Server *> ofClass(const std::string &className) const;
    const std::vector<Server> &servers() const { return servers_; }
    size_t moduleCount() const { return modules_.size(); }

private:
    bool adopt(std::unique_ptr<LoadedModule> module, std::string &error);

    std::vector<std::unique_ptr<LoadedModule>> modules_;
    std::vector<Server> servers_;
};

}  // namespace lwsim
