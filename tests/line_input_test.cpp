// The line input field: modes, length limit, Backspace, Enter and Esc, echo.

#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint16_t ENTER = 0x1C0D, ESC = 0x011B, BACKSPACE = 0x0E08;
constexpr uint16_t LEFT = 0x4B00, F1 = 0x3B00;
constexpr uint8_t BACKGROUND = 200;

// Queues the characters of a text as typed keys (character byte only).
void type(const std::string& text) {
    for (char c : text) hl_queue_key(uint8_t(c));
}

// A page of one colour and English glyphs of one dot at their top left.
void fresh_field() {
    fresh_machine();
    std::memset(pc_display_memory, BACKGROUND, 64000);
    for (int i = 0; i < 94; i++) fnt_english[i * 16] = 0x80;
    fnt_special[0] = 0x80;
}

struct ModeCase {
    const char* what;
    char mode;
    std::vector<uint16_t> keys;  // before the Enter
    uint16_t max_length;
    std::string text;
};

std::vector<uint16_t> keys_of(const std::string& text) { return {text.begin(), text.end()}; }

TEST(LineInput, ModesAndTheLengthLimitChooseWhatIsKept) {
    const std::string long_line(90, 'w');
    const ModeCase cases[] = {
        {"numbers stop at the limit", 'n', keys_of("427"), 2, "42"},
        {"numbers take signs, not letters", 'n', keys_of("+-5a."), 9, "+-5"},
        {"names refuse digits", 'a', keys_of("a1B_@z9-"), 9, "aB_@z"},
        {"any byte from 10h to 7Fh", 'x', keys_of("a 1~\x10\x7F"), 9, "a 1~\x10\x7F"},
        {"bytes below 10h are refused", 'x', {0x0001, 0x000F, 0x0009}, 9, ""},
        {"bytes from 80h never pass", 'x', {0x00E0, 0x0080, 0x00FF}, 9, ""},
        {"arrows and function keys are ignored", 'x', {LEFT, F1, 'k', LEFT}, 9, "k"},
        {"other modes accept nothing", 'q', keys_of("ab12"), 9, ""},
        {"a limit of 0 keeps nothing", 'x', keys_of("ab"), 0, ""},
        {"the limit is held to 81", 'a', keys_of(long_line), 200, long_line.substr(0, 81)},
        {"only the low byte of the limit counts", 'a', keys_of("abcd"), 0x0102, "ab"},
        {"Backspace works on a full field", 'n', {'4', '2', '7', BACKSPACE, '9'}, 2, "49"},
        {"Backspace on an empty field", 'n', {BACKSPACE, BACKSPACE, '1'}, 2, "1"},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_field();
        for (uint16_t k : c.keys) hl_queue_key(k);
        hl_queue_key(ENTER);
        char buffer[100];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(txt_input_line(0, 0, buffer, 15, uint16_t(c.mode), c.max_length), 13);
        EXPECT_EQ(std::string(buffer), c.text);
    }
}

TEST(LineInput, OnlyEnterWritesTheCallersBuffer) {
    struct Case {
        const char* typed;
        uint16_t last_key;
        uint8_t result;
        const char* buffer_after;  // the buffer held "KEEP" before
    };
    const Case cases[] = {
        {"abc", ESC, 27, "KEEP"},
        {"", ESC, 27, "KEEP"},
        {"", ENTER, 13, ""},
        {"ab", ENTER, 13, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fresh_field();
        type(c.typed);
        hl_queue_key(c.last_key);
        char buffer[9] = "KEEP";
        EXPECT_EQ(txt_input_line(0, 0, buffer, 15, 'x', 8), c.result);
        EXPECT_STREQ(buffer, c.buffer_after);
    }
}

TEST(LineInput, EchoesEachCharacterInItsCellAndBackspaceClearsIt) {
    fresh_field();
    type(
        "A \x7F"
        "B");
    hl_queue_key(BACKSPACE);
    hl_queue_key(ENTER);
    char buffer[9];
    ASSERT_EQ(txt_input_line(40, 30, buffer, 15, 'x', 8), 13);
    EXPECT_STREQ(buffer, "A \x7F");
    EXPECT_EQ(pixel(40, 30), 15);          // A
    EXPECT_EQ(pixel(48, 30), BACKGROUND);  // the space draws nothing
    EXPECT_EQ(pixel(56, 30), 15);          // 7Fh, the special font's first glyph
    for (int y = 30; y < 46; y++)          // B's cell, cleared to the window face
        for (int x = 64; x < 72; x++) EXPECT_EQ(pixel(x, y), 7) << x << ", " << y;
    EXPECT_EQ(pixel(72, 30), BACKGROUND);
    EXPECT_EQ(pixel(63, 30), BACKGROUND);
}

TEST(LineInput, BackspaceOnAnEmptyFieldLeavesTheScreenAlone) {
    fresh_field();
    hl_queue_key(BACKSPACE);
    hl_queue_key(ESC);
    char buffer[3] = "";
    txt_input_line(40, 30, buffer, 15, 'n', 2);
    for (int i = 0; i < 64000; i++) ASSERT_EQ(pc_display_memory[i], BACKGROUND) << i;
}

// A field may reach the right edge or the bottom rows: the echo leaves out
// what falls off the page, and Backspace clears only the part of the cell on
// it (a range-checked build does not stop there).
TEST(LineInput, BackspaceAtThePagesEdgesClearsTheCellOnThePage) {
    const struct {
        const char* what;
        int16_t x, y;
    } cases[] = {{"right edge", 316, 30}, {"bottom rows", 40, 190}, {"corner", 315, 195}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_field();
        type("AB");
        hl_queue_key(BACKSPACE);
        hl_queue_key(BACKSPACE);
        hl_queue_key(ENTER);
        char buffer[9];
        ASSERT_EQ(txt_input_line(c.x, c.y, buffer, 15, 'x', 8), 13);
        EXPECT_STREQ(buffer, "");
        for (int y = 0; y < 200; y++)
            for (int x = 0; x < 320; x++) {
                const bool in_cells = x >= c.x && x < c.x + 16 && y >= c.y && y < c.y + 16;
                ASSERT_EQ(pixel(x, y), in_cells ? 7 : BACKGROUND) << x << ", " << y;
            }
    }
}

}  // namespace
