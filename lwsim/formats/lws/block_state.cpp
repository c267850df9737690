/*
 * Implements the host's load and save callbacks twice, once over a list of text lines and once
 * over a byte string. Each constructor fills a table of static functions and passes its own `this`
 * as their data pointer, so a call finds its way back to the object. Loaders move a cursor, next_,
 * through their input, while savers append to their output. Block calls must pair up, each block
 * entered or begun being left with endBlk, and reads must follow the order of the writes, since
 * the data carries no type marks.
 */
#include "lwsim/formats/lws/block_state.h"

#include "lwsim/formats/lws/lws_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lwsim::lws {

namespace {

constexpr int kMaxWords = 4096;  // values read from one line at most

// Up to n words of the line, as numbers of type T; returns how many were read.
template <class T>
int readValues(std::string_view line, T *vals, int n) {
    if (!vals || n <= 0) return 0;
    // Callers pass n from outside, so it is capped before it drives the loop.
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
            // The first word that is no number ends the read, and the values before it count. "1 2
            // x 4" with n = 4 gives 2, and the rest of vals stays as it was.
            if (!parseNumber(w, d)) break;
            vals[count++] = static_cast<T>(d);
        } else {
            long long v = 0;
            if (!parseInt(w, v)) break;
            if constexpr (std::is_signed_v<T>) {
                // A value outside T ends the read instead of being wrapped: 40000 is refused for a
                // 16-bit short.
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) break;
            } else {
                // Unsigned values may be written as their signed form (-1 for all bits).
                if (v < -static_cast<long long>(std::numeric_limits<T>::max()) - 1 ||
                    v > static_cast<long long>(std::numeric_limits<T>::max()))
                    break;
            }
            // For the unsigned types the cast wraps modulo 2^bits, so -1 read as an unsigned char
            // is stored as 255.
            vals[count++] = static_cast<T>(v);
        }
    }
    return count;
}

template <class T>
std::string valuesLine(const T *vals, int n) {
    // Null vals or n of 0 gives an empty line, which the save side still adds, so that line counts
    // stay in step with the reads.
    std::string line;
    for (int i = 0; vals && i < n; ++i) {
        if (i) line += ' ';
        // The widening to long long makes a char come out as a number: 'A' is written as 65, not
        // as the letter.
        if constexpr (std::is_floating_point_v<T>) appendNumber(line, static_cast<double>(vals[i]));
        else appendInt(line, static_cast<long long>(vals[i]));
    }
    return line;
}

template <class T>
void putBigEndian(std::string &out, T v) {
    // Going through a byte array works for floats as well as integers. The 16-bit value 258 is
    // appended as the bytes 1, 2 on either kind of machine.
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    if constexpr (std::endian::native == std::endian::little) std::reverse(b, b + sizeof(T));
    out.append(reinterpret_cast<const char *>(b), sizeof(T));
}

template <class T>
T getBigEndian(const char *p) {
    unsigned char b[sizeof(T)];
    // p may stand at any offset in the data, so the bytes are copied rather than read through a T
    // pointer, which would need alignment. The caller makes sure that sizeof(T) bytes are there.
    std::memcpy(b, p, sizeof(T));
    if constexpr (std::endian::native == std::endian::little) std::reverse(b, b + sizeof(T));
    T v;
    std::memcpy(&v, b, sizeof(T));
    return v;
}

// A text block line "{ Token": its token, or empty.
std::string_view blockToken(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] != '{') return {};
    ++i;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // "{ Name", "{Name" and "{ Name 3" all give "Name". A "{" alone gives an empty token, which
    // the callers take as an ordinary line.
    return line.substr(i, j - i);
}

bool closesBlock(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // Only the first character after the blanks counts, whatever follows it on the line.
    return i < line.size() && line[i] == '}';
}

