// vantrix.p: the module's descriptor comes from the adapter library linked in whole.
#include "host/vantrix.h"

// Keeps the descriptor's object in the link even without --whole-archive support.
[[maybe_unused]] static const ModuleDescriptor *const kDescriptor = &_mod_descrip;
