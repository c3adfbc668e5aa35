#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reader of the game's little-endian record files: int32, int64, float32,
// one-byte bools, single bytes, and strings as a 7-bit-encoded byte length
// (low 7 bits first, at most 5 bytes) followed by UTF-8.
//
// Every read is bounds-checked. The first failure (a truncated file, a negative
// or absurd length, a count the remaining bytes cannot hold) puts the reader
// into a failed state that names the file and the byte offset; every later read
// returns zero or an empty string. Callers check Ok() after a record or before
// trusting a count, so a damaged file never crashes, hangs or allocates wildly.
class RecordReader {
public:
    RecordReader() = default;
    RecordReader(std::vector<uint8_t> bytes, std::string name);

    // Reads a whole file into memory; a missing file leaves the reader failed.
    static RecordReader FromFile(const std::string& path, const std::string& displayName = "");

    int32_t ReadInt32();
    int64_t ReadInt64();
    float ReadSingle();
    bool ReadBoolean();
    uint8_t ReadByte();
    std::string ReadString();

    // Reads a count and checks that `count * minBytesEach` bytes remain.
    // A negative count or one the file cannot hold fails the reader and returns 0.
    int32_t ReadCount(const char* what, size_t minBytesEach = 1);

    // Checks that `count` items of `minBytesEach` bytes could still follow.
    bool CanHold(int64_t count, size_t minBytesEach);

    // Marks the reader failed with a message (used by format readers for
    // values that are in range for the file but wrong for the game). The
    // message is kept to one readable line: control bytes are escaped and
    // overlong text is cut.
    void Fail(const std::string& what);

    // A value the game accepts although it looks wrong (the game makes each
    // use of it safe): counted, the first one kept, and reported by
    // WriteNotes as one console line naming the file.
    void Note(const std::string& what);
    int NoteCount() const { return notes; }
    const std::string& FirstNote() const { return firstNote; }
    void WriteNotes() const;

    // Text from a file made fit for a one-line message: in double quotes,
    // control bytes escaped (\n, \x00), cut after `limit` bytes with "...".
    static std::string Quote(std::string_view text, size_t limit = 64);
    // A whole message made one line: control bytes escaped, cut at `limit` bytes.
    static std::string OneLine(std::string_view text, size_t limit = 400);

    bool Ok() const { return error.empty(); }
    const std::string& Error() const { return error; }
    size_t Position() const { return pos; }
    size_t Remaining() const { return pos <= data.size() ? data.size() - pos : 0; }
    bool AtEnd() const { return pos >= data.size(); }
    const std::string& Name() const { return name; }

private:
    bool Need(size_t n, const char* what);

    std::vector<uint8_t> data;
    size_t pos = 0;
    std::string name;
    std::string error;
    int notes = 0;
    std::string firstNote;
};