// The id of the entry of a null-terminated list that names this token (or this id), or 0.
constexpr int kMaxIdents = 4096;
LWID listed(const LWBlockIdent *ids, std::string_view token, LWID id) {
    // Text mode passes a token and matches by name; binary mode passes an empty token and matches
    // by id. The list ends at the entry whose id is 0, and kMaxIdents bounds the walk if that
    // entry is absent. A null list matches nothing.
    for (int i = 0; ids && i < kMaxIdents && ids[i].id; ++i)
        if ((!token.empty() && ids[i].token && token == ids[i].token) || (token.empty() && ids[i].id == id))
            return ids[i].id;
    return 0;
}

std::string quoted(const char *text) {
    std::string line = "\"";
    // Line ends turn into blanks because one string must stay one line. Quotes inside the text are
    // not escaped: readStr strips just the outer pair, so they come back as they were.
    for (const char *c = text; c && *c; ++c) line += (*c == '\n' || *c == '\r') ? ' ' : *c;
    return line + "\"";
}

}  // namespace

// ---- text mode

TextLoadState::TextLoadState(std::vector<std::string> lines) : lines_(std::move(lines)) {
    state_.ioMode = LWIO_ASCII;
    // state_ holds this object's address, which is why the class can't be copied: a copy's
    // callbacks would still work on the first object.
    state_.readData = this;
    state_.read = &TextLoadState::read;
    state_.readI1 = &TextLoadState::readTyped<char>;
    state_.readI2 = &TextLoadState::readTyped<short>;
    state_.readI4 = &TextLoadState::readTyped<int>;
    state_.readU1 = &TextLoadState::readTyped<unsigned char>;
    state_.readU2 = &TextLoadState::readTyped<unsigned short>;
    state_.readU4 = &TextLoadState::readTyped<unsigned int>;
    state_.readFP = &TextLoadState::readTyped<float>;
    state_.readStr = &TextLoadState::readStr;
    state_.readID = &TextLoadState::readID;
    state_.findBlk = &TextLoadState::findBlk;
    state_.endBlk = &TextLoadState::endBlk;
    state_.depth = &TextLoadState::depth;
    state_.readDP = &TextLoadState::readTyped<double>;
}

int TextLoadState::read(void *data, char *buf, int len) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return -1;
    // The line is consumed even if it doesn't fit the buffer, and what was cut off is gone for
    // later reads. An empty line returns 0, which is distinct from the -1 at the end.
    const std::string &line = self->lines_[self->next_++];
    if (!buf || len <= 0) return 0;
    // One byte is kept for the NUL: "abcdef" with len 4 gives "abc" and returns 3.
    const size_t n = std::min(line.size(), size_t(len - 1));
    std::memcpy(buf, line.data(), n);
    buf[n] = '\0';
    return int(n);
}

template <class T>
int TextLoadState::readTyped(void *data, T *vals, int n) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return 0;
    // The cursor moves before the words are parsed, so the line is used up even if it has more
    // than n values or none that can be read.
    return readValues(self->lines_[self->next_++], vals, n);
}

int TextLoadState::readStr(void *data, char *buf, int max) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return -1;
    std::string_view line = self->lines_[self->next_++];
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // The size test keeps a lone quote from serving as both the opening and the closing one.
    if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
    // Without a buffer the call returns the full length, but the line has been consumed by then
    // and can't be read again.
    if (!buf || max <= 0) return int(line.size());
    const size_t n = std::min(line.size(), size_t(max - 1));
    std::memcpy(buf, line.data(), n);
    buf[n] = '\0';
    return int(n);
}

// Enters the block on the next line when it is listed; otherwise the line stays unread.
LWID TextLoadState::readID(void *data, const LWBlockIdent *ids) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self || self->next_ >= self->lines_.size()) return 0;
    const std::string_view token = blockToken(self->lines_[self->next_]);
    // An empty token must not reach listed, where it would switch the match from names to ids.
    const LWID id = token.empty() ? 0 : listed(ids, token, 0);
    if (!id) return 0;
    ++self->next_;
    ++self->depth_;
    return id;
}

