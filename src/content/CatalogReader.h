#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/RecordReader.h"

// Field-by-field reading of a content data file on top of the bounds-checked
// record reader. It remembers which record and which field were being read
// when the reader first failed, so a damaged file is refused with one message
// naming the file, the byte offset, the record and the field:
//   loot/data/loot.zlx at byte 812: truncated while reading an int32 (item 3 "sword", field weight)
// Texts are checked for UTF-8 on the way in: invalid bytes become U+FFFD.
class CatalogReader {
public:
    explicit CatalogReader(RecordReader& reader) : r(reader) {}

    // Names the record that the next fields belong to ("item", 12); the key
    // read afterwards through Key() is added to messages about it.
    void Record(const char* kind, int index) {
        recKind = kind;
        recIdx = index;
        recName.clear();
    }

    int32_t Int(const char* field, int sub = -1);
    float Float(const char* field, int sub = -1);
    bool Bool(const char* field, int sub = -1);
    std::string Text(const char* field, int sub = -1);
    // Reads the record's key (a text) and remembers it for messages.
    std::string Key(const char* field);
    // Reads a count whose items each take at least minBytesEach bytes.
    int32_t Count(const char* field, size_t minBytesEach);

    // Refuses the file at the current field with a reason of the format's own.
    void Fail(const char* field, const std::string& why, int sub = -1);

    bool Ok() const { return r.Ok(); }
    // The full message of the first failure ("" while the reader is sound).
    std::string Message() const;

    // Replaces every byte sequence that is not valid UTF-8 (overlong forms,
    // surrogates, code points past U+10FFFF, cut sequences) with U+FFFD.
    static std::string MendUtf8(std::string s);
    static bool IsValidUtf8(const std::string& s);

private:
    void Note(bool wasOk, const char* field, int sub);

    RecordReader& r;
    const char* recKind = nullptr;
    int recIdx = -1;
    std::string recName;
    std::string where;   // record and field of the first failure
};
