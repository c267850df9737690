// Load and save states over the lines of a plug-in block (text mode) or over bytes (binary
// mode), handed to a server's load and save functions.
//
// Text mode: read() returns the next line (cut to the buffer, NUL-terminated) and -1 after the
// last; readI2/readU4/readFP read up to n blank-separated values from the next line and
// consume that line. write() adds one line; writeI2/writeU4/writeFP add one line of n values.
// Binary mode: read() copies the next `len` bytes (fewer at the end, -1 when none are left),
// the typed reads take big-endian values; the writes append the same.
#pragma once

#include "lwhost/state.h"

#include <cstddef>
#include <string>
#include <string_view>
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
    static int readI2(void *data, short *vals, int n);
    static int readU4(void *data, uint32_t *vals, int n);
    static int readFP(void *data, float *vals, int n);

    std::vector<std::string> lines_;
    size_t next_ = 0;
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
    static void writeI2(void *data, const short *vals, int n);
    static void writeU4(void *data, const uint32_t *vals, int n);
    static void writeFP(void *data, const float *vals, int n);

    std::vector<std::string> lines_;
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
    static int readI2(void *data, short *vals, int n);
    static int readU4(void *data, uint32_t *vals, int n);
    static int readFP(void *data, float *vals, int n);

    std::string bytes_;
    size_t next_ = 0;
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
    static void writeI2(void *data, const short *vals, int n);
    static void writeU4(void *data, const uint32_t *vals, int n);
    static void writeFP(void *data, const float *vals, int n);

    std::string bytes_;
    LWSaveState state_{};
};

}  // namespace lwsim::lws
