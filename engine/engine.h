// The expression engine core, as the vantrix module's handlers and the function families
// use it: instances and call slots, the module-wide state, the compiler, the evaluation
// pipeline, the family tables and the number texts.
#ifndef VANTRIX_ENGINE_ENGINE_H
#define VANTRIX_ENGINE_ENGINE_H

#include "engine/call_slot.h"
#include "engine/compiler.h"
#include "engine/constants.h"
#include "engine/copy_buffer.h"
#include "engine/errors.h"
#include "engine/family.h"
#include "engine/host_services.h"
#include "engine/instance.h"
#include "engine/item_refs.h"
#include "engine/module_state.h"
#include "engine/name_cache.h"
#include "engine/number_text.h"
#include "engine/pipeline.h"
#include "engine/shared_lists.h"
#include "engine/text.h"

#endif
