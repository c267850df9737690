/* Every record of the host interface. */
#ifndef LWHOST_LWHOST_H
#define LWHOST_LWHOST_H

#include "lwhost/channels.h"
#include "lwhost/dyna.h"
#include "lwhost/eval.h"
#include "lwhost/files.h"
#include "lwhost/handler.h"
#include "lwhost/instupdate.h"
#include "lwhost/items.h"
#include "lwhost/messages.h"
#include "lwhost/module.h"
#include "lwhost/panels.h"
#include "lwhost/scene.h"
#include "lwhost/sceneobjects.h"
#include "lwhost/state.h"
#include "lwhost/types.h"
#include "lwhost/images.h"
#include "lwhost/meshes.h"
#include "lwhost/modeler.h"
#include "lwhost/surfaces.h"
#include "lwhost/textures.h"
#include "lwhost/xpanel.h"

#endif
