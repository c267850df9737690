// The equation module: one "Global" server, "ExpressEval", whose record evaluates the
// arithmetic the engine leaves in its texts.
#include "equation/evaluator.h"
#include "lwhost/eval.h"
#include "lwhost/module.h"
#include "lwhost/platform.h"

#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

int checkEntry(const char *text, char *msg, int msgLen) {
    try {
        equation::CheckResult r = equation::check(text ? std::string_view(text) : std::string_view());
        if (msg && msgLen > 0) std::snprintf(msg, static_cast<std::size_t>(msgLen), "%s", r.message);
        return r.ok ? 0 : static_cast<int>(r.offset) + 1;
    } catch (...) {
        return 1;
    }
}

int vocabularyEntry() { return equation::vocabularySize(); }

double evaluateEntry(const char *text, double x, double y, double z, double t) {
    try {
        return text ? equation::evaluate(text, x, y, z, t) : 0.0;
    } catch (...) {
        return 0.0;
    }
}

// The record never changes; every host lookup gets the same one.
ExpressEvalFuncs evalFuncs = {checkEntry, vocabularyEntry, evaluateEntry};

int activateExpressEval(int version, GlobalFunc, void *local, void *) {
    if (version != LWGLOBALSERVICE_VERSION) return AFUNC_BADVERSION;
    if (!local) return AFUNC_BADLOCAL;
    static_cast<LWGlobalService *>(local)->data = &evalFuncs;
    return AFUNC_OK;
}

// Nothing to set up: a non-null token tells the host the module started.
void *startup() { return &evalFuncs; }
void shutdown(void *) {}

ServerTagInfo tags[] = {
    {"ExpressEval", SRVTAG_USERNAME | LANGID_USENGLISH},
    {nullptr, 0},
};

ServerRecord servers[] = {
    {LWGLOBALSERVICE_CLASS, EXPRESSEVAL_GLOBAL, activateExpressEval, tags},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
LW_MODULE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, startup, shutdown, servers,
};
}
