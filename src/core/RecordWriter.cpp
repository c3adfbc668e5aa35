/*
 * Appends little-endian fields to a growing byte buffer and saves it to disk. The field writers
 * report no errors; saving does, and it puts the bytes in a temporary file that takes the target's
 * place once complete.
 */
#include "core/RecordWriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "core/GameConsole.h"

void RecordWriter::WriteInt32(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        data.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void RecordWriter::WriteInt64(int64_t v) {
    uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        data.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void RecordWriter::WriteSingle(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    WriteInt32(static_cast<int32_t>(bits));
}

void RecordWriter::WriteBoolean(bool v) { data.push_back(v ? 1 : 0); }

void RecordWriter::WriteByte(uint8_t v) { data.push_back(v); }

void RecordWriter::WriteString(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        // The cast keeps the low 7 bits plus the continuation bit: 300 becomes 0xAC 0x02.
        data.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    data.push_back(static_cast<uint8_t>(n));
    data.insert(data.end(), s.begin(), s.end());
}

bool RecordWriter::SaveAtomically(const std::string& path) const {
    return WriteFileAtomically(path, data.data(), data.size());
}

bool WriteFileAtomically(const std::string& path, const void* bytes, size_t size) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path target(path);
    if (target.has_parent_path())
        fs::create_directories(target.parent_path(), ec);
    // Kept in the target's folder, since a rename cannot move a file across file systems.
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        GameConsole::WriteLine("Cannot write " + path);
        return false;
    }
    bool ok = std::fwrite(bytes, 1, size, f) == size;
    // The call stands before `&& ok` so that it runs even after an earlier failure; fclose below
    // must, or the handle would leak.
    ok = std::fflush(f) == 0 && ok;
    // Pushes the bytes to disk before the rename, or a power loss could leave the target's name on
    // an incomplete file.
    ok = fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) {
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        GameConsole::WriteLine("Cannot write " + path);
    }
    return ok;
}
