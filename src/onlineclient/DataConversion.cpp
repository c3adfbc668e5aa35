/*
 * Turns numbers into base-212 characters and packs text into 32-bit integers, with the reverse of
 * both. A record goes through the number writers first, then StringToIntArray; a reader calls
 * IntArrayToString and then picks numbers out by position. There is no shared state.
 */
#include "onlineclient/DataConversion.h"

#include <algorithm>

namespace {
// A digit cut to 8 bits (two's complement) and moved into the alphabet.
char Digit(int32_t d) { return static_cast<char>(static_cast<uint8_t>(static_cast<uint8_t>(d) + DataConversion::PLACE_0)); }
int32_t Value(char c) { return static_cast<int32_t>(static_cast<uint8_t>(c)) - DataConversion::PLACE_0; }
// The sign is tested first, because a negative index cast to size_t would become huge.
bool Fits(std::string_view s, int idx, int n) { return idx >= 0 && static_cast<size_t>(idx) + n <= s.size(); }
}

std::string DataConversion::Int8ToString(int32_t i) { return std::string(1, Digit(i % PLACE_1)); }

std::string DataConversion::Int16ToString(int32_t i) {
    // Values wrap at 44944. For 1000 the digits are 4 and 152, written as characters 36 and 184;
    // reading gives 4 * 212 + 152 = 1000.
    i %= PLACE_2;
    return {Digit(i / PLACE_1), Digit(i % PLACE_1)};
}

std::string DataConversion::Int24ToString(int32_t i) {
    i %= PLACE_3;
    // 100000 gives the digits 2, 47 and 148.
    return {Digit(i / PLACE_2), Digit((i % PLACE_2) / PLACE_1), Digit(i % PLACE_1)};
}

int32_t DataConversion::StringToInt8(std::string_view s, int idx) {
    return Fits(s, idx, 1) ? Value(s[static_cast<size_t>(idx)]) : -1;
}

int32_t DataConversion::StringToInt16(std::string_view s, int idx) {
    if (!Fits(s, idx, 2))
        return -1;
    size_t k = static_cast<size_t>(idx);
    return Value(s[k]) * PLACE_1 + Value(s[k + 1]);
}

int32_t DataConversion::StringToInt24(std::string_view s, int idx) {
    if (!Fits(s, idx, 3))
        return -1;
    size_t k = static_cast<size_t>(idx);
    return Value(s[k]) * PLACE_2 + Value(s[k + 1]) * PLACE_1 + Value(s[k + 2]);
}

// Four characters already need two integers, the second being padding.
int DataConversion::GetRequiredIntArraySize(std::string_view s) { return static_cast<int>(s.size() / 4 + 1); }

bool DataConversion::StringToIntArray(std::string_view s, std::span<int32_t> ints, int offset, int len) {
    if (offset < 0 || len < 0 || static_cast<size_t>(offset) + static_cast<size_t>(len) > ints.size())
        return false;
    s = s.substr(0, std::min<size_t>(s.size(), MAX_TEXT));
    for (int j = 0; j < len; ++j) {
        uint32_t v = 0;
        for (size_t b = 0; b < 4; ++b) {
            size_t k = static_cast<size_t>(j) * 4 + b;
            // The first character lands in the lowest byte: "AB" gives 0x4241, stored as
            // -2147466687.
            if (k < s.size())
                v |= static_cast<uint32_t>(static_cast<uint8_t>(s[k])) << (8 * b);
        }
        // v - 2147483648 as a 32-bit value: the top bit flips.
        ints[static_cast<size_t>(offset + j)] = static_cast<int32_t>(v ^ 0x80000000u);
    }
    return true;
}

std::string DataConversion::IntArrayToString(std::span<const int32_t> ints, int offset, int len) {
    std::string out;
    if (len <= 0)
        return out;
    // The range is clipped in 64 bits, so offset + len cannot overflow; offset -2 with length 5
    // reads indexes 0 to 2.
    int64_t first = std::max<int64_t>(offset, 0);
    int64_t last = std::min<int64_t>(static_cast<int64_t>(offset) + len, static_cast<int64_t>(ints.size()));
    for (int64_t j = first; j < last; ++j) {
        uint32_t v = static_cast<uint32_t>(ints[static_cast<size_t>(j)]) ^ 0x80000000u;
        // Stops once only zero bytes remain above, so padding adds no characters.
        while (v > 0) {
            out.push_back(static_cast<char>(v & 0xff));
            v >>= 8;
        }
    }
    return out;
}
