// The mouse: handler slots and flags, the software cursor, the driver calls.

#include "headless.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "machine/host.h"
#include "machine/pc.h"
#include "screen/screen.h"
#include "support/fresh.h"
#include "support/screen_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// ---- slots and flags ---------------------------------------------------------

std::string slot_log;

// Every slot appends one letter to slot_log, so the string records both which slots ran and in
// what order. The lambdas capture nothing, because a slot is a plain function pointer, and that is
// why the log lives at namespace scope. Call it after mou_init, which empties the slots.
void install_logging_slots() {
    slot_log.clear();
    mou_handlers = MouseHandlers{
        [] { slot_log += 'M'; }, [] { slot_log += 'L'; }, [] { slot_log += 'R'; },
        [] { slot_log += 'B'; }, [] { slot_log += 'D'; }, [] { slot_log += 'G'; },
    };
}

// One step of a script: an optional wait, then the full button state and position. Buttons is a
// mask with 1 for left and 2 for right, so 3 means both are held and 0 is a release.
struct MouseEvent {
    uint16_t ticks_before;  // the clock moves on by this many ticks first
    uint16_t buttons;
    int16_t x, y;  // screen pixels
};

// Delivers the events through the driver while the program waits for a key.
void replay(std::initializer_list<MouseEvent> events) {
    for (const MouseEvent& e : events) {
        if (e.ticks_before) hl_queue_ticks(e.ticks_before);
        hl_queue_mouse_px(e.buttons, e.x, e.y);
    }
    // No key is ever queued, so the wait for one works through the queued ticks and mouse events
    // and then runs out of script. The exception is therefore the normal end of a replay. State
    // survives it, and a test can call replay again to continue from the same buttons and
    // position.
    EXPECT_THROW(kbd_get_key(), HeadlessScriptEnded);
}

// The driver starts at (160, 100); the cursor is shown there.
constexpr int16_t PX = 160, PY = 100, QX = 170, QY = 110;

// The order matters: mou_init clears the slots, so the logging ones go in after it, and the cursor
// is shown last because a hidden cursor reports no moves.
void start_shown() {
    fresh_machine();
    mou_init();
    install_logging_slots();
    mou_show();
}

