// The DAC: loads through the ports after the retrace, wrap-round, single
// entries, and the default palette's contents.

#include "headless.h"
#include "machine/pc.h"
#include "picture/palette.h"
#include "support/fresh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Positions and lengths are in entries of three bytes, red, green and blue; first + entries must
// not pass the end of the table, since nothing here wraps or checks.
std::vector<uint8_t> table_bytes(const uint8_t* table, uint16_t first, uint16_t entries) {
    return std::vector<uint8_t>(table + first * 3, table + (first + entries) * 3);
}

std::vector<uint8_t> dac_bytes(uint16_t first, uint16_t entries) { return table_bytes(host_dac(), first, entries); }

TEST(Palette, GetAllReadsTheWholeDacFromEntryZero) {
    fresh_machine();
    uint8_t table[PAL_TABLE_BYTES], back[PAL_TABLE_BYTES];
    // The mask keeps the values within six bits; the DAC stores no more, so larger ones would come
    // back changed and the comparison would fail.
    for (uint16_t i = 0; i < PAL_TABLE_BYTES; i++) table[i] = uint8_t((i * 7 + 3) & 63);
    pal_set_all(table);
    // Reading a colour moves the DAC's read index, so pal_get_all has to set it to 0 itself;
    // otherwise the table would come back shifted.
    pal_get_color(200);  // the read index left elsewhere
    pal_get_all(back);
    EXPECT_EQ(table_bytes(back, 0, PAL_ENTRIES), table_bytes(table, 0, PAL_ENTRIES));
}

TEST(Palette, DefaultTableHoldsTheNamedColours) {
    // clang-format off
    struct Entry { uint16_t index; uint8_t r, g, b; };
    const Entry entries[] = {
        {0, 0x00, 0x00, 0x00},   {6, 0x2A, 0x15, 0x00},   {15, 0x3F, 0x3F, 0x3F},
        {16, 0x3B, 0x3B, 0x3B},  {31, 0x08, 0x08, 0x08},  {55, 0x3F, 0x00, 0x00},
        {100, 0x01, 0x32, 0x00}, {143, 0x00, 0x01, 0x3F}, {192, 0x3F, 0x3A, 0x37},
        {223, 0x0A, 0x08, 0x03}, {224, 0x00, 0x00, 0x00}, {232, 0x31, 0x0A, 0x0A},
        {247, 0x0B, 0x0A, 0x31}, {254, 0x31, 0x0A, 0x0A}, {255, 0x3F, 0x3F, 0x3F},
    };
    // clang-format on
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.index);
        const uint8_t* p = pal_default_table + e.index * 3;
        // The three bytes are copied into arrays so that they are compared by value; comparing
        // pointers would only compare addresses.
        EXPECT_EQ((std::array<uint8_t, 3>{p[0], p[1], p[2]}), (std::array<uint8_t, 3>{e.r, e.g, e.b}));
    }
}

TEST(Palette, DefaultTableRampsFallAndStayInSixBits) {
    struct Ramp {
        uint16_t first;
        int channel;
    };  // channel -1: grey, all three
    const Ramp ramps[] = {{16, -1}, {32, 0}, {96, 1}, {144, 2}};
    for (const Ramp& r : ramps) {
        // The loop starts at the second entry because each one is compared with its predecessor:
        // 16 entries give 15 comparisons, and the first entry of a ramp may be brighter than
        // whatever stands before it.
        for (uint16_t i = r.first + 1; i < r.first + 16; i++) {
            SCOPED_TRACE(i);
            const uint8_t* p = pal_default_table + i * 3;
            const int c = r.channel < 0 ? 0 : r.channel;
            // p[c - 3] is the same channel one entry earlier. Equal neighbours fail too, so a ramp
            // must fall at every step.
            EXPECT_LT(p[c], p[c - 3]);
            if (r.channel < 0) {
                EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
            }
        }
    }
    for (uint16_t i = 0; i < PAL_TABLE_BYTES; i++) EXPECT_LE(pal_default_table[i], 0x3F) << i;
}

