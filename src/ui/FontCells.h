#pragma once
#include <array>
#include <cstdint>

#include "platform/Types.h"

// Where each picture lies on the font sheet "gfx/text". The content tool draws
// the sheet from this layout and the text drawing cuts it with the same one, so
// the two cannot disagree.
//
//   x 0-511,    y 0-1023:    characters 32-159, 8 cells of 64 px a row
//   x 512-1023, y 0-831:     the icon area, special cells 0-99 (buttons, effects)
//   x 512-1023, y 832-1023:  the 21 rune cells
//   x 0-1023,   y 1024 on:   the extended area, special cells 100 on, 16 a row
//   x 1024-2047, y 0-2047:   the double-size characters 32-159, 128 px cells
//   (1792-2047, 1664):       the stick bases and the two arrows used by the icons
class FontCells {
public:
    static constexpr int CELL = 64, BIG_CELL = 128;
    static constexpr int SHEET_WIDTH = 2048, SHEET_HEIGHT = 2560;
    static constexpr int FIRST_EXTENDED_CELL = 100;
    // The character without a picture of its own is drawn from the '?' cell.
    static constexpr Rectangle MISSING{448, 192, CELL, CELL};

    // Button cells: the pad set at 0-15 and the PlayStation set at the same
    // order from PS_BUTTON_CELL (kept clear of the effect cells 23-37).
    static constexpr int PS_BUTTON_CELL = 40;
    static constexpr int BUTTON_DPAD_DOWN = 0, BUTTON_DPAD_LEFT_RIGHT = 1, BUTTON_DPAD_UP = 2, BUTTON_DPAD_RIGHT = 3,
                         BUTTON_LT = 4, BUTTON_RT = 5, BUTTON_LB = 6, BUTTON_RB = 7, BUTTON_BACK = 8, BUTTON_START = 9,
                         BUTTON_X = 10, BUTTON_Y = 11, BUTTON_A = 12, BUTTON_B = 13, BUTTON_L3 = 14, BUTTON_R3 = 15;
    static constexpr int BUTTON_COUNT = 16;
    // Effect glyphs 587-601 take cells 23-37, wounding (591) cell 33.
    static constexpr int FIRST_EFFECT_CODE = 587, LAST_EFFECT_CODE = 601, WOUNDING_CODE = 591;
    static constexpr int RUNE_COUNT = 21;

    static constexpr Rectangle LEFT_STICK{1792, 1664, CELL, CELL};
    static constexpr Rectangle RIGHT_STICK{1856, 1664, CELL, CELL};
    // An arrow pointing right from x 4 at the cell's middle (stick directions).
    static constexpr Rectangle STICK_ARROW{1920, 1664, CELL, CELL};
    // A small arrow pointing right, centred (the inline confirm marker).
    static constexpr Rectangle SMALL_ARROW{1984, 1664, CELL, CELL};

    // The rectangle of special cell n (0-99 the icon area, 100 on the extended area).
    static constexpr Rectangle CellRect(int n) {
        if (n < FIRST_EXTENDED_CELL)
            return {(n % 8) * CELL + 512, (n / 8) * CELL, CELL, CELL};
        int k = n - FIRST_EXTENDED_CELL;
        return {(k % 16) * CELL, 1024 + (k / 16) * CELL, CELL, CELL};
    }
    // The cell of a button glyph in the pad set or the PlayStation set.
    static constexpr Rectangle ButtonRect(int button, bool playStation) {
        return CellRect(playStation ? PS_BUTTON_CELL + button : button);
    }
    static constexpr Rectangle RuneRect(int k) { return {512 + (k % 8) * CELL, 832 + (k / 8) * CELL, CELL, CELL}; }
    // The double-size cell of a character 32-159.
    static constexpr Rectangle BigRect(int c) {
        return {1024 + ((c - 32) % 8) * BIG_CELL, ((c - 32) / 8) * BIG_CELL, BIG_CELL, BIG_CELL};
    }

    // The special cell number of a character from 160 up, -1 for one without a
    // cell. Found through a table built once.
    static int SpecialCell(int c) {
        if (c < 160 || c >= TABLE_SIZE)
            return -1;
        return Table()[c];
    }

    // The normal-size cell of a character (characters below 12000; the
    // Japanese sheet is laid out by the glyph table instead).
    static Rectangle Source(int c) {
        if (c >= 32 && c < 160)
            return {((c - 32) % 8) * CELL, ((c - 32) / 8) * CELL, CELL, CELL};
        if (c == 160)
            return {0, 0, CELL, CELL};   // the no-break space is the blank cell
        if (c >= 583 && c <= 586)
            return RIGHT_STICK;   // right-stick directions: the base under their arrow
        if (c >= 741 && c <= 744)
            return LEFT_STICK;
        int n = SpecialCell(c);
        return n < 0 ? MISSING : CellRect(n);
    }

    // The characters of the extended area in cell order from cell 100, cells
    // 109 (registered sign), 110 (trade mark) and 180-274 (Cyrillic 1025-1119)
    // excepted: the accented Latin-1 letters and signs, Latin Extended-A, and
    // the typographic punctuation.
    static constexpr int PUNCTUATION[] = {8211, 8212, 8216, 8217, 8218, 8220, 8221, 8222,
                                          8226, 8230, 8249, 8250, 8364};

private:
    static constexpr int TABLE_SIZE = 8483;   // up to the trade-mark sign

    static const std::array<int16_t, TABLE_SIZE>& Table() {
        static const std::array<int16_t, TABLE_SIZE> table = [] {
            std::array<int16_t, TABLE_SIZE> t{};
            t.fill(-1);
            int next = FIRST_EXTENDED_CELL;
            auto place = [&](int code) {
                while (next == 109 || next == 110 || (next >= 180 && next <= 274))
                    ++next;
                t[code] = int16_t(next++);
            };
            for (int c = 161; c <= 383; ++c)
                if (c != 174)
                    place(c);
            for (int c : PUNCTUATION)
                place(c);
            t[174] = 109;
            t[8482] = 110;
            for (int c = 1025; c <= 1119; ++c)
                t[c] = int16_t(180 + (c - 1025));
            for (int c = 566; c <= 581; ++c) {
                static constexpr int8_t BUTTONS[16] = {BUTTON_DPAD_LEFT_RIGHT, BUTTON_DPAD_RIGHT, BUTTON_DPAD_UP,
                                                       BUTTON_DPAD_DOWN, BUTTON_LT, BUTTON_RT, BUTTON_LB, BUTTON_RB,
                                                       BUTTON_X, BUTTON_Y, BUTTON_A, BUTTON_B, BUTTON_BACK,
                                                       BUTTON_START, BUTTON_L3, BUTTON_R3};
                t[c] = BUTTONS[c - 566];
            }
            t[582] = BUTTON_DPAD_RIGHT;   // the d-pad left is the right cell mirrored
            for (int c = FIRST_EFFECT_CODE, n = 23; c <= LAST_EFFECT_CODE; ++c) {
                if (c == WOUNDING_CODE) {
                    t[c] = 33;
                    continue;
                }
                if (n == 33)
                    ++n;
                t[c] = int16_t(n++);
            }
            return t;
        }();
        return table;
    }
};
