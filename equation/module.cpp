// The equation module: the "Global" servers "ExpressEval" and "ExpressEval 2", whose records
// evaluate the arithmetic the engine leaves in its texts.
#include "equation/evaluator.h"
#include "lwhost/eval.h"
#include "lwhost/module.h"
#include "lwhost/platform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Returns 0 for well-formed text, otherwise the fault's byte offset plus one, so that a fault at
// the first character still differs from success: "2+*3" fails at offset 2 and returns 3. Null is
// checked as empty text and returns 1.
int checkEntry(const char *text, char *msg, int msgLen) {
    try {
        equation::CheckResult r = equation::check(text ? std::string_view(text) : std::string_view());
        // Cuts the message to fit and always terminates it; on success the message is empty, which
        // clears the caller's buffer.
        if (msg && msgLen > 0) std::snprintf(msg, static_cast<std::size_t>(msgLen), "%s", r.message);
        return r.ok ? 0 : static_cast<int>(r.offset) + 1;
    } catch (...) {
        return 1;
    }
}

int vocabularyEntry() { return equation::vocabularySize(); }

double evaluateEntry(const char *text, double x, double y, double z, double t) {
    try {
        // Null is caught here because a string_view cannot be built from a null pointer.
        return text ? equation::evaluate(text, x, y, z, t) : 0.0;
    } catch (...) {
        return 0.0;
    }
}

double evaluateMemoEntry(const char *text, unsigned long long *memo, double x, double y, double z, double t) {
    try {
        if (!memo) return text ? equation::evaluate(text, x, y, z, t) : 0.0;
        // The copy is needed because std::uint64_t may be a different type from unsigned long
        // long, and the reference parameter would then not bind. It must be written back after the
        // call or the memo is lost.
        std::uint64_t word = *memo;
        const double value = equation::evaluate(text, word, x, y, z, t);
        *memo = word;
        return value;
    } catch (...) {
        return 0.0;
    }
}

// The records never change; every host lookup gets the same one.
ExpressEvalFuncs evalFuncs = {checkEntry, vocabularyEntry, evaluateEntry};
ExpressEvalFuncs2 evalFuncs2 = {checkEntry, vocabularyEntry, evaluateEntry, evaluateMemoEntry};

// The record's address is a template argument, so each server gets its own activation function
// without shared state. The version is tested before local is touched, since the layout behind
// local depends on it.
template <auto *Record>
int activateService(int version, GlobalFunc, void *local, void *) {
    if (version != LWGLOBALSERVICE_VERSION) return AFUNC_BADVERSION;
    if (!local) return AFUNC_BADLOCAL;
    static_cast<LWGlobalService *>(local)->data = Record;
    return AFUNC_OK;
}

// Nothing to set up: a non-null token tells the host the module started.
void *startup() { return &evalFuncs; }
void shutdown(void *) {}

ServerTagInfo tags[] = {
    {"ExpressEval", SRVTAG_USERNAME | LANGID_USENGLISH},
    {nullptr, 0},
};
ServerTagInfo tags2[] = {
    {"ExpressEval 2", SRVTAG_USERNAME | LANGID_USENGLISH},
    {nullptr, 0},
};

// The all-null record ends the list, so new servers go before it.
ServerRecord servers[] = {
    {LWGLOBALSERVICE_CLASS, EXPRESSEVAL_GLOBAL, activateService<&evalFuncs>, tags},
    {LWGLOBALSERVICE_CLASS, EXPRESSEVAL2_GLOBAL, activateService<&evalFuncs2>, tags2},
    {nullptr, nullptr, nullptr, nullptr},
};

}  // namespace

extern "C" {
LW_MODULE_EXPORT ModuleDescriptor _mod_descrip = {
    MOD_SYSSYNC, MOD_SYSVER, MOD_MACHINE, startup, shutdown, servers,
};
}
