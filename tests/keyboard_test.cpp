// Keys from the BIOS buffer, injection, and the key-state handler.

#include "headless.h"
#include "input/keyboard.h"
#include "machine/pc.h"
#include "support/fresh.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The ring counts as empty when head and tail meet, and comparing them directly takes no key out
// and makes no BIOS call that the call log would show.
uint8_t ring_empty() { return pc_bios_data.kbd_head == pc_bios_data.kbd_tail; }

TEST(Keyboard, KeysTypedAheadCollapseIntoTheLast) {
    fresh_machine();
    for (uint16_t word : {0x1E61, 0x1F73, 0x2064}) hl_type_ahead(word);
    // The last word typed was 0x2064; its low byte is not zero, so the scan code 0x20 is dropped
    // and 0x0064 comes back.
    EXPECT_EQ(kbd_get_key(), 0x0064);
    EXPECT_TRUE(ring_empty());
}

// A word with a non-zero low byte becomes that byte alone, so 0x310E gives 0x000E; a zero low byte
// means there is no character, and the whole word is the key code.
TEST(Keyboard, BiosWordsBecomeKeyCodes) {
    struct Case {
        uint16_t word;
        KeyCode key;
    };
    const Case cases[] = {
        {0x1C0D, 0x000D},  // Enter: the character alone
        {0x011B, 0x001B},  // Esc
        {0x310E, 0x000E},  // Ctrl+N
        {0x4800, 0x4800},  // cursor up: the word unchanged
        {0x1E00, 0x1E00},  // Alt+A
        {0x5300, 0x5300},  // Del
    };
    for (const Case& c : cases) {
        fresh_machine();
        hl_queue_key(c.word);
        EXPECT_EQ(kbd_get_key(), c.key) << std::hex << c.word;
    }
}

TEST(Keyboard, ReadWordGivesWholeWordsAndKeepsTheKeysTypedAhead) {
    fresh_machine();
    for (uint16_t word : {0x1E61, 0x4B00}) hl_type_ahead(word);
    EXPECT_EQ(kbd_read_word(), 0x1E61);  // scan code and character
    EXPECT_EQ(kbd_read_word(), 0x4B00);
    EXPECT_TRUE(ring_empty());
}

TEST(Keyboard, InjectionLeavesExactlyThatKey) {
    fresh_machine();
    // Move the ring's head away from its start, then leave keys waiting.
    for (int i = 0; i < 5; i++) hl_type_ahead(0x1E61);
    // As many reads as keys leave the ring empty but with head and tail five slots on, so an
    // injection that relied on the ring's start would fail below.
    for (int i = 0; i < 5; i++) pc_int16_read_key();
    hl_type_ahead(0x1F73);
    hl_type_ahead(0x2064);
    kbd_inject(0x4B00);
    EXPECT_EQ(kbd_get_key(), 0x4B00);
    EXPECT_TRUE(ring_empty());
    kbd_inject(0x000D);
    EXPECT_EQ(kbd_get_key(), 0x000D);
}

TEST(Keyboard, PollReturnsZeroAtOnceWhenNoKeyWaits) {
    fresh_machine();
    hl_queue_key(0x1C0D);  // typed later: a poll must not wait for it
    EXPECT_EQ(kbd_poll_key(), 0);
    // INT 16h function 0 is the read that blocks, so its absence from the log shows that the poll
    // looked without waiting.
    EXPECT_TRUE(hl_calls_of(0x16, 0x0000).empty());
    hl_type_ahead(0x1E61);
    hl_type_ahead(0x4D00);
    EXPECT_EQ(kbd_poll_key(), 0x4D00);
    EXPECT_TRUE(ring_empty());
}

TEST(Keyboard, FlushDiscardsWaitingKeys) {
    fresh_machine();
    hl_type_ahead(0x1E61);
    hl_type_ahead(0x1F73);
    kbd_flush();
    EXPECT_TRUE(ring_empty());
    EXPECT_EQ(kbd_poll_key(), 0);
}

TEST(Keyboard, FlushAndReadTakesTheNextKeyWhole) {
    fresh_machine();
    hl_type_ahead(0x1E61);
    hl_queue_key(0x1C0D);
    // The key typed ahead is thrown away before the wait begins, and the word that arrives keeps
    // its scan code, where kbd_get_key would give 0x000D.
    EXPECT_EQ(kbd_flush_and_read(), 0x1C0D);
}