TEST(Palette, FullLoadWritesIndexThenWaitsForRetraceThenAllBytes) {
    fresh_machine();
    pal_set_default();
    EXPECT_EQ(hl_port_writes(PC_PORT_DAC_WRITE), std::vector<uint8_t>{0});
    EXPECT_EQ(hl_port_writes(PC_PORT_DAC_DATA), table_bytes(pal_default_table, 0, 256));
    EXPECT_EQ(dac_bytes(0, 256), table_bytes(pal_default_table, 0, 256));
    // The last status read before the first data byte showed the retrace.
    const std::vector<ServiceCall>& calls = hl_calls();
    // The search looks for the first byte sent to the data port; the call just before it in the
    // log must then be the status read that ended the wait.
    size_t first_data = 0;
    while (calls[first_data].kind != HOST_CALL_OUT || calls[first_data].dx != PC_PORT_DAC_DATA) first_data++;
    // With the first data byte at position 0 there would be no call before it, and first_data - 1
    // would wrap to a huge index.
    ASSERT_GT(first_data, 0u);
    const ServiceCall& status = calls[first_data - 1];
    EXPECT_EQ(status.kind, HOST_CALL_IN);
    EXPECT_EQ(status.dx, PC_PORT_STATUS);
    // Bit 3 of the VGA status port is set during the vertical retrace, when the DAC can be loaded
    // without disturbing the picture.
    EXPECT_TRUE(status.ax & 0x08);
}

TEST(Palette, SetAllLoadsTheCallersTable) {
    fresh_machine();
    uint8_t table[PAL_TABLE_BYTES];
    for (uint16_t i = 0; i < PAL_TABLE_BYTES; i++) table[i] = uint8_t(i * 7 % 64);
    pal_set_all(table);
    EXPECT_EQ(dac_bytes(0, 256), table_bytes(table, 0, 256));
}

TEST(Palette, RangeWrapsAndIsBoundedToOneTurn) {
    // Two tables' length gives room for the count of 300, which is 900 bytes against the 768 of
    // one table.
    uint8_t table[2 * PAL_TABLE_BYTES];
    // The values run from 1 to 63 and skip 0, so a loaded entry cannot be mistaken for one the
    // fresh DAC still holds at 0.
    for (uint16_t i = 0; i < sizeof table; i++) table[i] = uint8_t(1 + i % 63);
    // clang-format off
    struct Case { uint8_t start; uint16_t count; size_t bytes_sent; };
    // From 250, ten entries fill 250 to 255 and then 0 to 3, which is 30 bytes. A count of 300 is
    // cut to 256 entries, so 768 bytes are sent and no entry is written twice.
    const Case cases[] = {{250, 10, 30}, {0, 0, 0}, {7, 300, 768}, {255, 1, 3}};
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        fresh_machine();
        pal_set_range(table, c.start, c.count);
        EXPECT_EQ(hl_port_writes(PC_PORT_DAC_DATA).size(), c.bytes_sent);
        const uint16_t sent = uint16_t(c.bytes_sent / 3);
        for (uint16_t k = 0; k < 256; k++) {
            const uint16_t entry = uint16_t((c.start + k) % 256);
            // k counts from the start entry, not from 0. With start 250, k = 6 is entry 0 and
            // expects table[18], which is 19; from k = 10 on the entries must still be 0.
            const uint8_t want = k < sent ? table[k * 3] : 0;
            ASSERT_EQ(host_dac()[entry * 3], want) << "entry " << entry;
        }
    }
    fresh_machine();
    pal_set_range(table, 3, 0);
    EXPECT_TRUE(hl_calls().empty());  // a count of 0 touches no port
}

TEST(Palette, SetColorThenGetColorGivesItBackWithoutWaiting) {
    fresh_machine();
    pal_set_color(77, 0x11, 0x22, 0x33);
    EXPECT_EQ(hl_port_writes(PC_PORT_DAC_WRITE), std::vector<uint8_t>{77});
    EXPECT_EQ(hl_port_writes(PC_PORT_DAC_DATA), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
    const uint8_t* got = pal_get_color(77);
    // The result lies in one shared buffer, not in storage of the caller's own, so copy it if it
    // must outlast later calls.
    EXPECT_EQ(got, pal_color_buffer);
    EXPECT_EQ((std::array<uint8_t, 3>{got[0], got[1], got[2]}), (std::array<uint8_t, 3>{0x11, 0x22, 0x33}));
    EXPECT_EQ(hl_port_writes(PC_PORT_DAC_READ), std::vector<uint8_t>{77});
    // Unlike a full load, a single entry is written and read without looking at the retrace
    // status, so no logged call may name that port.
    for (const ServiceCall& c : hl_calls()) EXPECT_NE(c.dx, PC_PORT_STATUS);
}

}  // namespace
