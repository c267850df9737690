// What the ending signals do once the run's work is done: Ctrl-C at the final screen ends a
// run whose scene was written with the status of that run, not as an interrupted one.
#pragma once

namespace ordinex {

// From now on SIGINT ends the program with `status` (after the handlers' cleaning up);
// -1 (the start) lets it end the program as the signal does.
void setInterruptExitStatus(int status) noexcept;

// Called by the signal handlers after they have cleaned up: ends the program with the
// status set for `sig`, or returns when the signal is to take its own course.
void endIfInterruptHasStatus(int sig) noexcept;

}  // namespace ordinex