// Skips lines and whole blocks of the current block until a listed block, which it enters;
// stops before the current block's "}" (0).
LWID TextLoadState::findBlk(void *data, const LWBlockIdent *ids) {
    auto *self = static_cast<TextLoadState *>(data);
    if (!self) return 0;
    // Counts the unlisted blocks open around the cursor. Searching for B in "{ A", "x", "}", "{
    // B", it goes to 1 at A, back to 0 at the "}", and B is then matched at level 0.
    int nested = 0;
    while (self->next_ < self->lines_.size()) {
        const std::string &line = self->lines_[self->next_];
        if (closesBlock(line)) {
            // This "}" belongs to the current block and stays unread, because endBlk looks for it.
            if (nested == 0) return 0;
            --nested;
        } else if (const std::string_view token = blockToken(line); !token.empty()) {
            // A listed token deeper down is passed over, since it belongs to a block that is being
            // skipped.
            if (nested == 0)
                if (const LWID id = listed(ids, token, 0)) {
                    ++self->next_;
                    ++self->depth_;
                    return id;
                }
            ++nested;
        }
        ++self->next_;
    }
    // The lines ran out without a match, so the cursor is now at the end and everything passed
    // over is consumed.
    return 0;
}

// Leaves the current block: skips what is left of it and its "}".
void TextLoadState::endBlk(void *data) {
    auto *self = static_cast<TextLoadState *>(data);
    // At the top level there is no block to leave, so no line is consumed.
    if (!self || self->depth_ == 0) return;
    // Counting starts at 0 from the cursor, so the cursor must stand directly in the block being
    // left, not inside an inner one that was read line by line.
    int nested = 0;
    while (self->next_ < self->lines_.size()) {
        const std::string &line = self->lines_[self->next_++];
        if (closesBlock(line)) {
            if (nested == 0) break;
            --nested;
        } else if (!blockToken(line).empty()) {
            ++nested;
        }
    }
    // The depth also drops if the lines ran out before a "}", which keeps it in step with the
    // caller's calls.
    --self->depth_;
}

int TextLoadState::depth(void *data) {
    auto *self = static_cast<TextLoadState *>(data);
    return self ? self->depth_ : 0;
}

TextSaveState::TextSaveState() {
    state_.ioMode = LWIO_ASCII;
    state_.writeData = this;
    state_.write = &TextSaveState::write;
    state_.writeI1 = &TextSaveState::writeTyped<char>;
    state_.writeI2 = &TextSaveState::writeTyped<short>;
    state_.writeI4 = &TextSaveState::writeTyped<int>;
    state_.writeU1 = &TextSaveState::writeTyped<unsigned char>;
    state_.writeU2 = &TextSaveState::writeTyped<unsigned short>;
    state_.writeU4 = &TextSaveState::writeTyped<unsigned int>;
    state_.writeFP = &TextSaveState::writeTyped<float>;
    state_.writeStr = &TextSaveState::writeStr;
    state_.writeID = &TextSaveState::writeID;
    state_.beginBlk = &TextSaveState::beginBlk;
    state_.endBlk = &TextSaveState::endBlk;
    state_.depth = &TextSaveState::depth;
    state_.writeDP = &TextSaveState::writeTyped<double>;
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
    // A null or empty buffer still adds an empty line, so each write has one line for the matching
    // read.
    self->lines_.push_back(std::move(line));
}

template <class T>
void TextSaveState::writeTyped(void *data, const T *vals, int n) {
    // One call makes one line whatever n is, and readTyped consumes one line per call. Values
    // written together must therefore be read together.
    if (auto *self = static_cast<TextSaveState *>(data)) self->lines_.push_back(valuesLine(vals, n));
}

void TextSaveState::writeStr(void *data, const char *text) {
    if (auto *self = static_cast<TextSaveState *>(data)) self->lines_.push_back(quoted(text));
}

// A bare id is its token on a line of its own.
void TextSaveState::writeID(void *data, const LWBlockIdent *id) {
    auto *self = static_cast<TextSaveState *>(data);
    if (self && id && id->token) self->lines_.emplace_back(id->token);
}