// A double click needs a second press at most 2 ticks after the first, with no free move between
// them. In "a drag arms again" the press logs L, the held move logs GML, the release logs nothing
// and the next press logs LD, giving LGMLLD. The pause of 40000 ticks guards the tick arithmetic:
// read as a signed 16-bit number it is -25536, which would pass for a short gap.
TEST(Mouse, SlotsFollowClicksDoubleClicksAndDrags) {
    struct Case {
        const char* what;
        std::initializer_list<MouseEvent> events;
        const char* log;
        uint8_t left_down, right_down, double_clicked, dragging;
    };
    // clang-format off
    const Case cases[] = {
        {"click", {{0, 1, PX, PY}, {0, 0, PX, PY}}, "L", 0, 0, 0, 0},
        {"double click 2 ticks apart", {{0, 1, PX, PY}, {0, 0, PX, PY}, {2, 1, PX, PY}}, "LLD", 1, 0, 1, 0},
        {"3 ticks apart is too slow", {{0, 1, PX, PY}, {0, 0, PX, PY}, {3, 1, PX, PY}}, "LL", 1, 0, 0, 0},
        {"a move between the clicks",
         {{0, 1, PX, PY}, {0, 0, PX, PY}, {0, 0, QX, QY}, {0, 1, QX, QY}}, "LML", 1, 0, 0, 0},
        {"a drag arms again",
         {{0, 1, PX, PY}, {0, 1, QX, QY}, {0, 0, QX, QY}, {0, 1, QX, QY}}, "LGMLLD", 1, 0, 1, 0},
        {"a press with a move", {{0, 1, PX, PY}, {0, 0, PX, PY}, {0, 1, QX, QY}}, "LGML", 1, 0, 0, 1},
        {"right then both", {{0, 2, PX, PY}, {0, 3, PX, PY}}, "RB", 0, 1, 0, 0},
        {"left then both", {{0, 1, PX, PY}, {0, 3, PX, PY}}, "LB", 1, 1, 0, 0},
        {"both released", {{0, 3, PX, PY}, {0, 0, PX, PY}}, "B", 0, 0, 0, 0},
        {"a pause that wraps the tick count",
         {{0, 1, PX, PY}, {0, 0, PX, PY}, {40000, 1, PX, PY}}, "LL", 1, 0, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Flags, log and the time of the last click would carry over into the next case, so each
        // one starts from a fresh machine.
        start_shown();
        replay(c.events);
        EXPECT_EQ(slot_log, c.log) << c.what;
        EXPECT_EQ(mou_left_down, c.left_down) << c.what;
        EXPECT_EQ(mou_right_down, c.right_down) << c.what;
        EXPECT_EQ(mou_double_clicked, c.double_clicked) << c.what;
        EXPECT_EQ(mou_dragging, c.dragging) << c.what;
    }
}

// The four replays form one continuous session, so the final log is the sum of them: L for the
// press, GML for the drag, B when the right button joins, and nothing for the release.
TEST(Mouse, LeftFlagHoldsFromPressToReleaseAndDraggingEndsWhenStill) {
    start_shown();
    replay({{0, 1, PX, PY}});
    EXPECT_EQ(mou_left_down, 1);
    replay({{0, 1, QX, QY}});
    EXPECT_EQ(mou_dragging, 1);
    EXPECT_EQ(mou_moved, 1);
    replay({{0, 3, QX, QY}});  // the right button joins without a movement
    EXPECT_EQ(mou_dragging, 0);
    EXPECT_EQ(mou_moved, 0);
    replay({{0, 0, QX, QY}});
    EXPECT_EQ(mou_left_down, 0);
    EXPECT_EQ(slot_log, "LGMLB");
}

// What a slot reads of the previous events does not hang on where in the
// handler it is called: a drag's first slot sees what its last one sees.
TEST(Mouse, EverySlotOfAnEventSeesTheSameLeftHeldBefore) {
    start_shown();
    // These replace three of the logging slots. Each writes its letter followed by the held-before
    // flag as a digit, so G1 means the drag slot ran and saw the left button held in the previous
    // event.
    mou_handlers.on_drag = [] { slot_log += 'G', slot_log += char('0' + mou_left_held_before()); };
    mou_handlers.on_move = [] { slot_log += 'M', slot_log += char('0' + mou_left_held_before()); };
    mou_handlers.on_left = [] { slot_log += 'L', slot_log += char('0' + mou_left_held_before()); };
    replay({{0, 1, PX, PY}, {0, 1, QX, QY}, {0, 0, QX, QY}, {0, 1, PX, PY}});
    EXPECT_EQ(slot_log,
              "L0"
              "G1M1L1"
              "G0M0L0");  // press; drag; release; a press with a move
}

// With the cursor hidden, a plain move calls no slot and leaves mou_x and mou_y at 0. A move with
// the left button down still logs GL: the drag and left slots run, but the move slot does not.
TEST(Mouse, HiddenCursorMovesNothingButDragsStillReachTheSlots) {
    fresh_machine();
    mou_init();
    install_logging_slots();
    replay({{0, 0, 50, 60}});
    EXPECT_EQ(slot_log, "");
    EXPECT_EQ(mou_x, 0);
    EXPECT_EQ(mou_y, 0);
    replay({{0, 1, 70, 80}});
    EXPECT_EQ(slot_log, "GL");
    EXPECT_EQ(mou_x, 0);
    for (uint8_t pixel : pc_display_memory) ASSERT_EQ(pixel, 0);
}

// ---- the cursor on page 0 ------------------------------------------------------

std::vector<uint8_t> patterned_page0() {
    // 251 is prime, so any 251 neighbouring pixels in a run all differ, and a block put back a
    // little out of place shows up. The values stop at 250 and never equal 0xFF, the transparent
    // value of cursor images.
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) pc_display_memory[i] = uint8_t(i * 7 % 251);
    return page_copy();
}

bool page0_is(const std::vector<uint8_t>& page) {
    return std::memcmp(page.data(), pc_display_memory, PC_PAGE_BYTES) == 0;
}

