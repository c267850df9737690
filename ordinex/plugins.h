// The plug-in blocks of a scene ("Plugin <class> <n> <server>" ... "EndPlugin"): whose data
// this program can read, and where the item IDs stand in it. A block's data runs to the first
// "EndPlugin" line, as the host hands it to the server.
#pragma once

#include <string_view>

#include "ordinex/scan.h"

namespace ordinex {

// Marks the lines of every plug-in block in `scene.lineKinds` and counts the blocks of
// servers whose data is not known here. A block left open runs to the end of the scene.
void scanPluginBlocks(Scene &scene);

// The server name of a "Plugin" line: the text after its class and number.
std::string_view pluginServer(std::string_view pluginLine);

}  // namespace ordinex
