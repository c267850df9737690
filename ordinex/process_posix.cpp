/*
 * Finds the current folder and installs signal handlers through the POSIX calls.
 */
#include "ordinex/process.h"

#include <csignal>
#include <unistd.h>
#include <vector>

namespace ordinex {

std::string currentDirectory() {
    std::vector<char> buffer(4096);
    // Any failure of getcwd doubles the buffer, from 4096 bytes up to 1 MiB.
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (buffer.size() >= (1u << 20)) return ".";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

void handleEndingSignals(void (*handler)(int)) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::signal(sig, handler);
}

}  // namespace ordinex