// Page 0 holds `before` with the cursor image at (x, y), cut to the clip window.
void expect_cursor_at(const std::vector<uint8_t>& before, const ImageBlock16& image, int16_t x, int16_t y) {
    // Walks the whole page, not just the cursor's cell, so stray pixels anywhere fail too. A pixel
    // outside the cell or the clip window counts as 0xFF, transparent, and must still hold the old
    // page. With the cursor at (310, 195), pixel (319, 199) takes image byte 4 * 16 + 9 = 73.
    for (int py = 0; py < PC_SCREEN_HEIGHT; py++)
        for (int px = 0; px < PC_SCREEN_WIDTH; px++) {
            int i = py * PC_SCREEN_WIDTH + px;
            int cx = px - x, cy = py - y;
            bool inside = cx >= 0 && cx < 16 && cy >= 0 && cy < 16 && px >= scr_clip.left && px <= scr_clip.right &&
                          py >= scr_clip.top && py <= scr_clip.bottom;
            uint8_t shape = inside ? image.pixels[cy * 16 + cx] : 0xFF;
            uint8_t want = shape != 0xFF ? shape : before[size_t(i)];
            ASSERT_EQ(pc_display_memory[i], want) << "pixel " << px << ", " << py;
        }
}

void show_at(int16_t x, int16_t y) {
    // The driver counts horizontal positions in half pixels, so x is doubled and y is not. The
    // position is set first because mou_show draws wherever the driver is.
    pc_int33_set_position(uint16_t(x * 2), uint16_t(y));
    mou_show();
}

