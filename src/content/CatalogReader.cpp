/*
 * Wraps the record reader so that the first failed read is tied to a record and a field, and
 * cleans texts as they come in. Each read remembers whether the reader was sound beforehand,
 * performs the read, then hands both facts to Note, which fills the location that Message later
 * adds to the reader's error.
 */
#include "content/CatalogReader.h"

// Acts only when this very read turned the reader from sound to failed. Later reads on a failed
// reader arrive with wasOk false, so the first location is kept.
void CatalogReader::Note(bool wasOk, const char* field, int sub) {
    if (!wasOk || r.Ok())
        return;
    where.clear();
    if (recKind) {
        where += recKind;
        where += ' ';
        where += std::to_string(recIdx);
        if (!recName.empty())
            where += " " + RecordReader::Quote(recName);
        where += ", ";
    }
    where += "field ";
    where += field;
    // Sub-indexes start at 0 and -1 means none: field "cost" with sub 2 is reported as cost[2].
    if (sub >= 0)
        where += "[" + std::to_string(sub) + "]";
}

int32_t CatalogReader::Int(const char* field, int sub) {
    bool was = r.Ok();
    int32_t v = r.ReadInt32();
    Note(was, field, sub);
    return v;
}

float CatalogReader::Float(const char* field, int sub) {
    bool was = r.Ok();
    float v = r.ReadSingle();
    Note(was, field, sub);
    return v;
}

bool CatalogReader::Bool(const char* field, int sub) {
    bool was = r.Ok();
    bool v = r.ReadBoolean();
    Note(was, field, sub);
    return v;
}

std::string CatalogReader::Text(const char* field, int sub) {
    bool was = r.Ok();
    std::string v = r.ReadString();
    Note(was, field, sub);
    return IsValidUtf8(v) ? v : MendUtf8(std::move(v));
}

std::string CatalogReader::Key(const char* field) {
    // The name is stored only after the read, so a failure in the key itself is reported without
    // one.
    std::string v = Text(field);
    recName = v;
    return v;
}

int32_t CatalogReader::Count(const char* field, size_t minBytesEach) {
    bool was = r.Ok();
    int32_t v = r.ReadCount(field, minBytesEach);
    Note(was, field, -1);
    return v;
}

void CatalogReader::Fail(const char* field, const std::string& why, int sub) {
    bool was = r.Ok();
    r.Fail(why);
    Note(was, field, sub);
}

std::string CatalogReader::Message() const {
    if (r.Ok())
        return {};
    // The location is empty when the reader failed outside these wrappers, for instance before it
    // was handed over.
    if (where.empty())
        return r.Error();
    return r.Error() + " (" + where + ")";
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not valid.
static size_t ValidSequence(const std::string& s, size_t i) {
    // Positions past the end read as 0, so a sequence cut off by the end of the string is rejected
    // without reading outside it.
    auto at = [&](size_t k) -> unsigned { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
    unsigned b0 = at(i);
    if (b0 < 0x80)
        return 1;
    auto cont = [&](size_t k) { unsigned b = at(k); return k < s.size() && (b & 0xC0) == 0x80; };
    // Lead bytes C0 and C1 are left out because they could only begin overlong forms of ASCII
    // characters.
    if (b0 >= 0xC2 && b0 <= 0xDF)
        return cont(i + 1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        unsigned b1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2))
            return 0;
        if (b0 == 0xE0 && b1 < 0xA0)   // overlong
            return 0;
        if (b0 == 0xED && b1 >= 0xA0)  // surrogates
            return 0;
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        unsigned b1 = at(i + 1);
        if (!cont(i + 1) || !cont(i + 2) || !cont(i + 3))
            return 0;
        if (b0 == 0xF0 && b1 < 0x90)   // overlong
            return 0;
        if (b0 == 0xF4 && b1 >= 0x90)  // past U+10FFFF
            return 0;
        return 4;
    }
    return 0;
}

bool CatalogReader::IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        size_t n = ValidSequence(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string CatalogReader::MendUtf8(std::string s) {
    if (IsValidUtf8(s))
        return s;
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        size_t n = ValidSequence(s, i);
        // Always moves on by at least one byte, so the loop ends. The bytes E2 82 41 become one
        // U+FFFD followed by "A".
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            // A cut multi-byte sequence counts as one bad character: skip its continuation bytes.
            while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80)
                ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}