void TextSaveState::beginBlk(void *data, const LWBlockIdent *id, int) {
    auto *self = static_cast<TextSaveState *>(data);
    // Without a token there is no line to write, and the depth stays as it is. The unnamed last
    // argument has no effect on the output.
    if (!self || !id || !id->token) return;
    self->lines_.push_back(std::string("{ ") + id->token);
    ++self->depth_;
}

void TextSaveState::endBlk(void *data) {
    auto *self = static_cast<TextSaveState *>(data);
    // Refusing at depth 0 keeps a surplus call from adding a "}" that would close a block around
    // these lines.
    if (!self || self->depth_ == 0) return;
    self->lines_.emplace_back("}");
    --self->depth_;
}

int TextSaveState::depth(void *data) {
    auto *self = static_cast<TextSaveState *>(data);
    return self ? self->depth_ : 0;
}

// ---- binary mode

BinaryLoadState::BinaryLoadState(std::string bytes) : bytes_(std::move(bytes)) {
    state_.ioMode = LWIO_BINARY;
    state_.readData = this;
    state_.read = &BinaryLoadState::read;
    state_.readI1 = &BinaryLoadState::readTyped<char>;
    state_.readI2 = &BinaryLoadState::readTyped<short>;
    state_.readI4 = &BinaryLoadState::readTyped<int>;
    state_.readU1 = &BinaryLoadState::readTyped<unsigned char>;
    state_.readU2 = &BinaryLoadState::readTyped<unsigned short>;
    state_.readU4 = &BinaryLoadState::readTyped<unsigned int>;
    state_.readFP = &BinaryLoadState::readTyped<float>;
    state_.readStr = &BinaryLoadState::readStr;
    state_.readID = &BinaryLoadState::readID;
    state_.findBlk = &BinaryLoadState::findBlk;
    state_.endBlk = &BinaryLoadState::endBlk;
    state_.depth = &BinaryLoadState::depth;
    state_.readDP = &BinaryLoadState::readTyped<double>;
}

int BinaryLoadState::read(void *data, char *buf, int len) {
    auto *self = static_cast<BinaryLoadState *>(data);
    if (!self || self->next_ >= self->bytes_.size()) return -1;
    // Unlike in text mode, a call without a buffer leaves the cursor in place.
    if (!buf || len <= 0) return 0;
    // Bounded by the whole data, not by the entered block. No NUL is added, so the caller must use
    // the returned count.
    const size_t n = std::min(self->bytes_.size() - self->next_, size_t(len));
    std::memcpy(buf, self->bytes_.data() + self->next_, n);
    self->next_ += n;
    return int(n);
}

template <class T>
static int readBinary(std::string &bytes, size_t &next, T *vals, int n) {
    int count = 0;
    // Only whole values are read: with 5 bytes left, 4-byte integers give one value and the last
    // byte stays. next never passes the size, so the subtraction can't wrap.
    while (vals && count < n && bytes.size() - next >= sizeof(T)) {
        vals[count++] = getBigEndian<T>(bytes.data() + next);
        next += sizeof(T);
    }
    return count;
}

template <class T>
int BinaryLoadState::readTyped(void *data, T *vals, int n) {
    auto *self = static_cast<BinaryLoadState *>(data);
    return self ? readBinary(self->bytes_, self->next_, vals, n) : 0;
}

// A NUL-terminated string, padded to an even length.
int BinaryLoadState::readStr(void *data, char *buf, int max) {
    auto *self = static_cast<BinaryLoadState *>(data);
    if (!self || self->next_ >= self->bytes_.size()) return -1;
    const size_t start = self->next_;
    const size_t nul = self->bytes_.find('\0', start);
    // Without a NUL the string runs to the end of the data.
    const size_t end = nul == std::string::npos ? self->bytes_.size() : nul;
    const size_t len = end - start;
    if (buf && max > 0) {
        const size_t n = std::min(len, size_t(max - 1));
        std::memcpy(buf, self->bytes_.data() + start, n);
        buf[n] = '\0';
    }
    size_t after = std::min(end + 1, self->bytes_.size());
    // Evenness is counted from the string's start, not from the start of the data. "abc" and its
    // NUL take 4 bytes; "ab" and its NUL take 3, so one pad byte is skipped.
    if ((after - start) % 2 && after < self->bytes_.size()) ++after;
    self->next_ = after;
    // This is the string's full length even if the buffer held less, so a result of max or more
    // means it was cut. Text mode returns the copied length instead.
    return int(std::min<size_t>(len, INT32_MAX));
}

