// Video modes, the BIOS wait's registers, shutdown undoing only what was set
// up, byte order, the program's directory and number texts.

#include "headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "machine/pc.h"
#include "picture/palette.h"
#include "support/fresh.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(System, Mode13hSwitchesThenLoadsTheDefaultPalette) {
    fresh_machine();
    sys_set_mode13h();
    EXPECT_EQ(hl_calls_of(0x10, 0x0013).size(), 1u);
    EXPECT_EQ(hl_mode(), 0x13);
    const uint8_t* entry6 = pal_get_color(6);
    // The DAC takes six bits for each colour part, so 0x2A is two thirds of the full 0x3F.
    EXPECT_EQ((std::vector<uint8_t>(entry6, entry6 + 3)), (std::vector<uint8_t>{0x2A, 0x15, 0x00}));
    EXPECT_EQ(std::memcmp(host_dac(), pal_default_table, PAL_TABLE_BYTES), 0);
}

TEST(System, VideoServicesPassTheirRegisters) {
    fresh_machine();
    sys_set_video_mode(0x12);
    sys_video_refresh(1);
    sys_video_refresh(0);
    const std::vector<ServiceCall>& calls = hl_calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].ax, 0x0012);
    // The argument goes into AL as it is, and for this service 1 turns the refresh off and 0 turns
    // it on again. That is why the last call leaves hl_refresh_off at 0.
    EXPECT_EQ(calls[1].ax, 0x1201);
    EXPECT_EQ(calls[1].bx, 0x36);
    EXPECT_EQ(calls[2].ax, 0x1200);
    EXPECT_EQ(hl_refresh_off(), 0);
}

TEST(System, DelayPassesMicrosecondsInCxDx) {
    // clang-format off
    struct Case { uint16_t ms, cx, dx; };
    // The microseconds need 32 bits, with the high word in CX: 200 ms are 200000 = 0x00030D40, and
    // 65535 ms are 65535000 = 0x03E7FC18. A delay of 0 still makes its one call.
    const Case cases[] = {{200, 0x0003, 0x0D40}, {65535, 0x03E7, 0xFC18}, {0, 0, 0}, {1, 0, 0x03E8}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        fresh_machine();
        sys_delay_ms(c.ms);
        const std::vector<ServiceCall> waits = hl_calls_of(0x15, 0x8600);
        ASSERT_EQ(waits.size(), 1u);
        EXPECT_EQ(waits[0].cx, c.cx);
        EXPECT_EQ(waits[0].dx, c.dx);
    }
}

TEST(System, ShutdownOnlyUndoesWhatWasSetUp) {
    fresh_machine();
    sys_set_mode13h();
    // The calls made while setting up are dropped, so what is counted below comes from the
    // shutdown.
    hl_clear_calls();
    sys_shutdown();
    ASSERT_EQ(hl_calls().size(), 1u);  // text mode, nothing else
    EXPECT_EQ(hl_calls()[0].ax, 0x0003);

    fresh_machine();
    mou_init();
    kbd_install_handler();
    // Without this check the unhooked state expected at the end would prove nothing, as the hook
    // might never have been in place.
    ASSERT_EQ(host_kbd_hooked(), 1);
    hl_clear_calls();
    sys_shutdown();
    EXPECT_EQ(hl_calls().front().ax, 0x0003);  // text mode first
    EXPECT_EQ(hl_calls_of(0x33, 0x0000).size(), 1u);
    std::vector<uint8_t> vectors;  // then the mouse driver, then the keyboard vector
    // Calls of other kinds are skipped, so the order is compared by interrupt vector alone: 0x10
    // for video, 0x33 for the mouse and 0x21 for DOS.
    for (const ServiceCall& c : hl_calls())
        if (c.kind == HOST_CALL_INT) vectors.push_back(c.vector);
    EXPECT_EQ(vectors, (std::vector<uint8_t>{0x10, 0x33, 0x21}));
    EXPECT_EQ(mou_installed, 0);
    EXPECT_EQ(kbd_handler_installed, 0);
    EXPECT_EQ(host_kbd_hooked(), 0);
}

TEST(System, ByteOrderHelpers) {
    const uint8_t bytes[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_EQ(sys_get_be16(bytes), 0x1234);
    EXPECT_EQ(sys_get_be32(bytes), 0x12345678u);
    // A first byte with its top bit set must fill the upper end of an unsigned result and not turn
    // it negative.
    const uint8_t high[] = {0xFE, 0xDC, 0xBA, 0x98};
    EXPECT_EQ(sys_get_be32(high), 0xFEDCBA98u);
    EXPECT_EQ(sys_swap16(0x1234), 0x3412);
    uint16_t word = 0;
    sys_make_word(0xAB, 0xCD, &word);
    EXPECT_EQ(word, 0xABCD);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&word)[0], 0xCD);  // low byte first in memory
    uint8_t h = 0, l = 0;
    sys_split_word(0xABCD, &h, &l);
    EXPECT_EQ(h, 0xAB);
    EXPECT_EQ(l, 0xCD);
}

TEST(System, ProgramDirCutsAfterTheLastSeparator) {
    // clang-format off
    struct Case { const char* path; const char* dir; };
    // Either kind of slash counts, whichever comes last, and it stays in the result. A path
    // without one becomes empty, not ".".
    const Case cases[] = {
        {"C:\\TOOLS\\EDIT.EXE", "C:\\TOOLS\\"}, {"\\EDIT.EXE", "\\"},
        {"/usr/local/bin/marrowby", "/usr/local/bin/"}, {"games/dos\\EDIT.EXE", "games/dos\\"},
        {"EDIT.EXE", ""}, {"", ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The cut is made in place, so each case needs a writable copy. A path here may have at
        // most 38 characters, to leave room for its zero and the guard byte checked below.
        char buffer[40];
        std::memset(buffer, 'x', sizeof buffer);
        std::strcpy(buffer, c.path);
        sys_program_dir(buffer);
        EXPECT_STREQ(buffer, c.dir);
        EXPECT_EQ(buffer[std::strlen(c.path) + 1], 'x');  // nothing written past the old zero
    }
}

TEST(System, ProgramPathIsTheRealExecutableNotTheNameItWasStartedBy) {
    char real[PATH_MAX];
    // On Linux /proc/self/exe links to the running executable, so the expected path does not
    // depend on how the tests were started.
    ASSERT_NE(realpath("/proc/self/exe", real), nullptr);
    const char* path = sys_program_path("tests-started-through-a-link");
    EXPECT_EQ(path, sys_program_path_buffer);
    EXPECT_STREQ(path, real);
}

TEST(System, IntTextCoversTheWholeRange) {
    // clang-format off
    struct Case { int16_t value; const char* text; };
    // -32768 is the edge case, since its positive counterpart does not fit in an int16_t; it is
    // also the longest text, six characters and a zero.
    const Case cases[] = {{-32768, "-32768"}, {0, "0"}, {32767, "32767"}, {-1, "-1"}, {10, "10"}};
    // clang-format on
    for (const Case& c : cases) {
        EXPECT_STREQ(sys_int_text(c.value), c.text);
        // The text lives in one shared buffer, so a caller must use or copy it before the next
        // call.
        EXPECT_EQ(sys_int_text(c.value), sys_int_text_buffer);
    }
}

}  // namespace
