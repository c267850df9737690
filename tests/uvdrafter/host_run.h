// uvdrafter.p loaded by dlopen into a Modeler session of the simulated host, with the
// "Images" folder in a temporary directory and a scripted user.
#pragma once

#include "fixtures.h"
#include "lwhost/module.h"
#include "lwsim/formats/images/image.h"
#include "lwsim/modeler/modeler_session.h"
#include "reference_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace uvtest {

// Loads the plugin module into a simulated Modeler session, runs its command against a script of
// answers, and reads back what it logged and which image it wrote. A HostRun is given an object
// first and then run; messages() and lastQuestion() look only at events from the index that run()
// stored in `first`, so they describe the latest run. The host's "Images" folder is the temporary
// directory, which is also where image() looks for the output. differences() compares such an
// image with a reference canvas.
inline std::string binDir() {
    const char *dir = std::getenv("LW_BIN_DIR");
    return dir ? dir : ".";
}

// The defaulted equality lets a test compare a whole list of messages at once. An event's title
// and answer are not copied, so tests that need them use lastQuestion().
struct Message {
    lwsim::EventKind kind;
    std::string line1, line2;
    friend bool operator==(const Message &, const Message &) = default;
};

inline std::ostream &operator<<(std::ostream &out, const Message &m) {
    return out << lwsim::eventKindName(m.kind) << ": " << m.line1 << " / " << m.line2;
}

class HostRun {
public:
    HostRun() {
        std::string error;
        loaded = session.host().modules().loadFile(binDir() + "/uvdrafter.p", error);
        EXPECT_TRUE(loaded) << error;
        session.host().setDirectory("Images", dir.path.string());
    }

    void setObject(lwsim::lwo::Mesh mesh, const std::string &name = "object.lwo") {
        session.setObject(std::move(mesh), dir.file(name));
    }
    bool loadObject(const std::string &path) {
        std::string error;
        const bool ok = session.loadObject(path, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    // Runs the command once with these answers; returns its activation status.
    int run(const std::string &answers) {
        // The log keeps growing over the runs of one session. If the first run left 7 events, the
        // second starts at index 7 and the older ones are skipped.
        first = session.host().log().events().size();
        auto failure = session.host().user().load(answers);
        EXPECT_FALSE(failure) << (failure ? failure->message : "");
        int status = -1;
        std::string error;
        EXPECT_TRUE(session.runCommand("UVDrafter", "", status, error)) << error;
        // Answers left over mean that the command ended earlier, or asked for less, than the test
        // expected.
        EXPECT_EQ(session.host().user().pending(), 0u) << "scripted actions left over";
        EXPECT_EQ(session.imageCount(), 0u) << "every image the command made is freed";
        return status;
    }

    // The messages and questions of the last run, in order.
    std::vector<Message> messages() const {
        std::vector<Message> out;
        const auto &events = session.host().log().events();
        for (size_t i = first; i < events.size(); ++i) {
            const auto &e = events[i];
            if (e.kind == lwsim::EventKind::Info || e.kind == lwsim::EventKind::Error ||
                e.kind == lwsim::EventKind::Warning || e.kind == lwsim::EventKind::Question)
                out.push_back({e.kind, e.line1, e.line2});
        }
        return out;
    }
    const lwsim::Event *lastQuestion() const {
        const auto &events = session.host().log().events();
        // The test compares before it decrements, so the body sees the last event down to `first`.
        // With 5 events and first = 3 it visits 4 and 3; with no events it stops at once and the
        // unsigned index never wraps in the body.
        for (size_t i = events.size(); i-- > first;)
            if (events[i].kind == lwsim::EventKind::Question) return &events[i];
        return nullptr;
    }

    std::optional<lwsim::images::Image> image(const std::string &name = "uvmap.bmp") const {
        std::string error;
        auto img = lwsim::images::readImage(dir.file(name), error);
        return img;
    }

    // Declared before the session, so it is destroyed after it and the folder outlives the host
    // that uses it.
    fixtures::TempDir dir;
    mutable lwsim::ModelerSession session;  // its host() is not const
    bool loaded = false;
    size_t first = 0;
};

inline Message info(std::string l1, std::string l2 = "") { return {lwsim::EventKind::Info, std::move(l1), std::move(l2)}; }
inline Message error(std::string l1, std::string l2 = "") { return {lwsim::EventKind::Error, std::move(l1), std::move(l2)}; }
inline Message warning(std::string l1, std::string l2 = "") {
    return {lwsim::EventKind::Warning, std::move(l1), std::move(l2)};
}
inline Message question(std::string l1) { return {lwsim::EventKind::Question, std::move(l1), ""}; }

inline const Message kSaved = info("Image saved");
inline const Message kNothingMapped =
    warning("No polygons mapped to chosen UV Map based on selection criteria.", "So no image has been saved.");

// Counts the pixels of an image that differ from a reference canvas; reports the first few.
inline int differences(const lwsim::images::Image &image, const reference::Canvas &want, const std::string &what) {
    // A canvas is always n by n. On another size the -1 fails the callers' check for 0, and no
    // pixel outside the image is read.
    if (image.width != want.n || image.height != want.n) {
        ADD_FAILURE() << what << ": image is " << image.width << "x" << image.height << ", want " << want.n;
        return -1;
    }
    int wrong = 0;
    for (int y = 0; y < want.n; ++y)
        for (int x = 0; x < want.n; ++x) {
            const uint8_t *p = image.pixel(x, y);
            const auto w = want.at(x, y);
            if (p[0] == w[0] && p[1] == w[1] && p[2] == w[2]) continue;
            // Every wrong pixel is counted but only five are printed: a completely wrong 256 x 256
            // image returns 65536 with five reports. Only the first three channels are compared.
            if (++wrong <= 5)
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << int(p[0]) << " " << int(p[1]) << " "
                              << int(p[2]) << ", want " << int(w[0]) << " " << int(w[1]) << " " << int(w[2]);
        }
    return wrong;
}

}  // namespace uvtest
