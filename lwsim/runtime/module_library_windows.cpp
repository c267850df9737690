/*
 * Loads and unloads modules through the Win32 library calls and turns a failed load's error code
 * into readable text.
 */
#include "lwsim/runtime/module_library.h"

#include <windows.h>

namespace lwsim {

namespace {

// The system allocates the text buffer, so it is copied and then released with LocalFree. Trailing
// line ends are cut so that the text fits inside a longer message; a code without any text is
// reported by its number.
std::string systemMessage(DWORD error) {
    char *text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = n && text ? std::string(text, n) : "";
    if (text) LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(error) : message;
}

}  // namespace

void *openModuleLibrary(const std::string &path, std::string &why) {
    // No "cannot load" box from the system: the caller reports the failure itself.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // With a full path, the altered search order looks for the module's dependent DLLs in the
    // module's own folder.
    HMODULE module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Read before SetErrorMode is called again, since another system call may replace the load's
    // error.
    const DWORD error = GetLastError();
    SetErrorMode(previous);
    if (!module) why = systemMessage(error);
    return reinterpret_cast<void *>(module);
}

void *findModuleSymbol(void *handle, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

void closeModuleLibrary(void *handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

}  // namespace lwsim
