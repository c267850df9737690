// A simulated Layout with the vantrix module registered from its descriptor (no dlopen),
// "ExpressEval" bound to the real evaluator, and the install folder in a fresh temporary
// directory, so the options file never touches the user's folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/vantrix.h"
#include "lwsim/layout/layout_session.h"

namespace vantrix::test {

// A folder removed with its contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    const std::filesystem::path &path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The "ExpressEval" record over equation's evaluator core.
const ExpressEvalFuncs *expressEvalRecord();

class VantrixSession {
public:
    explicit VantrixSession(bool withEvaluator = true);
    ~VantrixSession();

    lwsim::LayoutSession &layout() { return *layout_; }
    lwsim::Scene &scene() { return layout_->scene(); }
    lwsim::Host &host() { return layout_->host(); }
    const std::filesystem::path &installDir() const { return install_.path(); }

    // A Vantrix motion instance on the item, loaded from the lines; fails the test on error.
    lwsim::HandlerAttachment *attach(lwsim::Item &item, const std::vector<std::string> &lines = {});
    // The same, returning the load error ("" when none).
    lwsim::HandlerAttachment *attach(lwsim::Item &item, const std::vector<std::string> &lines, std::string &error);
    std::vector<std::string> save(lwsim::HandlerAttachment &handler);
    static ExprInstance &instance(lwsim::HandlerAttachment &handler) {
        return *static_cast<ExprInstance *>(handler.instance());
    }
    // Messages the module showed, as "kind: line1 | line2".
    std::vector<std::string> messages();

    // An item's position, rotation or scaling at a frame, evaluated through its handlers.
    lwsim::Motion motionAt(const lwsim::Item &item, double frame) { return layout_->motionAt(item, frame); }

private:
    TempDir install_;
    std::unique_ptr<lwsim::LayoutSession> layout_;
};

// Sets a motion channel (0..8) of the item to a constant.
void setChannel(lwsim::Item &item, int channel, double value);
// Keys a motion channel with (time, value) pairs.
void keyChannel(lwsim::Item &item, int channel, const std::vector<std::pair<double, double>> &keys);

// A block in the host's binary mode: records of 1024 bytes.
struct BinaryBlock {
    std::vector<std::string> records;  // each exactly 1024 bytes
    size_t next = 0;
    LWLoadState reader();
    LWSaveState writer();
    static std::vector<std::string> fromLines(const std::vector<std::string> &lines);
};

// A block in the host's text mode: one line per record.
struct TextBlock {
    std::vector<std::string> lines;
    size_t next = 0;
    LWLoadState reader();
    LWSaveState writer();
};

}  // namespace vantrix::test