// The block at the cursor: its id and where it ends; false when none fits in what is left.
static bool peekBlock(const std::string &bytes, size_t next, size_t limit, size_t width, LWID &id, size_t &end) {
    // The order of the two tests matters: limit - next would wrap if next were past the limit.
    if (next > limit || limit - next < 4 + width) return false;
    id = getBigEndian<uint32_t>(bytes.data() + next);
    const size_t len = width == 4 ? getBigEndian<uint32_t>(bytes.data() + next + 4)
                                  : getBigEndian<uint16_t>(bytes.data() + next + 4);
    if (len > limit - next - 4 - width) return false;
    // The pad byte isn't part of the stored length. A block at 10 with width 2 and length 5 ends
    // at 10 + 4 + 2 + 5 + 1 = 22; the limit applies when the pad byte is absent at the very end.
    end = std::min(next + 4 + width + len + (len % 2), limit);
    return true;
}

LWID BinaryLoadState::readID(void *data, const LWBlockIdent *ids) {
    auto *self = static_cast<BinaryLoadState *>(data);
    if (!self) return 0;
    const size_t limit = self->ends_.empty() ? self->bytes_.size() : self->ends_.back();
    // The length field has 4 bytes at the top level and 2 inside a block, the same choice beginBlk
    // makes when writing.
    const size_t width = self->ends_.empty() ? 4 : 2;
    LWID id = 0;
    size_t end = 0;
    // If the block doesn't fit or isn't listed the cursor hasn't moved, so the caller may try
    // another list or another kind of read.
    if (!peekBlock(self->bytes_, self->next_, limit, width, id, end) || !listed(ids, {}, id)) return 0;
    self->next_ += 4 + width;
    self->ends_.push_back(end);
    return id;
}

// Skips blocks until a listed one, which it enters; 0 at the end of the current block.
LWID BinaryLoadState::findBlk(void *data, const LWBlockIdent *ids) {
    auto *self = static_cast<BinaryLoadState *>(data);
    if (!self) return 0;
    const size_t limit = self->ends_.empty() ? self->bytes_.size() : self->ends_.back();
    const size_t width = self->ends_.empty() ? 4 : 2;
    LWID id = 0;
    size_t end = 0;
    // The end found always lies past the header, so each round moves forward. A block that claims
    // more bytes than are left stops the search like the end of the block does.
    while (peekBlock(self->bytes_, self->next_, limit, width, id, end)) {
        if (listed(ids, {}, id)) {
            self->next_ += 4 + width;
            self->ends_.push_back(end);
            return id;
        }
        self->next_ = end;
    }
    return 0;
}

void BinaryLoadState::endBlk(void *data) {
    auto *self = static_cast<BinaryLoadState *>(data);
    if (!self || self->ends_.empty()) return;
    // Skips what is left unread, pad byte included. The cursor is never moved back, even if reads
    // have gone past the block's end.
    self->next_ = std::max(self->next_, self->ends_.back());
    self->ends_.pop_back();
}

int BinaryLoadState::depth(void *data) {
    auto *self = static_cast<BinaryLoadState *>(data);
    return self ? int(self->ends_.size()) : 0;
}

