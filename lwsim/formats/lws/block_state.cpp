#include "lwsim/formats/lws/block_state.h"

#include "lwsim/formats/lws/lws_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace lwsim::lws {

namespace {

constexpr int kMaxWords = 4096;  // values read from one line at most

// Up to n words of the line, as numbers of type T; returns how many were read.
template <class T>
int readValues(std::string_view line, T *vals, int n) {
    if (!vals || n <= 0) return 0;
    n = std::min(n, kMaxWords);
    int count = 0;
    size_t i = 0;
    while (count < n) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        const std::string_view w = line.substr(i, j - i);
        i = j;
        if constexpr (std::is_floating_point_v<T>) {
            double d = 0;
            if (!parseNumber(w, d)) break;
            vals[count++] = static_cast<T>(d);
        } else {
            long long v = 0;
            if (!parseInt(w, v)) break;
            if constexpr (std::is_signed_v<T>) {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) break;
            } else {
                // Unsigned values may be written as their signed form (-1 for all bits).
                if (v < -static_cast<long long>(std::numeric_limits<T>::max()) - 1 ||
                    v > static_cast<long long>(std::numeric_limits<T>::max()))
                    break;
            }
            vals[count++] = static_cast<T>(v);
        }
    }
    return count;
}

template <class T>
std::string valuesLine(const T *vals, int n) {
    std::string line;
    for (int i = 0; vals && i < n; ++i) {
        if (i) line += ' ';
        if constexpr (std::is_floating_point_v<T>) appendNumber(line, static_cast<double>(vals[i]));
        else appendInt(line, static_cast<long long>(vals[i]));
    }
    return line;
}

template <class T>
void putBigEndian(std::string &out, T v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::little) std::reverse(b, b + sizeof(T));
    out.append(reinterpret_cast<const char *>(b), sizeof(T));
}

template <class T>
T getBigEndian(const char *p) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::little) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

}  // namespace

// ---- text mode

TextLoadState::TextLoadState(std::vector<std::string> lines) : lines_(std::move(lines)) {
    state_.ioMode = LWIO_ASCII;
    state_.readData = this;
    state_.read = &TextLoadState::read;
    state_.readI2 = &TextLoadState::readI2;
    state_.readU4 = &TextLoadState::readU4;
    state_.readFP = &TextLoadState::readFP;
}

int TextLoadState::read(void *data, char *buf, int len) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return -1;
    const std::string &line = self->lines_[self->next_++];
    if (!buf || len <= 0) return 0;
    const size_t n = std::min(line.size(), size_t(len - 1));
    std::memcpy(buf, line.data(), n);
    buf[n] = '\0';
    return int(n);
}

int TextLoadState::readI2(void *data, short *vals, int n) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return 0;
    return readValues(self->lines_[self->next_++], vals, n);
}

int TextLoadState::readU4(void *data, uint32_t *vals, int n) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return 0;
    return readValues(self->lines_[self->next_++], vals, n);
}

int TextLoadState::readFP(void *data, float *vals, int n) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return 0;
    return readValues(self->lines_[self->next_++], vals, n);
}

TextSaveState::TextSaveState() {
    state_.ioMode = LWIO_ASCII;
    state_.writeData = this;
    state_.write = &TextSaveState::write;
    state_.writeI2 = &TextSaveState::writeI2;
    state_.writeU4 = &TextSaveState::writeU4;
    state_.writeFP = &TextSaveState::writeFP;
}