// The saved size is the part of the 16 x 16 cell inside the clip window, whose edges are
// inclusive. At x = 95 the cell spans 95 to 110, and a window starting at 100 leaves 100 to 110,
// which is 11 columns.
TEST(Mouse, CursorNearTheEdgesSavesWhatItCoversAndPutsItBack) {
    struct Case {
        ClipWindow clip;
        int16_t x, y;
        uint16_t saved_w, saved_h;
    };
    const ClipWindow whole = {0, 319, 0, 199}, inner = {100, 200, 50, 150};
    // clang-format off
    const Case cases[] = {
        {whole, 0, 0, 16, 16},      {whole, 310, 195, 10, 5},  {whole, 319, 199, 1, 1},
        {inner, 95, 45, 11, 11},    {inner, 195, 145, 6, 6},   {inner, 90, 100, 6, 16},
        {inner, 150, 40, 16, 6},    {inner, 250, 20, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        fresh_machine();
        mou_init();
        scr_clip = c.clip;
        std::vector<uint8_t> before = patterned_page0();
        show_at(c.x, c.y);
        SCOPED_TRACE(testing::Message() << "cursor at " << c.x << ", " << c.y);
        expect_cursor_at(before, mou_arrow_image, c.x, c.y);
        EXPECT_EQ(mou_background.w, c.saved_w);
        // A cursor wholly outside the window is marked by a saved width of 0 alone, so the height
        // is not checked then.
        if (c.saved_w) {
            EXPECT_EQ(mou_background.h, c.saved_h);
        }
        mou_hide();
        EXPECT_TRUE(page0_is(before));
    }
}

// A second show that saved the background again would save the cursor itself, and hiding would
// then leave it on the page.
TEST(Mouse, ShowingTwiceDrawsOnceAndHidingTwiceRestoresOnce) {
    fresh_machine();
    mou_init();
    std::vector<uint8_t> before = patterned_page0();
    mou_show();
    mou_show();
    EXPECT_EQ(hl_calls_of(0x33, 0x0003).size(), 1u);
    mou_hide();
    EXPECT_TRUE(page0_is(before));
    // The pattern holds 224 here, so a second restore from the saved background would overwrite
    // the 1.
    pc_display_memory[PY * PC_SCREEN_WIDTH + PX] = 1;  // drawn while hidden
    mou_hide();
    EXPECT_EQ(pc_display_memory[PY * PC_SCREEN_WIDTH + PX], 1);
}

TEST(Mouse, MovingTheCursorDrawsOnPage0AndKeepsTheActivePage) {
    fresh_machine();
    mou_init();
    ASSERT_EQ(scr_alloc_pages(1), 0);
    scr_active_page = 1;
    std::vector<uint8_t> before = patterned_page0();
    // Page 1 is the active page and gets one flat colour, so any cursor pixel drawn there by
    // mistake stands out.
    std::memset(scr_page_address(1), 3, PC_PAGE_BYTES);
    // Static, because a lambda without captures can only reach variables of static storage. It is
    // cleared below since it outlives the test body.
    static std::vector<int16_t> seen;
    seen.clear();
    mou_handlers.on_move = [] { seen.insert(seen.end(), {mou_x, mou_y, scr_active_page}); };
    mou_show();
    replay({{0, 0, 312, 190}, {0, 0, 5, 7}});
    // Triples of x, y and active page: the move slot already sees the new position, and page 1 is
    // still active while it runs.
    EXPECT_EQ(seen, (std::vector<int16_t>{312, 190, 1, 5, 7, 1}));
    expect_cursor_at(before, mou_arrow_image, 5, 7);
    EXPECT_EQ(scr_active_page, 1);
    mou_hide();
    EXPECT_TRUE(page0_is(before));
    const uint8_t* page1 = scr_page_address(1);
    for (uint32_t i = 0; i < PC_PAGE_BYTES; i++) ASSERT_EQ(page1[i], 3);
    scr_free_pages();
}

// A finger on a touch screen: the cursor's shape goes with the next event and
// stays away while the finger moves, the slots still called; a pointer that
// hovers brings it back where the driver is.
TEST(Mouse, CursorIsLeftOutWhileThePointerIsAFinger) {
    fresh_machine();
    mou_init();
    install_logging_slots();
    std::vector<uint8_t> before = patterned_page0();
    mou_show();
    host_pointer_hidden(1);
    // The slots log the same LGML as with a visible cursor, and mou_x keeps following; only the
    // drawing is left out.
    replay({{0, 1, PX, PY}, {0, 1, QX, QY}, {0, 0, QX, QY}});
    EXPECT_TRUE(page0_is(before));
    EXPECT_EQ(slot_log, "LGML");
    EXPECT_EQ(mou_x, QX);
    host_pointer_hidden(0);
    replay({{0, 0, PX, PY}});
    expect_cursor_at(before, mou_arrow_image, PX, PY);
    mou_hide();
    EXPECT_TRUE(page0_is(before));
}

TEST(Mouse, NewCursorShapeIsDrawnAtTheDriversPosition) {
    fresh_machine();
    mou_init();
    std::vector<uint8_t> before = patterned_page0();
    // A fully transparent image with a solid bar of colour 9 in rows 6 to 9, easy to tell from the
    // arrow.
    ImageBlock16 square = {{16, 16}, {}};
    std::memset(square.pixels, 0xFF, sizeof square.pixels);
    for (int i = 0; i < 4; i++) std::memset(square.pixels + 16 * (6 + i), 9, 16);
    mou_set_cursor(&square);  // hidden: nothing drawn yet
    EXPECT_TRUE(page0_is(before));
    mou_set_cursor(&mou_arrow_image);
    mou_show();
    // Moves the driver's pointer without calling the handler, so the shown cursor is still at the
    // old place. Setting a new shape must therefore ask the driver for the position, restore the
    // old background and draw at (40, 30).
    pc_int33_set_position(2 * 40, 30);  // the pointer moves without an event
    mou_set_cursor(&square);
    expect_cursor_at(before, square, 40, 30);
    EXPECT_EQ(mou_x, 40);
    mou_hide();
    EXPECT_TRUE(page0_is(before));
}

// ---- driver calls --------------------------------------------------------------

TEST(Mouse, InitRegistersTheHandlerAndResetStopsIt) {
    fresh_machine();
    // Planted before mou_init to prove that initialising empties the slots.
    mou_handlers.on_left = [] { slot_log += 'L'; };
    mou_init();
    EXPECT_EQ(mou_handlers.on_left, nullptr);
    EXPECT_EQ(mou_installed, 1);
    EXPECT_EQ(mou_visible, 0);
    std::vector<ServiceCall> routine = hl_calls_of(0x33, 0x000C);
    ASSERT_EQ(routine.size(), 1u);
    // The event mask for function 0Ch: 1 for movement, 2 and 4 for left press and release, 8 and
    // 16 for right press and release, 31 together.
    EXPECT_EQ(routine[0].cx, 31);
    install_logging_slots();
    std::vector<uint8_t> before = patterned_page0();
    mou_show();
    mou_reset();
    EXPECT_EQ(mou_installed, 0);
    EXPECT_EQ(mou_visible, 0);
    EXPECT_TRUE(page0_is(before));
    // One driver reset comes from mou_init and one from mou_reset.
    EXPECT_EQ(hl_calls_of(0x33, 0x0000).size(), 2u);
    EXPECT_NE(mou_handlers.on_left, nullptr);  // the slots keep their routines
    replay({{0, 1, 10, 10}});
    EXPECT_EQ(slot_log, "");
}

// Each bound is first cut to the clip window, then x is doubled for the driver. A right edge of
// 400 becomes 319 and is sent as 638, while a left edge of -5 becomes 0.
TEST(Mouse, RangeIsCutToTheClipWindowAndGivenInDriverUnits) {
    struct Case {
        ClipWindow clip;
        int16_t left, top, right, bottom;
        uint16_t y_least, y_greatest, x_least, x_greatest;
    };
    const Case cases[] = {
        {{0, 319, 0, 199}, 0, 0, 400, 250, 0, 199, 0, 638},
        {{0, 319, 0, 199}, 10, 20, 100, 120, 20, 120, 20, 200},
        {{0, 319, 0, 199}, -5, -5, 50, 50, 0, 50, 0, 100},
        {{100, 200, 50, 150}, 0, 0, 319, 199, 50, 150, 200, 400},
    };
    for (const Case& c : cases) {
        fresh_machine();
        scr_clip = c.clip;
        mou_set_range(c.left, c.top, c.right, c.bottom);
        const std::vector<ServiceCall>& calls = hl_calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].ax, 0x0008);  // vertical first
        EXPECT_EQ(calls[0].cx, c.y_least);
        EXPECT_EQ(calls[0].dx, c.y_greatest);
        EXPECT_EQ(calls[1].ax, 0x0007);
        EXPECT_EQ(calls[1].cx, c.x_least);
        EXPECT_EQ(calls[1].dx, c.x_greatest);
    }
}

