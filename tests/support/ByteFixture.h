#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Little-endian bytes assembled by hand, field by field, independent of
// RecordWriter: a format's fixture built with this catches a mistake that a
// writer and reader sharing it would let through a round trip.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return I32(int32_t(u));
    }
    Bytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& Byte(uint8_t v) { return U8(v); }
    // Strings below 128 bytes: one length byte, then the bytes.
    Bytes& Str(const std::string& s) {
        b.push_back(uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};
