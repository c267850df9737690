#include "ordinex/endings.h"

#include <csignal>
#include <unistd.h>

namespace ordinex {

namespace {
volatile sig_atomic_t g_interruptStatus = -1;
}

void setInterruptExitStatus(int status) noexcept { g_interruptStatus = status; }

void endIfInterruptHasStatus(int sig) noexcept {
    if (sig == SIGINT && g_interruptStatus >= 0) ::_exit(g_interruptStatus);
}

}  // namespace ordinex
