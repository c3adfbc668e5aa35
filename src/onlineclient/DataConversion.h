#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Online records travel as arrays of 32-bit integers. Every record is first
// written as text and the text is packed four characters to an integer.
// Numbers are written as base-212 digits in the characters 32 to 243. This is
// a wire format that other players' games read: the arithmetic is exact.
//
// Pure functions over bounded spans; characters are taken as unsigned bytes.
// A character is kept cut to its low 8 bits, which every reader applies anyway.
class DataConversion {
public:
    static constexpr int PLACE_0 = 32;
    static constexpr int PLACE_1 = 212;
    static constexpr int PLACE_2 = 44944;     // 212 x 212
    static constexpr int PLACE_3 = 9528128;   // 212 x 212 x 212
    // The longest text the packers take; longer text is cut.
    static constexpr int MAX_TEXT = 2047;

    static std::string Int8ToString(int32_t i);
    static std::string Int16ToString(int32_t i);
    static std::string Int24ToString(int32_t i);
    // -1 when `s` is too short for the digits at `idx` (or idx is negative).
    static int32_t StringToInt8(std::string_view s, int idx);
    static int32_t StringToInt16(std::string_view s, int idx);
    static int32_t StringToInt24(std::string_view s, int idx);

    // length / 4 + 1: at least one integer.
    static int GetRequiredIntArraySize(std::string_view s);
    // Writes `len` packed integers into ints[offset .. offset + len - 1]; an
    // integer past the text holds only the offset (-2147483648). False, with
    // nothing written, when that range does not lie within `ints`.
    static bool StringToIntArray(std::string_view s, std::span<int32_t> ints, int offset, int len);
    // The text unpacked from ints[offset .. offset + len - 1]; the part of the
    // range outside `ints` gives nothing.
    static std::string IntArrayToString(std::span<const int32_t> ints, int offset, int len);
};
