#include "lwhost/lwhost.h"

/* Compiled as C: the records must be plain C declarations. */
int lwhost_c_compat_probe(void) {
    ModuleDescriptor d = {MOD_SYSSYNC, 3, 0x300, 0, 0, 0};
    return (int)(d.sysSync != 0);
}
