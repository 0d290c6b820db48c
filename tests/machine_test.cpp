// The emulated PC: key ring, DAC ports, mouse driver ranges and events, heap.

#include "headless.h"
#include "machine/pc.h"
#include "support/fresh.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(Machine, KeyRingHoldsFifteenKeysAndDropsTheSixteenth) {
    fresh_machine();
    // The last key typed finds the ring full and is lost; the oldest is not overwritten, so the
    // reads below give 1 to 15 in order.
    for (uint16_t k = 1; k <= 16; k++) hl_type_ahead(k);
    for (uint16_t k = 1; k <= 15; k++) EXPECT_EQ(pc_int16_read_key(), k);
    EXPECT_EQ(pc_int16_key_ready(), 0);
}

TEST(Machine, ScriptedKeysArriveOnePerWait) {
    fresh_machine();
    hl_queue_key(0x1C0D);
    hl_queue_key(0x011B);
    // A scripted key is not yet in the ring, so the ready check does not see it; a blocking read
    // fetches it.
    EXPECT_EQ(pc_int16_key_ready(), 0);
    EXPECT_EQ(pc_int16_read_key(), 0x1C0D);
    EXPECT_EQ(pc_int16_key_ready(), 0);
    EXPECT_EQ(pc_int16_read_key(), 0x011B);
    EXPECT_THROW(pc_int16_read_key(), HeadlessScriptEnded);
}

TEST(Machine, DacPortsAutoIncrementAndKeepSixBits) {
    fresh_machine();
    pc_outp(PC_PORT_DAC_WRITE, 255);
    // Bytes 1, 2 and 0xFF fill entry 255 at offsets 765 to 767, with 0xFF cut to 0x3F; the other
    // three go to entry 0.
    for (uint8_t v : {1, 2, 0xFF, 4, 5, 6}) pc_outp(PC_PORT_DAC_DATA, v);
    const uint8_t* dac = host_dac();
    EXPECT_EQ(dac[765], 1);
    EXPECT_EQ(dac[767], 0x3F);
    EXPECT_EQ(dac[0], 4);  // the index wrapped to 0
    pc_outp(PC_PORT_DAC_READ, 0);
    EXPECT_EQ(pc_inp(PC_PORT_DAC_DATA), 4);
    EXPECT_EQ(pc_inp(PC_PORT_DAC_DATA), 5);
}

TEST(Machine, MouseEventsHonourTheMaskAndTheRanges) {
    fresh_machine();
    // The event routine is a plain function pointer, so its lambda cannot capture a local; the
    // static vector outlives a run and is therefore cleared.
    static std::vector<std::array<uint16_t, 3>> seen;
    seen.clear();
    pc_int33_set_event_routine(PC_MOUSE_LEFT_DOWN, [](uint16_t b, uint16_t x, uint16_t y) {
        seen.push_back({b, x, y});
    });
    pc_int33_set_x_range(20, 100);
    host_mouse(0, 50, 50);    // movement only: masked out
    host_mouse(1, 500, 300);  // left press, clamped into the ranges
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][0], 1);
    EXPECT_EQ(seen[0][1], 100);
    EXPECT_EQ(seen[0][2], 199);
    pc_int33_reset();
    host_mouse(0, 10, 10);
    host_mouse(1, 10, 10);
    EXPECT_EQ(seen.size(), 1u);  // the reset dropped the routine
}

TEST(Machine, FarHeapFailsOnRequestAndNeverFreesDisplayMemory) {
    fresh_machine();
    hl_fail_allocs_after(1);
    void* a = pc_far_alloc(100);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(pc_far_alloc(100), nullptr);
    // The display memory is no heap block, so the request is ignored and the count of blocks stays
    // at 1.
    pc_far_free(pc_display_memory);
    EXPECT_EQ(hl_blocks_in_use(), 1);
    pc_far_free(a);
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

TEST(Machine, TickCountFollowsTheClock) {
    fresh_machine();
    uint16_t t0 = pc_bios_ticks();
    hl_advance_ticks(5);
    // The 16-bit cast keeps the difference right over a wrap: from 0xFFFE, five ticks lead to 3,
    // and 3 - 0xFFFE is 5 again.
    EXPECT_EQ(uint16_t(pc_bios_ticks() - t0), 5);
}

}  // namespace
