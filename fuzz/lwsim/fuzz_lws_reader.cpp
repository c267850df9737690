// The scene reader on arbitrary bytes: it never crashes, hangs or reads outside them; a
// failure names the file and a line inside it; an accepted scene is written so that it reads
// back to the same items, and writing what was read back gives the same text again, also
// after every item was changed (so that its lines are written from the model).
#include "lwsim/formats/lws/lws_reader.h"
#include "lwsim/formats/lws/lws_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    lwsim::Scene scene;
    const lwsim::lws::ReadResult r = lwsim::lws::readSceneText(scene, text, "fuzz.lws");
    if (!r.ok) {
        require(r.error.rfind("fuzz.lws:", 0) == 0);
        const long lines = 1 + long(std::count(text.begin(), text.end(), '\n'));
        require(r.errorLine >= 1 && r.errorLine <= std::max(lines, 2L));
        return 0;
    }
    const std::string written = lwsim::lws::writeSceneText(scene);
    lwsim::Scene back;
    require(lwsim::lws::readSceneText(back, written, "back.lws").ok);
    require(back.objects().size() == scene.objects().size());
    require(back.lights().size() == scene.lights().size());
    require(back.cameras().size() == scene.cameras().size());
    require(back.itemCount() == scene.itemCount());
    require(lwsim::lws::writeSceneText(back) == written);

    // Change every item and its first channel; the changed scene also reads back and settles.
    for (lwsim::Item *item : scene.allItems()) {
        item->setPivot({0.5, -0.25, 2});
        item->setLockedChannels(item->lockedChannels() ^ 1u);
        item->motionChannel(0).envelope().addKey(1.5, 3.25);
    }
    if (!scene.objects().empty()) scene.removeItem(scene.objects().front().get());
    const std::string changed = lwsim::lws::writeSceneText(scene);
    lwsim::Scene again;
    require(lwsim::lws::readSceneText(again, changed, "changed.lws").ok);
    require(again.itemCount() == scene.itemCount());
    const std::string settled = lwsim::lws::writeSceneText(again);
    lwsim::Scene last;
    require(lwsim::lws::readSceneText(last, settled, "settled.lws").ok);
    require(lwsim::lws::writeSceneText(last) == settled);
    return 0;
}
