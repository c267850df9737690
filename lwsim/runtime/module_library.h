// Loading a module file into the process: dlopen on POSIX systems, LoadLibrary on Windows
// (module_library_posix.cpp, module_library_windows.cpp).
#pragma once

#include <string>

namespace lwsim {

// The module's handle, or null with the system's reason in `why`.
void *openModuleLibrary(const std::string &path, std::string &why);
// The address of an exported symbol, or null.
void *findModuleSymbol(void *handle, const char *name);
void closeModuleLibrary(void *handle);

}  // namespace lwsim
