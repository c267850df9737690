// The module-wide state's own life.
#include "engine/module_state.h"

#include "engine/instance.h"

namespace vantrix {

ModuleState::~ModuleState() {
    // A host that unloads the module with instances alive still gets them freed.
    while (instances) destroy(*this, instances);
}

}  // namespace vantrix