// The ratio arguments arrive swapped, the second in CX and the first in DX. Positions pass through
// unchanged, so callers of mou_set_position give x in the driver's half pixels, unlike those of
// mou_set_range.
TEST(Mouse, SettingsReachTheDriverInItsRegisterOrder) {
    struct Case {
        void (*call)();
        uint16_t ax, bx, cx, dx;
    };
    const Case cases[] = {
        {[] { mou_set_ratio(16, 8); }, 0x000F, 0, 8, 16},
        {[] { mou_set_sensitivity(30, 40, 50); }, 0x001A, 30, 40, 50},
        {[] { mou_set_position(301, 120); }, 0x0004, 0, 301, 120},
    };
    for (const Case& c : cases) {
        fresh_machine();
        c.call();
        std::vector<ServiceCall> calls = hl_calls_of(0x33, c.ax);
        ASSERT_EQ(calls.size(), 1u) << std::hex << c.ax;
        EXPECT_EQ(calls[0].bx, c.bx);
        EXPECT_EQ(calls[0].cx, c.cx);
        EXPECT_EQ(calls[0].dx, c.dx);
    }
    EXPECT_EQ(hl_pointer_x2(), 301);  // not doubled
}

// Every button in the mask must be held: 1 held against mask 3 gives 0, and an empty mask always
// gives 1. The driver's x of 203 halves to 101, rounding down.
TEST(Mouse, StateAndButtonsComeFromTheDriver) {
    struct Case {
        uint16_t held, mask;
        uint8_t down;
    };
    const Case cases[] = {
        {0, 0, 1}, {3, 0, 1}, {1, 1, 1}, {1, 3, 0}, {2, 3, 0}, {3, 3, 1}, {2, 2, 1}, {1, 2, 0},
    };
    for (const Case& c : cases) {
        fresh_machine();  // no event routine: the driver only keeps the state
        host_mouse(c.held, 203, 50);
        EXPECT_EQ(mou_buttons_down(c.mask), c.down) << c.held << " " << c.mask;
        int16_t x = 0, y = 0;
        EXPECT_EQ(mou_get_state(&x, &y), c.held);
        EXPECT_EQ(x, 101);
        EXPECT_EQ(y, 50);
        EXPECT_EQ(mou_x, 0);  // the drawn position is not touched
    }
}

TEST(Mouse, InRectUsesTheDrawnPositionInclusively) {
    struct Case {
        int16_t x, y;
        uint8_t inside;
    };
    const Case cases[] = {
        {20, 10, 1}, {21, 10, 0}, {10, 20, 1}, {9, 15, 0}, {15, 21, 0}, {15, 9, 0},
    };
    for (const Case& c : cases) {
        // The test writes the drawn position directly, as mou_in_rect reads these variables and
        // not the driver. Both edges belong to the rectangle: 20 is inside, 21 and 9 are out.
        mou_x = c.x, mou_y = c.y;
        EXPECT_EQ(mou_in_rect(10, 10, 20, 20), c.inside) << c.x << ", " << c.y;
    }
}

}  // namespace
