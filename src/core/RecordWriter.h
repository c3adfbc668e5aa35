#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writer of the game's little-endian record files; the exact mirror of
// RecordReader. Used by the content tool, the saves and the tests.
class RecordWriter {
public:
    void WriteInt32(int32_t v);
    void WriteInt64(int64_t v);
    void WriteSingle(float v);
    void WriteBoolean(bool v);   // 0 or 1
    void WriteByte(uint8_t v);
    void WriteString(std::string_view s);  // 7-bit-encoded length, then the UTF-8 bytes

    const std::vector<uint8_t>& Bytes() const { return data; }
    std::vector<uint8_t> Take() { return std::move(data); }

    // Writes to a temporary file beside the target, then renames it over the
    // target, so a crash mid-write never leaves half a file. Creates missing folders.
    bool SaveAtomically(const std::string& path) const;

private:
    std::vector<uint8_t> data;
};

// Writes bytes to path through a temporary file and a rename; false (and one
// console line) when it fails. Missing parent folders are created.
bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size);
