/*
 * Brings modules into the process, from library files or linked-in descriptors, and keeps a flat
 * list of the servers they offer. Both routes end in adopt, which checks the descriptor, runs the
 * module's startup and copies its server table into servers_. Lookups scan that list in
 * registration order. Modules stay loaded until the registry is destroyed.
 */
#include "lwsim/runtime/module_registry.h"

#include "lwsim/runtime/module_library.h"

#include <algorithm>
#include <filesystem>

namespace lwsim {

namespace {
constexpr size_t kMaxServers = 4096;  // a table without its terminator must not run away
}

ModuleRegistry::~ModuleRegistry() {
    // Modules go in reverse order of loading. Each shutdown runs before its library is closed,
    // because the function and the descriptor live in that library.
    for (auto it = modules_.rbegin(); it != modules_.rend(); ++it) {
        LoadedModule &m = **it;
        if (m.descriptor && m.descriptor->shutdown) m.descriptor->shutdown(m.startupToken);
        if (m.handle) closeModuleLibrary(m.handle);
    }
}

// Nothing is added to the registry on failure. The library handle is not closed here; that is left
// to loadFile, which opened it.
bool ModuleRegistry::adopt(std::unique_ptr<LoadedModule> module, std::string &error) {
    ModuleDescriptor *d = module->descriptor;
    if (d->sysSync != MOD_SYSSYNC) {
        error = module->path + ": not a plug-in module (bad synchronisation word)";
        return false;
    }
    if (!d->serverDefs) {
        error = module->path + ": the module has no server table";
        return false;
    }
    if (d->startup) {
        module->startupToken = d->startup();
        // A null token means failure, but only when the module has a startup function; without one
        // the token stays null and the module is accepted.
        if (!module->startupToken) {
            error = module->path + ": the module's startup failed";
            return false;
        }
    }
    // Taken before the move empties the pointer. The address stays good as modules_ grows, because
    // the vector holds unique_ptrs and not the modules themselves.
    const LoadedModule *owner = module.get();
    modules_.push_back(std::move(module));
    for (size_t i = 0; i < kMaxServers && d->serverDefs[i].className; ++i) {
        const ServerRecord &r = d->serverDefs[i];
        // An incomplete entry is skipped without ending the table; only a null className does
        // that.
        if (!r.name || !r.activate) continue;
        servers_.push_back(Server{r.className, r.name, r.activate, owner});
    }
    return true;
}

bool ModuleRegistry::loadFile(const std::string &path, std::string &error) {
    std::string why;
    void *handle = openModuleLibrary(path, why);
    if (!handle) {
        error = path + ": cannot load module (" + why + ")";
        return false;
    }
    auto *descriptor = static_cast<ModuleDescriptor *>(findModuleSymbol(handle, LWMODULE_DESCRIPTOR_SYMBOL));
    if (!descriptor) {
        error = path + ": no module descriptor (" LWMODULE_DESCRIPTOR_SYMBOL ")";
        closeModuleLibrary(handle);
        return false;
    }
    auto module = std::make_unique<LoadedModule>();
    module->path = path;
    module->handle = handle;
    module->descriptor = descriptor;
    if (!adopt(std::move(module), error)) {
        // The module object is gone by now, so the local copy of the handle is used to close the
        // library.
        closeModuleLibrary(handle);
        return false;
    }
    return true;
}

std::vector<std::string> ModuleRegistry::loadFolder(const std::string &dir) {
    std::vector<std::string> failures;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".p") files.push_back(entry.path());
    if (ec) failures.push_back(dir + ": cannot read the modules folder (" + ec.message() + ")");
    // Directory iteration has no fixed order, and load order decides which of two servers with the
    // same class and name is found.
    std::sort(files.begin(), files.end());
    for (const auto &f : files) {
        std::string error;
        if (!loadFile(f.string(), error)) failures.push_back(error);
    }
    return failures;
}

// The handle stays null, so the destructor runs the module's shutdown but has no library to close.
bool ModuleRegistry::registerDescriptor(ModuleDescriptor *descriptor, const std::string &name,
                                        std::string &error) {
    auto module = std::make_unique<LoadedModule>();
    module->path = name;
    module->descriptor = descriptor;
    return adopt(std::move(module), error);
}

// The first match wins. The pointer is into servers_, so loading another module may invalidate it.
const Server *ModuleRegistry::find(const std::string &className, const std::string &name) const {
    for (const auto &s : servers_)
        if (s.className == className && s.name == name) return &s;
    return nullptr;
}

std::vector<const Server *> ModuleRegistry::ofClass(const std::string &className) const {
    std::vector<const Server *> out;
    for (const auto &s : servers_)
        if (s.className == className) out.push_back(&s);
    return out;
}

}  // namespace lwsim
