// The C records the UI services hand to modules (one source each), for installUiServices.
#pragma once

#include "lwhost/panels.h"
#include "lwhost/xpanel.h"

#include <exception>

namespace lwsim {

class Host;

void *panelFuncsRecord();     // "LWPanelServices"
void *xpanelFuncsRecord();    // "LWXPanel"
inline constexpr int kXPanelVersion = 1;  // the interface version its record reports
void *messageFuncsRecord();   // "Info Messages"
void *messageFuncs2Record();  // "Info Messages 2"
void *fileRequestRecord();    // "File Request 2": the LWFileActivateFunc itself
void *dirInfoRecord();        // "Directory Info": the LWDirInfoFunc *itself
void setDirectoryDefaults(Host &host);

// Runs host code for a module: nothing may unwind into the caller, which is C.
template <class R, class F>
R guarded(R fallback, F &&body) noexcept {
    try {
        return body();
    } catch (...) {
        return fallback;
    }
}
template <class F>
void guarded(F &&body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace lwsim
