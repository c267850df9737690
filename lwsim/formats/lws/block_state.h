// Load and save states over the lines of a plug-in block (text mode) or over bytes (binary
// mode), handed to a server's load and save functions.
//
// Text mode: read() returns the next line (cut to the buffer, NUL-terminated) and -1 after the
// last; the typed reads (I1 .. DP) read up to n blank-separated values from the next line and
// consume that line; readStr reads a line, without the quotes writeStr puts around it. write()
// adds one line; the typed writes add one line of n values. A block is a "{ Token" line, its
// lines and a "}" line; readID enters the block on the next line when its token is listed,
// findBlk skips to the next listed block of the current one, endBlk leaves the current block.
// Binary mode: read() copies the next `len` bytes (fewer at the end, -1 when none are left),
// the typed reads take big-endian values; the writes append the same. A block is its ID and
// its length (4 bytes at the top level, 2 inside another block), then its bytes.
#pragma once

#include "lwhost/state.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lwsim::lws {

class TextLoadState {
public:
    explicit TextLoadState(std::vector<std::string> lines);
    TextLoadState(const TextLoadState &) = delete;
    TextLoadState &operator=(const TextLoadState &) = delete;

    const LWLoadState *state() const { return &state_; }
    size_t position() const { return next_; }  // lines consumed
    bool atEnd() const { return next_ >= lines_.size(); }

private:
    static int read(void *data, char *buf, int len);
    template <class T>
    static int readTyped(void *data, T *vals, int n);
    static int readStr(void *data, char *buf, int max);
    static LWID readID(void *data, const LWBlockIdent *ids);
    static LWID findBlk(void *data, const LWBlockIdent *ids);
    static void endBlk(void *data);
    static int depth(void *data);

    std::vector<std::string> lines_;
    size_t next_ = 0;
    int depth_ = 0;  // blocks entered
    LWLoadState state_{};
};

class TextSaveState {
public:
    TextSaveState();
    TextSaveState(const TextSaveState &) = delete;
    TextSaveState &operator=(const TextSaveState &) = delete;

    const LWSaveState *state() const { return &state_; }
    const std::vector<std::string> &lines() const { return lines_; }
    std::vector<std::string> take() { return std::move(lines_); }

private:
    static void write(void *data, const char *buf, int len);
    template <class T>
    static void writeTyped(void *data, const T *vals, int n);
    static void writeStr(void *data, const char *text);
    static void writeID(void *data, const LWBlockIdent *id);
    static void beginBlk(void *data, const LWBlockIdent *id, int leaf);
    static void endBlk(void *data);
    static int depth(void *data);

    std::vector<std::string> lines_;
    int depth_ = 0;
    LWSaveState state_{};
};

class BinaryLoadState {
public:
    explicit BinaryLoadState(std::string bytes);
    BinaryLoadState(const BinaryLoadState &) = delete;
    BinaryLoadState &operator=(const BinaryLoadState &) = delete;

    const LWLoadState *state() const { return &state_; }
    size_t position() const { return next_; }  // bytes consumed

private:
    static int read(void *data, char *buf, int len);
    template <class T>
    static int readTyped(void *data, T *vals, int n);
    static int readStr(void *data, char *buf, int max);
    static LWID readID(void *data, const LWBlockIdent *ids);
    static LWID findBlk(void *data, const LWBlockIdent *ids);
    static void endBlk(void *data);
    static int depth(void *data);

    std::string bytes_;
    size_t next_ = 0;
    std::vector<size_t> ends_;  // where each entered block ends
    LWLoadState state_{};
};

class BinarySaveState {
public:
    BinarySaveState();
    BinarySaveState(const BinarySaveState &) = delete;
    BinarySaveState &operator=(const BinarySaveState &) = delete;

    const LWSaveState *state() const { return &state_; }
    const std::string &bytes() const { return bytes_; }

private:
    static void write(void *data, const char *buf, int len);
    template <class T>
    static void writeTyped(void *data, const T *vals, int n);
    static void writeStr(void *data, const char *text);
    static void writeID(void *data, const LWBlockIdent *id);
    static void beginBlk(void *data, const LWBlockIdent *id, int leaf);
    static void endBlk(void *data);
    static int depth(void *data);

    std::string bytes_;
    std::vector<std::pair<size_t, size_t>> open_;  // (where the length goes, its width) per open block
    LWSaveState state_{};
};

}  // namespace lwsim::lws