TEST(Keyboard, InstallAndRemoveAreIdempotent) {
    fresh_machine();
    kbd_remove_handler();
    // Function 25h with 09h in AL sets the keyboard interrupt vector; removing a handler that was
    // not installed must leave the vector unwritten.
    EXPECT_TRUE(hl_calls_of(0x21, 0x2509).empty());
    InterruptRoutine bios = pc_int21_get_kbd_vector();
    kbd_install_handler();
    kbd_install_handler();
    // Had the second installation saved the vector again, it would have saved the handler itself,
    // and removal could no longer bring the BIOS routine back.
    EXPECT_EQ(kbd_saved_vector, bios);
    EXPECT_EQ(pc_int21_get_kbd_vector(), &kbd_scan_handler);
    EXPECT_EQ(hl_calls_of(0x21, 0x2509).size(), 1u);
    kbd_remove_handler();
    kbd_remove_handler();
    EXPECT_EQ(kbd_handler_installed, 0);
    EXPECT_EQ(host_kbd_hooked(), 0);
    EXPECT_EQ(hl_calls_of(0x21, 0x2509).size(), 2u);
}

// Feeds port-60h bytes to the installed handler through the key wait; the
// script ends with no key in the ring, since the BIOS receives none.
void feed_scan_bytes(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) hl_queue_scan(b);
    hl_queue_key(0x1C0D);  // typed while the handler is in: never reaches the ring
    EXPECT_THROW(kbd_get_key(), HeadlessScriptEnded);
}

// Bit 7 marks a release, so 0x9E releases 0x1E. The count is of distinct held keys: a repeat adds
// nothing and a stray release takes nothing away. The prefix 0xE0 leaves no mark of its own, which
// is why keypad 8 and the extended up key share entry 0x48.
TEST(Keyboard, ScanHandlerKeepsTheTableOfHeldKeys) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        uint8_t count;
        std::vector<uint8_t> held;
    };
    const Case cases[] = {
        {"press", {0x1E}, 1, {0x1E}},
        {"typematic repeat", {0x1E, 0x1E, 0x1E}, 1, {0x1E}},
        {"press and release", {0x1E, 0x9E}, 0, {}},
        {"release of a key not held", {0x9E, 0x9F}, 0, {}},
        {"two keys", {0x1E, 0x1F, 0x9E}, 1, {0x1F}},
        {"extended up", {0xE0, 0x48}, 1, {0x48}},
        {"extended up released", {0xE0, 0x48, 0xE0, 0xC8}, 0, {}},
        {"keypad 8 and extended up share", {0x48, 0xE0, 0x48}, 1, {0x48}},
    };
    for (const Case& c : cases) {
        fresh_machine();
        kbd_install_handler();
        feed_scan_bytes(c.bytes);
        EXPECT_EQ(kbd_keys_down, c.count) << c.what;
        std::vector<uint8_t> held;
        // Walking the table upwards gives the held codes in ascending order, whatever order they
        // were pressed in.
        for (uint16_t code = 0; code < KBD_SCAN_CODES; code++)
            if (kbd_key_down[code]) held.push_back(uint8_t(code));
        EXPECT_EQ(held, c.held) << c.what;
        // One end-of-interrupt command (0x20) is due for every byte, prefixes and repeats
        // included, or the interrupt controller would hold back later keys.
        EXPECT_EQ(hl_port_writes(PC_PORT_PIC), std::vector<uint8_t>(c.bytes.size(), 0x20)) << c.what;
    }
}

TEST(Keyboard, InstallingClearsTheTableAndInjectedKeysStillArrive) {
    fresh_machine();
    kbd_install_handler();
    feed_scan_bytes({0x1E, 0x1F});
    kbd_remove_handler();
    EXPECT_EQ(kbd_keys_down, 2);  // kept until the next installation
    kbd_install_handler();
    // Keys let go while the handler was out send it no release, so without this clearing they
    // would stay marked as held.
    EXPECT_EQ(kbd_keys_down, 0);
    EXPECT_EQ(kbd_key_down[0x1E], 0);
    kbd_inject(0x011B);
    EXPECT_EQ(kbd_get_key(), 0x001B);
}

}  // namespace
