/*
 * Decodes little-endian fields from a byte buffer in memory, with one cursor moving forward over
 * it. Reads go through Need before they touch the buffer, and the first failure, stored in
 * `error`, blocks the later ones. When ReadString or ReadCount rejects a length or count, it first
 * moves the cursor back, so the reported offset is where that field starts. Notes are tallied
 * apart and leave the reader usable.
 */
#include "core/RecordReader.h"

#include "core/GameConsole.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

RecordReader::RecordReader(std::vector<uint8_t> bytes, std::string name_)
    : data(std::move(bytes)), name(std::move(name_)) {}

RecordReader RecordReader::FromFile(const std::string& path, const std::string& displayName) {
    std::string shown = displayName.empty() ? path : displayName;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        RecordReader r({}, shown);
        r.error = shown + ": cannot open the file";
        return r;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return RecordReader(std::move(bytes), shown);
}

void RecordReader::Fail(const std::string& what) {
    // The first failure wins, so the message shows the cause and not what followed from it.
    if (error.empty())
        error = OneLine(name + " at byte " + std::to_string(pos) + ": " + what);
}

void RecordReader::Note(const std::string& what) {
    if (notes++ == 0)
        firstNote = OneLine(what);
}

void RecordReader::WriteNotes() const {
    if (notes == 0)
        return;
    std::string line = OneLine(name) + ": " + firstNote;
    if (notes > 1)
        line += " (and " + std::to_string(notes - 1) + " more such values)";
    GameConsole::WriteLine(line);
}

namespace {

// Appends one byte, escaping what would break a console line.
void AppendEscaped(std::string& out, unsigned char c) {
    static const char HEX[] = "0123456789abcdef";
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    // Bytes from 0x80 up pass through unchanged, which keeps UTF-8 text readable; 0x1b becomes
    // \x1b.
    if (c < 0x20 || c == 0x7f) {
        out += "\\x";
        out += HEX[c >> 4];
        out += HEX[c & 15];
        return;
    }
    out += char(c);
}

std::string Escape(std::string_view text, size_t limit) {
    std::string out;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        // The limit counts output bytes, so an escaped newline uses two. With a limit of 1, a
        // two-byte character is still copied whole before the cut.
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Cut only between characters, never inside a UTF-8 sequence.
        if (out.size() >= limit && (c & 0xC0) != 0x80)
            break;
        AppendEscaped(out, c);
    }
    if (i < text.size())
        out += "...";
    return out;
}

}  // namespace

std::string RecordReader::Quote(std::string_view text, size_t limit) { return "\"" + Escape(text, limit) + "\""; }

std::string RecordReader::OneLine(std::string_view text, size_t limit) { return Escape(text, limit); }

bool RecordReader::Need(size_t n, const char* what) {
    if (!error.empty())
        return false;
    // Comparing with what remains avoids the sum pos + n, which could wrap for a huge n.
    if (Remaining() < n) {
        Fail(std::string("truncated while reading ") + what);
        return false;
    }
    return true;
}

int32_t RecordReader::ReadInt32() {
    if (!Need(4, "an int32"))
        return 0;
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // land in the sign bit of an int.
    uint32_t v = uint32_t(data[pos]) | uint32_t(data[pos + 1]) << 8 | uint32_t(data[pos + 2]) << 16 |
                 uint32_t(data[pos + 3]) << 24;
    pos += 4;
    return static_cast<int32_t>(v);
}

int64_t RecordReader::ReadInt64() {
    if (!Need(8, "an int64"))
        return 0;
    uint64_t v = 0;
    // Runs from the last byte down, so the first byte in the file ends up lowest.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | data[pos + i];
    pos += 8;
    return static_cast<int64_t>(v);
}

float RecordReader::ReadSingle() {
    uint32_t bits = static_cast<uint32_t>(ReadInt32());
    float f;
    // Copies the bit pattern unchanged, so NaN and infinity pass through unchecked; after a failed
    // read the bits are zero, giving 0.0f.
    std::memcpy(&f, &bits, 4);
    return f;
}

bool RecordReader::ReadBoolean() {
    return ReadByte() != 0;
}

uint8_t RecordReader::ReadByte() {
    if (!Need(1, "a byte"))
        return 0;
    return data[pos++];
}

std::string RecordReader::ReadString() {
    if (!error.empty())
        return {};
    size_t start = pos;
    // Gathered in 64 bits so that a fifth byte's high bits are not lost and
    // cannot wrap an absurd length into a small one.
    uint64_t length = 0;
    int shift = 0;
    for (int i = 0;; ++i) {
        // Reached only when the fifth byte still has its continuation bit set; five groups of 7
        // bits already cover 32 bits.
        if (i == 5) {
            pos = start;
            Fail("string length prefix longer than 5 bytes");
            return {};
        }
        if (!Need(1, "a string length"))
            return {};
        uint8_t b = data[pos++];
        // The first byte holds the lowest bits: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        length |= uint64_t(b & 0x7f) << shift;
        shift += 7;
        if (!(b & 0x80))
            break;
    }
    if (length > 0x7fffffffu) {
        pos = start;
        Fail("negative string length");
        return {};
    }
    // Checked before the string is built, so a false length allocates nothing.
    if (Remaining() < length) {
        pos = start;
        Fail("string length " + std::to_string(length) + " runs past the end");
        return {};
    }
    std::string s(reinterpret_cast<const char*>(data.data() + pos), length);
    pos += length;
    return s;
}

bool RecordReader::CanHold(int64_t count, size_t minBytesEach) {
    if (count < 0)
        return false;
    if (minBytesEach == 0)
        return true;
    // Dividing avoids overflow in count * minBytesEach. With 10 bytes left and 4 per item, 10 / 4
    // is 2, so a count of 3 is refused.
    return static_cast<uint64_t>(count) <= Remaining() / minBytesEach;
}

// Zero comes back for an empty list as well as for a failure; only Ok() tells them apart.
int32_t RecordReader::ReadCount(const char* what, size_t minBytesEach) {
    size_t start = pos;
    int32_t n = ReadInt32();
    if (!Ok())
        return 0;
    if (n < 0) {
        pos = start;
        Fail(std::string("negative ") + what + " " + std::to_string(n));
        return 0;
    }
    if (!CanHold(n, minBytesEach)) {
        pos = start;
        Fail(std::string(what) + " " + std::to_string(n) + " is more than the remaining bytes can hold");
        return 0;
    }
    return n;
}