BinarySaveState::BinarySaveState() {
    state_.ioMode = LWIO_BINARY;
    state_.writeData = this;
    state_.write = &BinarySaveState::write;
    state_.writeI1 = &BinarySaveState::writeTyped<char>;
    state_.writeI2 = &BinarySaveState::writeTyped<short>;
    state_.writeI4 = &BinarySaveState::writeTyped<int>;
    state_.writeU1 = &BinarySaveState::writeTyped<unsigned char>;
    state_.writeU2 = &BinarySaveState::writeTyped<unsigned short>;
    state_.writeU4 = &BinarySaveState::writeTyped<unsigned int>;
    state_.writeFP = &BinarySaveState::writeTyped<float>;
    state_.writeStr = &BinarySaveState::writeStr;
    state_.writeID = &BinarySaveState::writeID;
    state_.beginBlk = &BinarySaveState::beginBlk;
    state_.endBlk = &BinarySaveState::endBlk;
    state_.depth = &BinarySaveState::depth;
    state_.writeDP = &BinarySaveState::writeTyped<double>;
}

void BinarySaveState::write(void *data, const char *buf, int len) {
    auto *self = static_cast<BinarySaveState *>(data);
    // Bytes go out as they are, with no length, NUL or padding, so the reader has to know how many
    // to ask for.
    if (self && buf && len > 0) self->bytes_.append(buf, size_t(len));
}
template <class T>
void BinarySaveState::writeTyped(void *data, const T *vals, int n) {
    auto *self = static_cast<BinarySaveState *>(data);
    for (int i = 0; self && vals && i < n; ++i) putBigEndian(self->bytes_, vals[i]);
}

// A NUL-terminated string, padded to an even length.
void BinarySaveState::writeStr(void *data, const char *text) {
    auto *self = static_cast<BinarySaveState *>(data);
    if (!self) return;
    const size_t start = self->bytes_.size();
    if (text) self->bytes_.append(text);
    self->bytes_.push_back('\0');
    // Keeps strings even from their own start, as readStr expects. A null text is written as two
    // zero bytes, the same as an empty one.
    if ((self->bytes_.size() - start) % 2) self->bytes_.push_back('\0');
}

void BinarySaveState::writeID(void *data, const LWBlockIdent *id) {
    auto *self = static_cast<BinarySaveState *>(data);
    if (self && id) putBigEndian(self->bytes_, uint32_t(id->id));
}

void BinarySaveState::beginBlk(void *data, const LWBlockIdent *id, int) {
    auto *self = static_cast<BinarySaveState *>(data);
    if (!self || !id) return;
    const size_t width = self->open_.empty() ? 4 : 2;
    putBigEndian(self->bytes_, uint32_t(id->id));
    // Recorded after the id and before the placeholder, so the offset is that of the length field
    // itself, which endBlk fills in once the size is known.
    self->open_.emplace_back(self->bytes_.size(), width);
    self->bytes_.append(width, '\0');
}

// Writes the block's length and pads it to an even one; a length too large for its field is
// written as the largest that fits.
void BinarySaveState::endBlk(void *data) {
    auto *self = static_cast<BinarySaveState *>(data);
    if (!self || self->open_.empty()) return;
    // Copied rather than bound by reference, since pop_back destroys the entry.
    const auto [at, width] = self->open_.back();
    self->open_.pop_back();
    // Taken before padding. Three bytes in a first top-level block give at = 4, width = 4 and size
    // 11, so len is 3 and one pad byte follows. An inner block's pad does count in the outer
    // length, as it is already there when the outer block closes.
    const size_t len = self->bytes_.size() - at - width;
    if (len % 2) self->bytes_.push_back('\0');
    std::string field;
    if (width == 4) putBigEndian(field, uint32_t(std::min<size_t>(len, UINT32_MAX)));
    else putBigEndian(field, uint16_t(std::min<size_t>(len, UINT16_MAX)));
    // The field replaces exactly width bytes, so offsets kept for the blocks still open stay
    // right.
    self->bytes_.replace(at, width, field);
}

int BinarySaveState::depth(void *data) {
    auto *self = static_cast<BinarySaveState *>(data);
    return self ? int(self->open_.size()) : 0;
}

}  // namespace lwsim::lws
