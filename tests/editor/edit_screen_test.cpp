// The icon edit screen: journeys of keys and clicks, then what the user sees
// on page 0 (against the screen's layout) and what the icon holds.

#include "edit_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor.h"
#include "editor/edit_journey.h"
#include "handlers.h"
#include "headless.h"
#include "support/files.h"
#include "support/screen_page.h"
#include "tovrenk.h"

namespace {

constexpr int16_t ICON = 3;  // the pattern icon of start_on_set_screen
constexpr uint8_t START_COLOUR = 200;

constexpr KeyCode ENTER = 0x000D, ESC = 0x001B, SPACE = 0x0020, F2 = 0x3C00, TAB = 0x0009;
constexpr KeyCode HOME = 0x4700, UP = 0x4800, PGUP = 0x4900, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr KeyCode END = 0x4F00, DOWN = 0x5000, PGDN = 0x5100;

void start(uint8_t colour = START_COLOUR) {
    start_on_set_screen();
    current_colour = colour;
}

// ---- What the screen shows --------------------------------------------------

bool on_outline(int px, int py, int x1, int y1, int x2, int y2) {
    bool in = px >= x1 && px <= x2 && py >= y1 && py <= y2;
    return in && (px == x1 || px == x2 || py == y1 || py == y2);
}

// The grid from (25, 59) to (138, 172): lines in 15 every 7 pixels (the
// bottom one a pixel longer), 6 x 6 cells of the icon's colours, a black
// background column and row beyond the lines, the cursor frame in 9.
uint8_t grid_pixel(int px, int py, const uint8_t* icon, int cx, int cy) {
    if (cx >= 0 && on_outline(px, py, 25 + 7 * cx, 59 + 7 * cy, 32 + 7 * cx, 66 + 7 * cy)) return 9;
    const bool vline = (px - 25) % 7 == 0 && px <= 137 && py <= 171;
    const bool hline = (py - 59) % 7 == 0 && py <= 171 && (px <= 137 || py == 171);
    if (vline || hline) return 15;
    if (px < 26 || py < 60) return 7;
    if (px > 136 || py > 170) return 0;
    return icon[(py - 60) / 7 * 16 + (px - 26) / 7];
}

// Checks the grid, the preview and the palette frames against the layout,
// for the icon's own pixels, with the cursor frame at (cx, cy) (none for -1).
void expect_screen(int16_t icon, int cx, int cy, uint8_t colour) {
    const uint8_t* pixels = ed_set.slots[icon].pixels;
    for (int py = 59; py <= 172; py++)
        for (int px = 25; px <= 138; px++)
            ASSERT_EQ(pixel(px, py), grid_pixel(px, py, pixels, cx, cy))
                << "grid at " << px << "," << py;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(pixel(74 + x, 34 + y), pixels[y * 16 + x]) << "preview " << x << "," << y;
    for (int py = 33; py <= 50; py++)
        for (int px = 73; px <= 90; px++)
            if (on_outline(px, py, 73, 33, 90, 50)) {
                ASSERT_EQ(pixel(px, py), 0) << "preview border";
            }
    const int fx = 175 + 8 * (colour / 16), fy = 56 + 8 * (colour % 16);
    for (int py = 56; py <= 184; py++)
        for (int px = 175; px <= 303; px++) {
            if ((px - 175) % 8 != 0 && (py - 56) % 8 != 0) continue;
            const uint8_t want = on_outline(px, py, fx, fy, fx + 8, fy + 8) ? 9 : 15;
            ASSERT_EQ(pixel(px, py), want) << "palette frame at " << px << "," << py;
        }
}

// The readout's area holds the three texts in 15 on 7: the column's digits
// at 58, "," at 78, the row's digits at 88, as the English font draws them.
void expect_readout(int cx, int cy) {
    std::vector<uint8_t> want(48 * 15, 7);
    auto put = [&](int x0, const std::string& text) {
        for (size_t i = 0; i < text.size(); i++)
            for (int r = 0; r < 15; r++)
                for (int b = 0; b < 8; b++)
                    if (fnt_english[(text[i] - 0x21) * 16 + r] & (0x80 >> b))
                        want[r * 48 + x0 + int(i) * 8 + b] = 15;
    };
    put(0, std::to_string(cx));
    put(20, ",");
    put(30, std::to_string(cy));
    for (int r = 0; r < 15; r++)
        for (int x = 0; x < 48; x++)
            ASSERT_EQ(pixel(58 + x, 182 + r), want[r * 48 + x])
                << "readout at " << 58 + x << "," << 182 + r;
}

// The icon holds the pattern except in the painted cells.
struct Cell {
    int16_t x, y;
    uint8_t colour;
};

void expect_icon(std::initializer_list<Cell> painted) {
    std::vector<uint8_t> want(256);
    for (int i = 0; i < 256; i++) want[i] = pattern(i % 16, i / 16);
    for (const Cell& c : painted) want[c.y * 16 + c.x] = c.colour;
    for (int i = 0; i < 256; i++)
        ASSERT_EQ(ed_set.slots[ICON].pixels[i], want[i]) << "pixel " << i % 16 << "," << i / 16;
}

// Runs the check; the first failing case of a test leaves its screen as a PNG.
template <typename Check>
void checked(const std::string& name, Check check) {
    const bool failed_before = ::testing::Test::HasFailure();
    check();
    if (!failed_before && ::testing::Test::HasFailure()) save_screen(name);
}

std::string png_name(const char* test, size_t index) {
    return std::string("edit_") + test + "_" + std::to_string(index);
}

// Page 0 as it is under the mouse cursor.
std::vector<uint8_t> page_without_cursor() {
    mou_hide();
    std::vector<uint8_t> page = page_copy();
    mou_show();
    return page;
}

// ---- The layout -----------------------------------------------------------------

TEST(EditScreen, EntryDrawsTheLayoutOverTheSetScreen) {
    start();
    const std::vector<uint8_t> before = page_without_cursor();
    ASSERT_EQ(visit(ICON, {}), 0);
    checked("edit_entry", [] {
        expect_screen(ICON, 0, 0, START_COLOUR);
        expect_readout(0, 0);
        // The panel is cleared to 7 around the grid and the preview window.
        for (int py = 23; py <= 176; py++)
            for (int px = 16; px <= 147; px++) {
                const bool grid = px >= 25 && px <= 138 && py >= 59 && py <= 172;
                const bool window = px >= 67 && px <= 96 && py >= 27 && py <= 56;
                if (!grid && !window) {
                    ASSERT_EQ(pixel(px, py), 7) << "panel at " << px << "," << py;
                }
            }
        // The preview window's bevel: lit top-left, shaded bottom-right, face, engraved line.
        EXPECT_EQ(pixel(67, 27), 15);
        EXPECT_EQ(pixel(68, 40), 15);
        EXPECT_EQ(pixel(96, 56), 8);
        EXPECT_EQ(pixel(95, 40), 8);
        EXPECT_EQ(pixel(70, 40), 7);
        EXPECT_EQ(pixel(72, 40), 8);
        EXPECT_EQ(pixel(91, 40), 15);
    });
    // Nothing outside the panel, the palette frame and the readout changed.
    for (int py = 0; py < 200; py++)
        for (int px = 0; px < 320; px++) {
            const bool panel = px >= 16 && px <= 147 && py >= 23 && py <= 176;
            const bool palette = px >= 175 && px <= 303 && py >= 56 && py <= 184;
            const bool readout = px >= 58 && px <= 105 && py >= 182 && py <= 196;
            if (!panel && !palette && !readout) {
                ASSERT_EQ(pixel(px, py), before[py * 320 + px]) << px << "," << py;
            }
        }
    EXPECT_EQ(mou_handlers.on_left, ed_on_edit_click);
    EXPECT_EQ(edit_index, ICON);
}

TEST(EditScreen, EscClearsTheReadoutClosesThePreviewAndGivesTheSetScreenItsHandler) {
    start();
    const std::vector<uint8_t> before = page_without_cursor();
    ASSERT_EQ(visit(ICON, {key(PGDN), key(ESC)}), 1);
    checked("edit_esc", [&] {
        for (int py = 183; py <= 194; py++)
            for (int px = 58; px <= 105; px++)
                ASSERT_EQ(pixel(px, py), 7) << "readout at " << px << "," << py;
        mou_hide();  // what lay under the preview: the cleared panel
        for (int py = 27; py <= 56; py++)
            for (int px = 67; px <= 96; px++)
                ASSERT_EQ(pixel(px, py), 7) << "under the preview at " << px << "," << py;
        for (int py = 0; py < 200; py++)
            for (int px = 0; px < 320; px++) {
                const bool drawn = (px >= 16 && px <= 147 && py >= 23 && py <= 176) ||
                                   (px >= 175 && px <= 303 && py >= 56 && py <= 184);
                if (!drawn) {
                    ASSERT_EQ(pixel(px, py), before[py * 320 + px]) << px << "," << py;
                }
            }
    });
    EXPECT_EQ(mou_handlers.on_left, ed_on_set_click);
    EXPECT_EQ(mou_handlers.on_drag, nullptr);
    EXPECT_EQ(hl_blocks_in_use(), 0);
    EXPECT_EQ(edit_x, 1);
    EXPECT_EQ(edit_y, 1);
}

// The mouse cursor resting on the readout or the preview when Esc comes:
// once the set screen hides it, neither comes back from under it.
TEST(EditScreen, TheCursorKeepsNothingOfTheReadoutOrThePreviewAfterEsc) {
    const int16_t places[][2] = {{60, 183}, {70, 30}};
    for (const auto& p : places) {
        start();
        ASSERT_EQ(visit(ICON, {key(RIGHT), up(p[0], p[1]), key(ESC)}), 1);
        mou_hide();
        for (int py = 183; py <= 194; py++)
            for (int px = 58; px <= 105; px++)
                ASSERT_EQ(pixel(px, py), 7) << "readout at " << px << "," << py;
        for (int py = 27; py <= 56; py++)
            for (int px = 67; px <= 96; px++)
                ASSERT_EQ(pixel(px, py), 7) << "under the preview at " << px << "," << py;
    }
}

TEST(EditScreen, APreviewWithoutMemoryIsStillFramedAndTheScreenRuns) {
    start();
    hl_fail_allocs_after(0);
    ASSERT_EQ(visit(ICON, {key(SPACE)}), 0);
    EXPECT_EQ(pixel(67, 27), 15);
    expect_screen(ICON, 0, 0, START_COLOUR);
    expect_icon({{0, 0, START_COLOUR}});
    ASSERT_EQ(visit(ICON, {key(ESC)}), 1);
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

// ---- Keys -----------------------------------------------------------------------

TEST(EditScreen, KeysMoveWrapPlotAndPickUpColours) {
    struct Case {
        const char* what;
        std::initializer_list<EditStep> steps;
        int16_t x, y;  // where the cursor ends
        uint8_t colour;
        uint8_t plot, dropper;
        std::initializer_list<Cell> painted;  // cells that no longer hold the pattern
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, START_COLOUR, 0, 0, {}},
        {"Right", {key(RIGHT)}, 1, 0, START_COLOUR, 0, 0, {}},
        {"Down, Left wraps to column 15", {key(DOWN), key(LEFT)}, 15, 1, START_COLOUR, 0, 0, {}},
        {"Right in column 15 reaches column 0 of the same row",
         {key(DOWN), key(LEFT), key(RIGHT)},
         0,
         1,
         START_COLOUR,
         0,
         0,
         {}},
        {"Up in row 0 reaches row 15", {key(UP)}, 0, 15, START_COLOUR, 0, 0, {}},
        {"Home at (0,0) reaches (15,15)", {key(HOME)}, 15, 15, START_COLOUR, 0, 0, {}},
        {"PgDn at (15,15) reaches (0,0)", {key(HOME), key(PGDN)}, 0, 0, START_COLOUR, 0, 0, {}},
        {"End at (0,5) reaches (15,6)",
         {key(DOWN), key(DOWN), key(DOWN), key(DOWN), key(DOWN), key(END)},
         15,
         6,
         START_COLOUR,
         0,
         0,
         {}},
        {"PgUp at (0,0) reaches (1,15)", {key(PGUP)}, 1, 15, START_COLOUR, 0, 0, {}},
        {"keys without an action change nothing",
         {key(TAB), key(F2), key('x'), key(0x1E00)},
         0,
         0,
         START_COLOUR,
         0,
         0,
         {}},
        {"Space plots once",
         {key(RIGHT), key(SPACE), key(DOWN)},
         1,
         1,
         START_COLOUR,
         0,
         0,
         {{1, 0, START_COLOUR}}},
        {"Space switches continuous plotting off",
         {key('c'), key(RIGHT), key(SPACE), key(RIGHT)},
         2,
         0,
         START_COLOUR,
         0,
         0,
         {{0, 0, START_COLOUR}, {1, 0, START_COLOUR}}},
        {"C, then Right three times, paints four cells; C again stops",
         {key('C'), key(RIGHT), key(RIGHT), key(RIGHT), key('C'), key(RIGHT)},
         4,
         0,
         START_COLOUR,
         0,
         0,
         {{0, 0, START_COLOUR}, {1, 0, START_COLOUR}, {2, 0, START_COLOUR}, {3, 0, START_COLOUR}}},
        {"S on a cell of colour 40 takes 40 at once",
         {key(DOWN), key(DOWN), key(LEFT), key(LEFT), key(LEFT), key(LEFT), key(LEFT), key(LEFT),
          key(LEFT), key(LEFT), key('S')},
         8,
         2,
         40,
         0,
         1,
         {}},
        {"the dropper takes every cell the cursor reaches",
         {key('s'), key(RIGHT), key(DOWN)},
         1,
         1,
         17,
         0,
         1,
         {}},
        {"S again switches the dropper off", {key('s'), key('S'), key(RIGHT)}, 1, 0, 0, 0, 0, {}},
        {"C while the dropper is on plots at once with the colour taken",
         {key(RIGHT), key('S'), key(RIGHT), key('C'), key(DOWN)},
         2,
         1,
         2,
         1,
         0,
         {{2, 1, 2}}},
        {"S while plotting stops it and takes the colour just plotted",
         {key('C'), key('S'), key(RIGHT)},
         1,
         0,
         1,
         0,
         1,
         {{0, 0, START_COLOUR}}},
        {"Enter while plotting: the chosen colour is plotted when the picker closes",
         {key('C'), key(ENTER), key(DOWN), key(DOWN), key(ENTER)},
         0,
         0,
         START_COLOUR + 2,
         1,
         0,
         {{0, 0, START_COLOUR + 2}}},
        {"Enter while the dropper is on: the chosen colour gives way to the cell's",
         {key(RIGHT), key(RIGHT), key('S'), key(ENTER), key(RIGHT), key(ENTER)},
         2,
         0,
         2,
         0,
         1,
         {}},
        {"Esc in the picker while plotting plots the old colour again",
         {key('C'), key(ENTER), key(DOWN), key(ESC), key(RIGHT)},
         1,
         0,
         START_COLOUR,
         1,
         0,
         {{0, 0, START_COLOUR}, {1, 0, START_COLOUR}}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        start();
        ASSERT_EQ(visit(ICON, c.steps), 0) << c.what;
        checked(png_name("keys", i), [&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(edit_x, c.x);
            EXPECT_EQ(edit_y, c.y);
            EXPECT_EQ(current_colour, c.colour);
            EXPECT_EQ(plot_mode, c.plot);
            EXPECT_EQ(dropper_mode, c.dropper);
            expect_icon(c.painted);
            expect_screen(ICON, c.x, c.y, c.colour);
            expect_readout(c.x, c.y);
        });
    }
}

TEST(EditScreen, EscWhilePlottingPlotsTheCellOnceMoreThenEnds) {
    start();
    // A click on the palette changes the colour without a key's steps.
    ASSERT_EQ(visit(ICON, {key('C'), key(RIGHT), click(swatch_px(50), swatch_py(50)), key(ESC)}),
              1);
    expect_icon({{0, 0, START_COLOUR}, {1, 0, 50}});
}

TEST(EditScreen, TheCurrentColourIsKeptFromOneVisitToTheNext) {
    start();
    ASSERT_EQ(visit(ICON, {key(ENTER), key(RIGHT), key(ENTER), key(ESC)}), 1);
    EXPECT_EQ(current_colour, START_COLOUR + 16);
    fill_pattern_icon(0);
    ASSERT_EQ(visit(0, {key(RIGHT), key('C')}), 0);
    EXPECT_EQ(edit_x, 1);
    EXPECT_EQ(plot_mode, 1);
    EXPECT_EQ(ed_set.slots[0].pixels[1], START_COLOUR + 16);
    expect_screen(0, 1, 0, START_COLOUR + 16);
}

TEST(EditScreen, EveryVisitStartsAtTheTopLeftWithBothModesOff) {
    start();
    ASSERT_EQ(visit(ICON, {key(HOME), key('S'), key(ESC)}), 1);
    ASSERT_EQ(visit(ICON, {}), 0);
    EXPECT_EQ(edit_x, 0);
    EXPECT_EQ(edit_y, 0);
    EXPECT_EQ(dropper_mode, 0);
    expect_screen(ICON, 0, 0, current_colour);
}

// ---- The picker -----------------------------------------------------------------

TEST(EditScreen, PickerStepsWrapOnTheEightBitColour) {
    struct Case {
        uint8_t from;
        std::initializer_list<EditStep> keys;  // after Enter, before the closing key
        KeyCode close;
        uint8_t colour;
    };
    const Case cases[] = {
        {0, {key(UP)}, ENTER, 255},
        {15, {key(DOWN)}, ENTER, 16},
        {255, {key(RIGHT)}, ENTER, 15},
        {0, {key(HOME)}, ENTER, 239},
        {0, {key(LEFT)}, ENTER, 240},
        {100, {key(PGUP)}, ENTER, 115},
        {0, {key(END)}, ENTER, 241},
        {255, {key(PGDN)}, ENTER, 16},
        {7, {key(SPACE), key('x'), key(F2)}, ENTER, 7},
        {7, {key(DOWN), key(RIGHT), key(PGDN), key(HOME)}, ESC, 7},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        start(c.from);
        hl_queue_key(ENTER);
        for (const EditStep& s : c.keys) hl_queue_key(s.word);
        hl_queue_key(c.close);
        ASSERT_EQ(visit(ICON, {}), 0);
        checked(png_name("picker", i), [&] {
            SCOPED_TRACE(testing::Message() << "from " << int(c.from));
            EXPECT_EQ(current_colour, c.colour);
            expect_screen(ICON, 0, 0, c.colour);
            EXPECT_EQ(mou_visible, 0);
        });
    }
}

// While the picker waits, the palette frame follows each key on the screen.
TEST(EditScreen, PickerFramesEachColourAsItGoes) {
    start(0);
    ASSERT_EQ(visit(ICON, {key(ENTER), key(RIGHT), key(DOWN)}), 0);
    EXPECT_EQ(current_colour, 17);
    expect_screen(ICON, -1, -1, 17);  // the cursor frame is away while the picker runs
}

// ---- The mouse --------------------------------------------------------------------

TEST(EditScreen, ClicksPlotOnTheGridPickOnThePaletteAndLeaveByThePreview) {
    struct Case {
        const char* what;
        std::initializer_list<EditStep> steps;
        uint8_t ended;
        int16_t x, y;
        uint8_t colour;
        std::initializer_list<Cell> painted;
    };
    const Case cases[] = {
        {"cell (3,5) at its top-left pixel",
         {click(46, 94)},
         0,
         3,
         5,
         START_COLOUR,
         {{3, 5, START_COLOUR}}},
        {"cell (3,5) at its bottom-right pixel",
         {click(52, 100)},
         0,
         3,
         5,
         START_COLOUR,
         {{3, 5, START_COLOUR}}},
        {"the outer grid lines do nothing",
         {click(25, 100), click(137, 100), click(80, 59), click(80, 171)},
         0,
         0,
         0,
         START_COLOUR,
         {}},
        {"an inner line counts for the cell right of and below it",
         {click(32, 66)},
         0,
         1,
         1,
         START_COLOUR,
         {{1, 1, START_COLOUR}}},
        {"the palette's top-left cell", {click(176, 57)}, 0, 0, 0, 0, {}},
        {"the palette's bottom-right cell", {click(302, 183)}, 0, 0, 0, 255, {}},
        {"the palette's edges do nothing",
         {click(175, 100), click(303, 100), click(250, 56), click(250, 184)},
         0,
         0,
         0,
         START_COLOUR,
         {}},
        {"a pick, then a plot in the new colour",
         {click(swatch_px(9), swatch_py(9)), click(cell_px(15), cell_py(15))},
         0,
         15,
         15,
         9,
         {{15, 15, 9}}},
        {"the preview leaves the screen", {click(74, 34)}, 1, 0, 0, START_COLOUR, {}},
        {"the preview's border does nothing",
         {click(73, 40), click(90, 40), click(80, 33), click(80, 50)},
         0,
         0,
         0,
         START_COLOUR,
         {}},
        {"the preview while the picker waits cancels the picker only",
         {key(ENTER), key(DOWN), click(89, 49), key(RIGHT)},
         0,
         1,
         0,
         START_COLOUR,
         {}},
        {"clicks plot and pick while the picker waits",
         {key(ENTER), click(cell_px(4), cell_py(4)), click(swatch_px(33), swatch_py(33)),
          key(ENTER)},
         0,
         4,
         4,
         33,
         {{4, 4, START_COLOUR}}},
        {"a click plots whatever the modes, and leaves them",
         {key('S'), click(cell_px(2), cell_py(0))},
         0,
         2,
         0,
         0,
         {{2, 0, 0}}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        start();
        ASSERT_EQ(visit(ICON, c.steps), c.ended) << c.what;
        checked(png_name("clicks", i), [&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(edit_x, c.x);
            EXPECT_EQ(edit_y, c.y);
            EXPECT_EQ(current_colour, c.colour);
            expect_icon(c.painted);
            if (!c.ended) expect_screen(ICON, c.x, c.y, c.colour), expect_readout(c.x, c.y);
        });
    }
}

TEST(EditScreen, AClickKeepsTheModes) {
    start();
    ASSERT_EQ(visit(ICON, {key('s'), click(cell_px(5), cell_py(5))}), 0);
    EXPECT_EQ(dropper_mode, 1);
    ASSERT_EQ(visit(ICON, {key('c'), click(cell_px(5), cell_py(5))}), 0);
    EXPECT_EQ(plot_mode, 1);
}

// The cells of a drag, found from the icon: those that differ from the pattern.
std::vector<std::pair<int, int>> painted_cells() {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 256; i++)
        if (ed_set.slots[ICON].pixels[i] != pattern(i % 16, i / 16))
            cells.emplace_back(i % 16, i / 16);
    return cells;
}

// Each painted cell touches another (sides or corners), and both ends are painted.
bool connected(const std::vector<std::pair<int, int>>& cells) {
    std::vector<bool> reached(cells.size(), false);
    std::vector<size_t> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        const auto [x, y] = cells[todo.back()];
        todo.pop_back();
        for (size_t j = 0; j < cells.size(); j++)
            if (!reached[j] && std::abs(cells[j].first - x) <= 1 &&
                std::abs(cells[j].second - y) <= 1)
                reached[j] = true, todo.push_back(j);
    }
    for (bool r : reached)
        if (!r) return false;
    return true;
}

// A colour that the pattern holds nowhere in the cells a drag crosses.
constexpr uint8_t PAINT = 255;

TEST(EditScreen, AFastDragPaintsAConnectedLineOfCells) {
    struct Case {
        const char* what;
        std::initializer_list<EditStep> steps;
        size_t cells;       // how many cells end up painted
        uint8_t connected;  // and whether they join up
    };
    const int16_t ax = cell_px(0), ay = cell_py(0), bx = cell_px(12), by = cell_py(5),
                  cx = cell_px(3), cy = cell_py(15);
    const Case cases[] = {
        {"a single click plots one cell", {click(bx, by)}, 1, 1},
        {"a press held still plots one cell", {up(bx, by), press(bx, by), press(bx, by)}, 1, 1},
        {"one far movement: the 13 cells of the line",
         {up(ax, ay), press(ax, ay), press(bx, by), up(bx, by)},
         13,
         1},
        {"two far movements: a bent line",
         {up(ax, ay), press(ax, ay), press(bx, by), press(cx, cy), up(cx, cy)},
         13 + 10,
         1},
        {"a movement within one cell adds nothing",
         {up(ax, ay), press(ax, ay), press(ax + 2, ay + 1)},
         1,
         1},
        {"nothing is joined across a release",
         {up(ax, ay), press(ax, ay), up(ax, ay), press(bx, by), up(bx, by)},
         2,
         0},
        {"nor across a release elsewhere",
         {up(ax, ay), press(ax, ay), up(150, 100), press(bx, by), up(bx, by)},
         2,
         0},
        {"nor across a stretch off the grid",
         {up(ax, ay), press(ax, ay), press(150, 100), press(bx, by), up(bx, by)},
         2,
         0},
        {"nor from an outer grid line",
         {up(25, 60), press(25, 60), press(bx, by), up(bx, by)},
         1,
         1},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        start(PAINT);
        ASSERT_EQ(visit(ICON, c.steps), 0) << c.what;
        checked(png_name("drag", i), [&] {
            SCOPED_TRACE(c.what);
            const auto cells = painted_cells();
            ASSERT_EQ(cells.size(), c.cells);
            EXPECT_EQ(connected(cells), c.connected == 1);
            for (const auto& [x, y] : cells)
                EXPECT_EQ(ed_set.slots[ICON].pixels[y * 16 + x], PAINT);
            expect_screen(ICON, edit_x, edit_y, PAINT);
        });
    }
}

// A drag that sweeps the palette makes each colour passed over current, the
// last one staying.
TEST(EditScreen, ADragOverThePaletteEndsOnTheLastColour) {
    start();
    ASSERT_EQ(visit(ICON, {up(swatch_px(0), swatch_py(0)), press(swatch_px(0), swatch_py(0)),
                           press(swatch_px(80), swatch_py(80)), press(swatch_px(90), swatch_py(90)),
                           up(swatch_px(90), swatch_py(90))}),
              0);
    EXPECT_EQ(current_colour, 90);
    expect_screen(ICON, 0, 0, 90);
}

// ---- The set's file ----------------------------------------------------------------

TEST(EditScreen, AnEditIsInTheSavedFile) {
    start();
    TempDir dir;
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    std::strcpy(ed_set.file_name, "EDITED.ICO");
    ASSERT_EQ(visit(ICON, {key('C'), key(RIGHT), key(DOWN), key(ESC)}), 1);
    const uint8_t saved = ed_save_set();
    const std::vector<uint8_t> file = read_file(dir.file("EDITED.ICO"));
    ASSERT_EQ(chdir(here), 0);
    ASSERT_EQ(saved, 0);
    ASSERT_EQ(file.size(), 22u + 6 * 256);
    const uint8_t* icon = file.data() + 22 + ICON * 256;
    for (int i = 0; i < 256; i++) {
        const bool painted = i == 0 || i == 1 || i == 17;
        ASSERT_EQ(icon[i], painted ? START_COLOUR : pattern(i % 16, i / 16)) << "pixel " << i;
    }
}

}  // namespace
