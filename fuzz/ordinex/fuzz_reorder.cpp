// A scene and an edited list (after the first NUL byte) through the scan, both lists, the
// placement and the rewriting, with and without bone sorting.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ordinex/listfile.h"
#include "ordinex/rewrite.h"
#include "ordinex/scan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace ordinex;
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    const size_t cut = input.find('\0');
    const std::string_view sceneText = input.substr(0, cut);
    const std::string_view edited = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    std::optional<Scene> scene = scanScene(std::string(sceneText));
    if (!scene) return 0;
    for (bool sortBones : {false, true}) {
        const std::string list = editList(*scene, sortBones);
        // The list as written gives every object back in place.
        const Placement same = placeObjects(*scene, list, sortBones);
        if (same.skippedLines != 0 || same.objectOrder.size() != scene->objects.size()) std::abort();
        for (size_t k = 0; k < same.objectOrder.size(); ++k)
            if (same.objectOrder[k] != k) std::abort();
        rewriteScene(*scene, same, sortBones);
        const Placement placement = placeObjects(*scene, edited, sortBones);
        const std::string out = rewriteScene(*scene, placement, sortBones);
        if (out.size() > 4 * (sceneText.size() + 64) * (placement.objectOrder.size() + 1)) std::abort();
    }
    return 0;
}
