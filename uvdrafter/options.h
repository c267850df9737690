// The options of the command, kept for the life of the module, and the rules on them that
// need no host: colour conversion, validation and the image path.
#pragma once

#include "uvdrafter/draw.h"

#include <string>

namespace uvdrafter {

enum Selection { kSelectedPolygons = 0, kBasedOnSurface = 1, kEntireObject = 2 };

struct Options {
    int uvMap = 0;                 // index into the UV map list
    int selection = kSelectedPolygons;
    int surface = 0;               // index into the surface list
    int resolution = 256;
    bool wrap = false;
    bool markVertices = false;
    Rgb background{0, 0, 0};
    Rgb foreground{255, 255, 255};
    Rgb vertex{255, 0, 0};
    int imageType = 0;             // index into the saver list
    std::string directory;
    std::string fileName = "uvmap.bmp";
    bool overwriteConfirmed = false;
};

inline constexpr int kMinResolution = 1;
inline constexpr int kMaxResolution = 8192;

// A panel colour component (0..1) as an 8-bit value: times 255, rounded half away from zero,
// kept within 0..255.
uint8_t colourByte(double component);
Rgb colourFromPanel(const double rgb[3]);
void colourToPanel(Rgb colour, double rgb[3]);

// The first validation message the options deserve, in the order the command checks them,
// or null when they may be drawn.
const char *validationMessage(const Options &options);

// The directory, a separator when it does not end in one, and the file name.
std::string imagePath(const std::string &directory, const std::string &fileName);

DrawSettings drawSettings(const Options &options);

}  // namespace uvdrafter
