/*
 * Backs the host-side tests with a simulated Layout, temporary folders and in-memory blocks that
 * stand in for the host's load and save streams. The session constructor puts the install folder,
 * texture services and evaluator in place before it registers the module, then resets the module's
 * switches, which are shared by the whole process. The load and save records made by the blocks
 * hold a plain pointer to their block, so the block must stay put and outlive them. Reads move the
 * block's cursor and writes only append, so one block can be written and then read back.
 */
#include "vantrix_session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "equation/evaluator.h"
#include "lwsim/services/textures.h"

namespace vantrix::test {

// mkdtemp replaces the X's in the string it is given, so the pattern must be a writable string and
// holds the real folder name afterwards.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantrix-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Removing entries needs write and search rights on the folder, so the owner's rights are set
    // again first, in case a test took them away. Errors go to the error code because a destructor
    // must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

namespace {

// Returns 0 for a good expression and otherwise the error offset plus one, so an error at the very
// first character gives 1 and is not mistaken for success. The message is cut to fit the buffer
// and ends in a zero.
int checkEntry(const char *text, char *msg, int msgLen) {
    const equation::CheckResult r = equation::check(text ? text : "");
    if (msg && msgLen > 0) std::snprintf(msg, static_cast<std::size_t>(msgLen), "%s", r.message);
    return r.ok ? 0 : static_cast<int>(r.offset) + 1;
}
int vocabularyEntry() { return equation::vocabularySize(); }
double evaluateEntry(const char *text, double x, double y, double z, double t) {
    return text ? equation::evaluate(text, x, y, z, t) : 0.0;
}
// Filled by position, so the order must follow the fields of ExpressEvalFuncs.
const ExpressEvalFuncs kEvalFuncs = {checkEntry, vocabularyEntry, evaluateEntry};

}  // namespace

const ExpressEvalFuncs *expressEvalRecord() { return &kEvalFuncs; }

VantrixSession::VantrixSession(bool withEvaluator) {
    lwsim::LayoutOptions options;
    options.loadModules = false;
    layout_ = std::make_unique<lwsim::LayoutSession>(options);
    host().setDirectory("Install", install_.path().string());
    lwsim::installTextureServices(host());
    // The cast only satisfies the parameter type: the record is a const object and must not be
    // written through this pointer. With withEvaluator false, this constructor provides nothing
    // under the name.
    if (withEvaluator) host().provide(EXPRESSEVAL_GLOBAL, const_cast<ExpressEvalFuncs *>(&kEvalFuncs));
    std::string error;
    // A fatal gtest assertion cannot be used in a constructor, so a failed registration is
    // recorded and construction goes on.
    if (!host().modules().registerDescriptor(&_mod_descrip, "vantrix", error)) ADD_FAILURE() << error;
    // Switches are module-wide: every test starts from the loaded module's defaults.
    ModuleState &state = moduleState();
    state.enabled = 1;
    state.interactive = 0;
    state.reportErrors = 1;
    state.options = ModuleOptions{};
}

VantrixSession::~VantrixSession() {
    // The scene must go before the check below, since its handlers own the instances that the
    // module's list still names.
    layout_.reset();
    EXPECT_EQ(moduleState().instances, nullptr) << "instances outlived their scene";
}

lwsim::HandlerAttachment *VantrixSession::attach(lwsim::Item &item, const std::vector<std::string> &lines,
                                                 std::string &error) {
    // Cleared first, so a string reused from an earlier call cannot show an old error.
    error.clear();
    return layout_->attachToItem(item, LWITEMMOTION_HCLASS, "Vantrix", lines, error);
}

lwsim::HandlerAttachment *VantrixSession::attach(lwsim::Item &item, const std::vector<std::string> &lines) {
    std::string error;
    lwsim::HandlerAttachment *h = attach(item, lines, error);
    // The failure is not fatal: the caller still gets the null pointer and must not use it after a
    // failed load.
    EXPECT_NE(h, nullptr) << error;
    return h;
}

std::vector<std::string> VantrixSession::save(lwsim::HandlerAttachment &handler) {
    std::string error;
    std::vector<std::string> lines = lwsim::LayoutSession::savedLines(handler, error);
    EXPECT_EQ(error, "");
    return lines;
}

std::vector<std::string> VantrixSession::messages() {
    std::vector<std::string> out;
    for (const lwsim::Event &e : host().log().events()) {
        if (e.kind != lwsim::EventKind::Error && e.kind != lwsim::EventKind::Info && e.kind != lwsim::EventKind::Warning)
            continue;
        out.push_back(std::string(lwsim::eventKindName(e.kind)) + ": " + e.line1 + " | " + e.line2);
    }
    return out;
}

void keyChannel(lwsim::Item &item, int channel, const std::vector<std::pair<double, double>> &keys) {
    lwsim::Envelope &env = item.motionChannel(channel).envelope();
    // Old keys are dropped first, so a call replaces the curve and does not add to it. Keys are
    // joined by straight lines: 0 and 10 give 5 halfway between them.
    env.setKeys({});
    for (const auto &[t, v] : keys) env.addKey(t, v, SHAPE_LINE);
}

void setChannel(lwsim::Item &item, int channel, double value) { keyChannel(item, channel, {{0.0, value}}); }

namespace {

// Each call uses up one whole record, even when the buffer is smaller: with a length of 256, the
// other 768 bytes of a 1024-byte record are lost and the next call starts at the next record.
// Returns -1 when no record is left.
int binaryRead(void *data, char *buf, int len) {
    auto *block = static_cast<BinaryBlock *>(data);
    if (block->next >= block->records.size()) return -1;
    const std::string &r = block->records[block->next++];
    const int n = static_cast<int>(r.size()) < len ? static_cast<int>(r.size()) : len;
    std::memcpy(buf, r.data(), static_cast<std::size_t>(n));
    return n;
}
void binaryWrite(void *data, const char *buf, int len) {
    static_cast<BinaryBlock *>(data)->records.emplace_back(buf, static_cast<std::size_t>(len));
}

// One place is kept for the closing zero: a 10-character line read with a length of 8 gives 7
// characters, and the rest is dropped. An empty line returns 0, which differs from the -1 at the
// end.
int textRead(void *data, char *buf, int len) {
    auto *block = static_cast<TextBlock *>(data);
    if (block->next >= block->lines.size() || len <= 0) return -1;
    const std::string &l = block->lines[block->next++];
    const int n = static_cast<int>(l.size()) < len - 1 ? static_cast<int>(l.size()) : len - 1;
    std::memcpy(buf, l.data(), static_cast<std::size_t>(n));
    buf[n] = '\0';
    return n;
}
void textWrite(void *data, const char *buf, int len) {
    std::string line(buf, static_cast<std::size_t>(len));
    // One closing zero is removed, so a caller that counts the terminator in the length stores the
    // same line as one that does not.
    if (!line.empty() && line.back() == '\0') line.pop_back();
    static_cast<TextBlock *>(data)->lines.push_back(line);
}

}  // namespace

// Reading starts at the block's current position: a second reader carries on where the first
// stopped unless next is set back to 0.
LWLoadState TextBlock::reader() {
    LWLoadState ls{};
    ls.ioMode = LWIO_ASCII;
    ls.readData = this;
    ls.read = textRead;
    return ls;
}

LWSaveState TextBlock::writer() {
    LWSaveState ss{};
    ss.ioMode = LWIO_ASCII;
    ss.writeData = this;
    ss.write = textWrite;
    return ss;
}

LWLoadState BinaryBlock::reader() {
    LWLoadState ls{};
    ls.ioMode = LWIO_BINARY;
    ls.readData = this;
    ls.read = binaryRead;
    return ls;
}

LWSaveState BinaryBlock::writer() {
    LWSaveState ss{};
    ss.ioMode = LWIO_BINARY;
    ss.writeData = this;
    ss.write = binaryWrite;
    return ss;
}

std::vector<std::string> BinaryBlock::fromLines(const std::vector<std::string> &lines) {
    std::vector<std::string> out;
    for (const std::string &l : lines) {
        std::string r(1024, '\0');
        // At most 1023 bytes are copied into the zero-filled record, so its last byte stays zero
        // and the text is terminated even when the line is longer.
        std::memcpy(r.data(), l.data(), l.size() < 1023 ? l.size() : 1023);
        out.push_back(r);
    }
    return out;
}

}  // namespace vantrix::test
