// A shared object without a module descriptor: the loader must report and skip it.
#include "lwhost/platform.h"

extern "C" {
LW_MODULE_EXPORT int not_a_descriptor = 7;
}
