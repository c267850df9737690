/*
 * Finds the current folder and installs signal handlers through the Windows calls.
 */
#include "ordinex/process.h"

#include <csignal>
#include <vector>
#include <windows.h>

namespace ordinex {

std::string currentDirectory() {
    std::vector<char> buffer(MAX_PATH);
    while (true) {
        const DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
        if (n == 0) return ".";
        // When the path fits, n is its length without the ending null; otherwise it is the size
        // needed, null included.
        if (n < buffer.size()) break;
        if (n > (1u << 20)) return ".";
        buffer.resize(n + 1);
    }
    std::string path = buffer.data();
    for (char &c : path)
        if (c == '\\') c = '/';
    return path;
}

// Ctrl-C and Ctrl-Break reach a console program as SIGINT and SIGBREAK.
void handleEndingSignals(void (*handler)(int)) {
    for (int sig : {SIGINT, SIGTERM, SIGBREAK}) ::signal(sig, handler);
}

}  // namespace ordinex
