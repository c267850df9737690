/*
 * Wraps dlopen, dlsym and dlclose; RTLD_NOW makes unresolved symbols fail at load time, where the
 * reason can still be reported.
 */
#include "lwsim/runtime/module_library.h"

#include <dlfcn.h>

namespace lwsim {

void *openModuleLibrary(const std::string &path, std::string &why) {
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror also clears it, so the result is kept from a single call.
        const char *reason = dlerror();
        why = reason ? reason : "unknown reason";
    }
    return handle;
}

void *findModuleSymbol(void *handle, const char *name) { return dlsym(handle, name); }

void closeModuleLibrary(void *handle) { dlclose(handle); }

}  // namespace lwsim