void TextSaveState::write(void *data, const char *buf, int len) {
    auto *self = static_cast<TextSaveState *>(data);
    if (!self) return;
    std::string_view s = buf && len > 0 ? std::string_view(buf, size_t(len)) : std::string_view();
    // A record ends at its NUL; a line end inside would break the block's lines apart.
    if (const size_t nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
    std::string line(s);
    for (char &c : line)
        if (c == '\n' || c == '\r') c = ' ';
    self->lines_.push_back(std::move(line));
}

void TextSaveState::writeI2(void *data, const short *vals, int n) {
    if (auto *self = static_cast<TextSaveState *>(data)) self->lines_.push_back(valuesLine(vals, n));
}
void TextSaveState::writeU4(void *data, const uint32_t *vals, int n) {
    if (auto *self = static_cast<TextSaveState *>(data)) self->lines_.push_back(valuesLine(vals, n));
}
void TextSaveState::writeFP(void *data, const float *vals, int n) {
    if (auto *self = static_cast<TextSaveState *>(data)) self->lines_.push_back(valuesLine(vals, n));
}

// ---- binary mode

BinaryLoadState::BinaryLoadState(std::string bytes) : bytes_(std::move(bytes)) {
    state_.ioMode = LWIO_BINARY;
    state_.readData = this;
    state_.read = &BinaryLoadState::read;
    state_.readI2 = &BinaryLoadState::readI2;
    state_.readU4 = &BinaryLoadState::readU4;
    state_.readFP = &BinaryLoadState::readFP;
}

int BinaryLoadState::read(void *data, char *buf, int len) {
    auto *self = static_cast<BinaryLoadState *>(data);
    if (!self || self->next_ >= self->bytes_.size()) return -1;
    if (!buf || len <= 0) return 0;
    const size_t n = std::min(self->bytes_.size() - self->next_, size_t(len));
    std::memcpy(buf, self->bytes_.data() + self->next_, n);
    self->next_ += n;
    return int(n);
}

template <class T>
static int readBinary(std::string &bytes, size_t &next, T *vals, int n) {
    int count = 0;
    while (vals && count < n && bytes.size() - next >= sizeof(T)) {
        vals[count++] = getBigEndian<T>(bytes.data() + next);
        next += sizeof(T);
    }
    return count;
}

int BinaryLoadState::readI2(void *data, short *vals, int n) {
    auto *self = static_cast<BinaryLoadState *>(data);
    return self ? readBinary(self->bytes_, self->next_, vals, n) : 0;
}
int BinaryLoadState::readU4(void *data, uint32_t *vals, int n) {
    auto *self = static_cast<BinaryLoadState *>(data);
    return self ? readBinary(self->bytes_, self->next_, vals, n) : 0;
}
int BinaryLoadState::readFP(void *data, float *vals, int n) {
    auto *self = static_cast<BinaryLoadState *>(data);
    return self ? readBinary(self->bytes_, self->next_, vals, n) : 0;
}

BinarySaveState::BinarySaveState() {
    state_.ioMode = LWIO_BINARY;
    state_.writeData = this;
    state_.write = &BinarySaveState::write;
    state_.writeI2 = &BinarySaveState::writeI2;
    state_.writeU4 = &BinarySaveState::writeU4;
    state_.writeFP = &BinarySaveState::writeFP;
}

void BinarySaveState::write(void *data, const char *buf, int len) {
    auto *self = static_cast<BinarySaveState *>(data);
    if (self && buf && len > 0) self->bytes_.append(buf, size_t(len));
}
void BinarySaveState::writeI2(void *data, const short *vals, int n) {
    auto *self = static_cast<BinarySaveState *>(data);
    for (int i = 0; self && vals && i < n; ++i) putBigEndian(self->bytes_, vals[i]);
}
void BinarySaveState::writeU4(void *data, const uint32_t *vals, int n) {
    auto *self = static_cast<BinarySaveState *>(data);
    for (int i = 0; self && vals && i < n; ++i) putBigEndian(self->bytes_, vals[i]);
}
void BinarySaveState::writeFP(void *data, const float *vals, int n) {
    auto *self = static_cast<BinarySaveState *>(data);
    for (int i = 0; self && vals && i < n; ++i) putBigEndian(self->bytes_, vals[i]);
}

}  // namespace lwsim::lws
