// The icon edit screen: journeys of keys and clicks, then what the user sees
// on page 0 (against the screen's layout) and what the icon holds.

#include "edit_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "editor.h"
#include "editor/journey.h"
#include "handlers.h"
#include "headless.h"
#include "machine/host.h"
#include "support/files.h"
#include "support/fresh.h"
#include "support/screen_page.h"
#include "tovrenk.h"

namespace {

constexpr int16_t ICON = 0;  // the icon that Enter opens: the set screen selects icon 0
constexpr uint8_t START_COLOUR = 200;

constexpr KeyCode ENTER = 0x000D, ESC = 0x001B, SPACE = 0x0020, F1 = 0x3B00, F2 = 0x3C00, TAB = 0x0009;
constexpr KeyCode HOME = 0x4700, UP = 0x4800, PGUP = 0x4900, LEFT = 0x4B00, RIGHT = 0x4D00;
constexpr KeyCode END = 0x4F00, DOWN = 0x5000, PGDN = 0x5100;

// Pixel (x, y) of icon 0 of PATTERN.ICO (icon_set_file): colour 16 y + x.
uint8_t pattern(int x, int y) { return uint8_t(16 * y + x); }

// The screen pixel in the middle of grid cell (x, y) and of palette colour c.
int16_t cell_px(int16_t x) { return int16_t(29 + 7 * x); }
int16_t cell_py(int16_t y) { return int16_t(63 + 7 * y); }
int16_t swatch_px(uint8_t c) { return int16_t(179 + 8 * (c / 16)); }
int16_t swatch_py(uint8_t c) { return int16_t(60 + 8 * (c % 16)); }

// One mouse event: the left button held at (x, y), or no button there.
Script press(int16_t x, int16_t y) { return {{Step::mouse, 1, x, y, {}, {}}}; }
Script up(int16_t x, int16_t y) { return move(x, y); }

// What the user saw and the editor held when a visit's steps had run.
struct Seen {
    std::vector<uint8_t> page;  // page 0 without the mouse cursor
    int16_t edit_x, edit_y, edit_index, selection;
    uint8_t colour, plot, dropper;
    MouseRoutine on_left, on_drag;
    uint8_t editing;       // the edit screen's handler was in on_left
    uint8_t preview_held;  // the edit screen held the preview's block
    IconSlot icons[ED_MAX_ICONS];
};
Seen seen;

// Takes what is on page 0 and in the editor now, the mouse cursor left out.
void take_seen() {
    const uint8_t shown = mou_visible;
    mou_hide();
    seen.page = page_copy();
    if (shown) mou_show();
    seen.edit_x = edit_x, seen.edit_y = edit_y, seen.edit_index = edit_index;
    seen.selection = ed_set.selection;
    seen.colour = current_colour, seen.plot = plot_mode, seen.dropper = dropper_mode;
    seen.on_left = mou_handlers.on_left, seen.on_drag = mou_handlers.on_drag;
    seen.editing = seen.on_left == ed_on_edit_click;
    seen.preview_held = ed_edit_screen.preview != nullptr;
    std::copy(std::begin(ed_set.slots), std::end(ed_set.slots), seen.icons);
}

// Pixel (x, y) of what was seen.
uint8_t shown(int x, int y) { return seen.page[size_t(y) * 320 + size_t(x)]; }

// The program on PATTERN.ICO (six icons) in the test's directory.
class EditJourney : public EditorJourney {
protected:
    void SetUp() override {
        EditorJourney::SetUp();
        write_file("PATTERN.ICO", icon_set_file(6));
    }

    // Starts the program anew with the current colour, opens icon 0 with
    // Enter and takes the steps; then what is seen is taken, and the program
    // is left by the close button and "네" (from the edit screen, its picker
    // or the set screen alike), unsaved changes let go. Returns 1 when the
    // edit screen had ended.
    uint8_t visit(const Script& steps, uint8_t colour = START_COLOUR) {
        ed_reset();
        fresh_machine();
        current_colour = colour;
        last = run({"PATTERN"}, {start(), keys({ENTER}), steps, act(take_seen), close_window(), yes_to_quit()});
        EXPECT_TRUE(last.returned) << "the program did not end after the steps";
        EXPECT_EQ(last.status, ED_EXIT_OK);
        return !seen.editing;
    }

    Outcome last;  // the looks of the last visit, the mouse cursor on them
};

// ---- What the screen shows --------------------------------------------------

bool on_outline(int px, int py, int x1, int y1, int x2, int y2) {
    bool in = px >= x1 && px <= x2 && py >= y1 && py <= y2;
    return in && (px == x1 || px == x2 || py == y1 || py == y2);
}

// Pixel (i, j) of a 6 x 6 cell of that colour: blank as a checker of
// 2-pixel squares, a colour that the eye cannot tell from the white grid
// lines inside a dark rim, any other colour plain.
uint8_t cell_shown(uint8_t colour, int i, int j) {
    if (colour == 255) return (i / 2 + j / 2) % 2 ? ED_CHECKER_DARK : ED_CHECKER_LIGHT;
    const bool edge = i == 0 || i == 5 || j == 0 || j == 5;
    return edge && pal_alike(colour, 15) ? ED_RIM : colour;
}

// The grid from (25, 59) to (138, 172): lines in 15 every 7 pixels (the
// bottom one a pixel longer), 6 x 6 cells showing the icon's colours, a black
// background column and row beyond the lines, the cursor frame in 9.
uint8_t grid_shown(int px, int py, const uint8_t* icon, int cx, int cy) {
    if (cx >= 0 && on_outline(px, py, 25 + 7 * cx, 59 + 7 * cy, 32 + 7 * cx, 66 + 7 * cy)) return 9;
    const bool vline = (px - 25) % 7 == 0 && px <= 137 && py <= 171;
    const bool hline = (py - 59) % 7 == 0 && py <= 171 && (px <= 137 || py == 171);
    if (vline || hline) return 15;
    if (px < 26 || py < 60) return 7;
    if (px > 136 || py > 170) return 0;
    return cell_shown(icon[(py - 60) / 7 * 16 + (px - 26) / 7], (px - 26) % 7, (py - 60) % 7);
}

// Checks the grid, the preview and the palette frames against the layout,
// for the icon's own pixels, with the cursor frame at (cx, cy) (none for -1).
void expect_screen(int16_t icon, int cx, int cy, uint8_t colour) {
    const uint8_t* pixels = seen.icons[icon].pixels;
    for (int py = 59; py <= 172; py++)
        for (int px = 25; px <= 138; px++)
            ASSERT_EQ(shown(px, py), grid_shown(px, py, pixels, cx, cy)) << "grid at " << px << "," << py;
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(shown(74 + x, 34 + y), pixels[y * 16 + x]) << "preview " << x << "," << y;
    for (int py = 33; py <= 50; py++)
        for (int px = 73; px <= 90; px++)
            if (on_outline(px, py, 73, 33, 90, 50)) {
                ASSERT_EQ(shown(px, py), 0) << "preview border";
            }
    const int fx = 175 + 8 * (colour / 16), fy = 56 + 8 * (colour % 16);
    for (int py = 56; py <= 184; py++)
        for (int px = 175; px <= 303; px++) {
            if ((px - 175) % 8 != 0 && (py - 56) % 8 != 0) continue;
            const uint8_t want = on_outline(px, py, fx, fy, fx + 8, fy + 8) ? 9 : 15;
            ASSERT_EQ(shown(px, py), want) << "palette frame at " << px << "," << py;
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
                    if (fnt_english[(text[i] - 0x21) * 16 + r] & (0x80 >> b)) want[r * 48 + x0 + int(i) * 8 + b] = 15;
    };
    put(0, std::to_string(cx));
    put(20, ",");
    put(30, std::to_string(cy));
    for (int r = 0; r < 15; r++)
        for (int x = 0; x < 48; x++)
            ASSERT_EQ(shown(58 + x, 182 + r), want[r * 48 + x]) << "readout at " << 58 + x << "," << 182 + r;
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
    for (int i = 0; i < 256; i++) ASSERT_EQ(seen.icons[ICON].pixels[i], want[i]) << "pixel " << i % 16 << "," << i / 16;
}

// Writes what was seen as tests/editor-failures/<name>.png, for a failing case.
void save_screen(const std::string& name) {
    const std::string dir = MARROWBY_BINARY_DIR "/tests/editor-failures";
    mkdir(dir.c_str(), 0755);
    const std::string path = dir + "/" + name + ".png";
    if (hl_write_page_png(path.c_str(), seen.page.data(), host_dac(), 2) == 0)
        std::printf("screen written to %s\n", path.c_str());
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

// ---- The layout -----------------------------------------------------------------

// Enter on the set screen: the edit screen over the set screen's panel.
TEST_F(EditJourney, EnterDrawsTheLayoutOverTheSetScreen) {
    ASSERT_EQ(visit({}), 0);
    checked("entry", [] {
        expect_screen(ICON, 0, 0, START_COLOUR);
        expect_readout(0, 0);
        // The panel is cleared to 7 around the grid and the preview window.
        for (int py = 23; py <= 176; py++)
            for (int px = 16; px <= 147; px++) {
                const bool grid = px >= 25 && px <= 138 && py >= 59 && py <= 172;
                const bool window = px >= 67 && px <= 96 && py >= 27 && py <= 56;
                if (!grid && !window) {
                    ASSERT_EQ(shown(px, py), 7) << "panel at " << px << "," << py;
                }
            }
        // The preview window's bevel: lit top-left, shaded bottom-right, face, engraved line.
        EXPECT_EQ(shown(67, 27), 15);
        EXPECT_EQ(shown(68, 40), 15);
        EXPECT_EQ(shown(96, 56), 8);
        EXPECT_EQ(shown(95, 40), 8);
        EXPECT_EQ(shown(70, 40), 7);
        EXPECT_EQ(shown(72, 40), 8);
        EXPECT_EQ(shown(91, 40), 15);
    });
    EXPECT_EQ(seen.on_left, ed_on_edit_click);
    EXPECT_EQ(seen.edit_index, ICON);
}

// Esc: the set screen again, with the changed icon in its place, the readout
// cleared, the current colour's frame taken off the palette, the preview's
// block given back and the set screen's click handler.
TEST_F(EditJourney, EscReturnsToTheSetScreenWhichShowsTheChangedIcon) {
    ASSERT_EQ(visit(keys({'C', RIGHT, DOWN, ESC})), 1);
    checked("esc", [] {
        for (int py = 183; py <= 194; py++)
            for (int px = 58; px <= 105; px++) ASSERT_EQ(shown(px, py), 7) << "readout at " << px << "," << py;
        const int fx = 175 + 8 * (START_COLOUR / 16), fy = 56 + 8 * (START_COLOUR % 16);
        for (int k = 0; k <= 8; k++) {
            ASSERT_EQ(shown(fx + k, fy), 15) << "the palette's frame";
            ASSERT_EQ(shown(fx, fy + k), 15) << "the palette's frame";
        }
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                const bool painted = (y == 0 && x < 2) || (y == 1 && x == 1);
                ASSERT_EQ(shown(24 + x, 32 + y), painted ? START_COLOUR : pattern(x, y)) << x << "," << y;
            }
    });
    EXPECT_EQ(seen.on_left, ed_on_set_click);
    EXPECT_EQ(seen.on_drag, nullptr);
    EXPECT_EQ(seen.preview_held, 0);
}

// A click on an icon of the set screen opens it; a click on the preview goes back.
TEST_F(EditJourney, AClickOnAnIconOpensItAndAClickOnThePreviewGoesBack) {
    ASSERT_EQ(visit(join({keys({ESC}), click(24 + 20 * 4 + 15, 32 + 15), keys({SPACE})})), 0);
    EXPECT_EQ(seen.selection, 4);
    EXPECT_EQ(seen.edit_index, 4);
    EXPECT_EQ(seen.icons[4].pixels[0], START_COLOUR);
    ASSERT_EQ(visit(join({click(80, 40), keys({RIGHT})})), 1);
    EXPECT_EQ(seen.selection, 1);  // the key reached the set screen
}

// The mouse cursor resting on the readout when Esc comes: once the set screen
// hides it, the readout's digits do not come back from under it.
TEST_F(EditJourney, TheCursorKeepsNothingOfTheReadoutAfterEsc) {
    ASSERT_EQ(visit(join({keys({PGDN}), up(60, 183), keys({ESC})})), 1);
    for (int py = 183; py <= 194; py++)
        for (int px = 58; px <= 105; px++) ASSERT_EQ(shown(px, py), 7) << "readout at " << px << "," << py;
}

// ---- Keys -----------------------------------------------------------------------

TEST_F(EditJourney, KeysMoveWrapPlotAndPickUpColours) {
    struct Case {
        const char* what;
        Script steps;
        int16_t x, y;  // where the cursor ends
        uint8_t colour;
        uint8_t plot, dropper;
        std::initializer_list<Cell> painted;  // cells that no longer hold the pattern
    };
    const Case cases[] = {
        {"nothing", {}, 0, 0, START_COLOUR, 0, 0, {}},
        {"Right", keys({RIGHT}), 1, 0, START_COLOUR, 0, 0, {}},
        {"Down, Left wraps to column 15", keys({DOWN, LEFT}), 15, 1, START_COLOUR, 0, 0, {}},
        {"Right in column 15 reaches column 0 of the same row",
         keys({DOWN, LEFT, RIGHT}),
         0,
         1,
         START_COLOUR,
         0,
         0,
         {}},
        {"Up in row 0 reaches row 15", keys({UP}), 0, 15, START_COLOUR, 0, 0, {}},
        {"Home at (0,0) reaches (15,15)", keys({HOME}), 15, 15, START_COLOUR, 0, 0, {}},
        {"PgDn at (15,15) reaches (0,0)", keys({HOME, PGDN}), 0, 0, START_COLOUR, 0, 0, {}},
        {"End at (0,5) reaches (15,6)", keys({DOWN, DOWN, DOWN, DOWN, DOWN, END}), 15, 6, START_COLOUR, 0, 0, {}},
        {"PgUp at (0,0) reaches (1,15)", keys({PGUP}), 1, 15, START_COLOUR, 0, 0, {}},
        {"keys without an action change nothing", keys({TAB, F2, 'x', 0x1E00}), 0, 0, START_COLOUR, 0, 0, {}},
        {"Space plots once", keys({RIGHT, SPACE, DOWN}), 1, 1, START_COLOUR, 0, 0, {{1, 0, START_COLOUR}}},
        {"Space switches continuous plotting off",
         keys({'c', RIGHT, SPACE, RIGHT}),
         2,
         0,
         START_COLOUR,
         0,
         0,
         {{0, 0, START_COLOUR}, {1, 0, START_COLOUR}}},
        {"C, then Right three times, paints four cells; C again stops",
         keys({'C', RIGHT, RIGHT, RIGHT, 'C', RIGHT}),
         4,
         0,
         START_COLOUR,
         0,
         0,
         {{0, 0, START_COLOUR}, {1, 0, START_COLOUR}, {2, 0, START_COLOUR}, {3, 0, START_COLOUR}}},
        {"S on a cell of colour 40 takes 40 at once",
         keys({DOWN, DOWN, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, LEFT, 'S'}),
         8,
         2,
         40,
         0,
         1,
         {}},
        {"the dropper takes every cell the cursor reaches", keys({'s', RIGHT, DOWN}), 1, 1, 17, 0, 1, {}},
        {"S again switches the dropper off", keys({'s', 'S', RIGHT}), 1, 0, 0, 0, 0, {}},
        {"C while the dropper is on plots at once with the colour taken",
         keys({RIGHT, 'S', RIGHT, 'C', DOWN}),
         2,
         1,
         2,
         1,
         0,
         {{2, 1, 2}}},
        {"S while plotting stops it and takes the colour just plotted",
         keys({'C', 'S', RIGHT}),
         1,
         0,
         1,
         0,
         1,
         {{0, 0, START_COLOUR}}},
        {"Enter while plotting: the chosen colour is plotted when the picker closes",
         keys({'C', ENTER, DOWN, DOWN, ENTER}),
         0,
         0,
         START_COLOUR + 2,
         1,
         0,
         {{0, 0, START_COLOUR + 2}}},
        {"Enter while the dropper is on: the chosen colour gives way to the cell's",
         keys({RIGHT, RIGHT, 'S', ENTER, RIGHT, ENTER}),
         2,
         0,
         2,
         0,
         1,
         {}},
        {"Esc in the picker while plotting plots the old colour again",
         keys({'C', ENTER, DOWN, ESC, RIGHT}),
         1,
         0,
         START_COLOUR,
         1,
         0,
         {{0, 0, START_COLOUR}, {1, 0, START_COLOUR}}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        ASSERT_EQ(visit(c.steps), 0) << c.what;
        checked(png_name("keys", i), [&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(seen.edit_x, c.x);
            EXPECT_EQ(seen.edit_y, c.y);
            EXPECT_EQ(seen.colour, c.colour);
            EXPECT_EQ(seen.plot, c.plot);
            EXPECT_EQ(seen.dropper, c.dropper);
            expect_icon(c.painted);
            expect_screen(ICON, c.x, c.y, c.colour);
            expect_readout(c.x, c.y);
        });
    }
}

TEST_F(EditJourney, EscWhilePlottingPlotsTheCellOnceMoreThenEnds) {
    // A click on the palette changes the colour without a key's steps.
    ASSERT_EQ(visit(join({keys({'C', RIGHT}), click(swatch_px(50), swatch_py(50)), keys({ESC})})), 1);
    expect_icon({{0, 0, START_COLOUR}, {1, 0, 50}});
}

TEST_F(EditJourney, TheColourOfOneVisitIsTheColourOfTheNextAndTheCursorStartsAgain) {
    ASSERT_EQ(visit(keys({ENTER, RIGHT, ENTER, HOME, 'S', ESC, RIGHT, ENTER, 'C'})), 0);
    EXPECT_EQ(seen.edit_index, 1);
    EXPECT_EQ(seen.edit_x, 0);
    EXPECT_EQ(seen.edit_y, 0);
    EXPECT_EQ(seen.dropper, 0);
    // The picker gave 216, the dropper at (15, 15) then 255, which icon 1 now holds at (0, 0).
    EXPECT_EQ(seen.colour, 255);
    EXPECT_EQ(seen.icons[1].pixels[0], 255);
    expect_screen(1, 0, 0, 255);
}

// F1: the help box over the screen until a key or a click, then the screen
// as it was, its click handler back in its slot.
TEST_F(EditJourney, F1ShowsTheHelpBoxUntilAKeyOrAClick) {
    // Esc, or a key or click on each of its two pages.
    for (const Script& close : {keys({ESC}), keys({SPACE, SPACE}), join({click(10, 10), ticks(10), click(10, 10)})}) {
        // The pointer rests at (10, 10) at every look.
        ASSERT_EQ(visit(join({keys({RIGHT}), move(10, 10), look("before"), keys({F1}), look("help"), close,
                              look("after"), click(cell_px(3), cell_py(3))})),
                  0);
        EXPECT_EQ(seen.edit_x, 3);  // the screen's own click handler again
        EXPECT_EQ(seen.colour, START_COLOUR);
        EXPECT_EQ(pixel_of(last.look("help"), 76, 48), 15);  // the box's lit corner
        const std::vector<uint8_t>&after = last.look("after").page, &before = last.look("before").page;
        for (size_t i = 0; i < after.size(); i++)
            ASSERT_EQ(after[i], before[i]) << "after the box at " << i % 320 << "," << i / 320;
    }
}

// The window's close button: the quit question, from the screen, the picker
// and the help box alike; "네" ends the program.
TEST_F(EditJourney, TheCloseButtonAsksTheQuitQuestionFromEveryPartOfTheScreen) {
    const Script places[] = {keys({RIGHT}), keys({ENTER, DOWN}), keys({F1})};
    for (const Script& place : places) {
        ed_reset();
        fresh_machine();
        const Outcome o =
            run({"PATTERN"}, {start(), keys({ENTER}), place, close_window(), look("question"), keys({LEFT, ENTER})});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.status, ED_EXIT_OK);
        const Look& q = o.look("question");
        EXPECT_EQ(pixel_of(q, 64, 72), 15);  // the quit dialog's lit corner
        EXPECT_EQ(pixel_of(q, 255, 126), 8);
    }
}

// ---- The picker -----------------------------------------------------------------

TEST_F(EditJourney, PickerStepsWrapOnTheEightBitColour) {
    struct Case {
        uint8_t from;
        Script keys;  // after Enter, the closing key included
        uint8_t colour;
    };
    const Case cases[] = {
        {0, keys({UP, ENTER}), 255},           {15, keys({DOWN, ENTER}), 16},
        {255, keys({RIGHT, ENTER}), 15},       {0, keys({HOME, ENTER}), 239},
        {0, keys({LEFT, ENTER}), 240},         {100, keys({PGUP, ENTER}), 115},
        {0, keys({END, ENTER}), 241},          {255, keys({PGDN, ENTER}), 16},
        {7, keys({SPACE, 'x', F2, ENTER}), 7}, {7, keys({DOWN, RIGHT, PGDN, HOME, ESC}), 7},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        ASSERT_EQ(visit(join({keys({ENTER}), c.keys}), c.from), 0);
        checked(png_name("picker", i), [&] {
            SCOPED_TRACE(testing::Message() << "from " << int(c.from));
            EXPECT_EQ(seen.colour, c.colour);
            expect_screen(ICON, 0, 0, c.colour);
        });
    }
}

// While the picker waits, the palette frame follows each key, and the cursor
// frame is away from the grid.
TEST_F(EditJourney, PickerFramesEachColourAsItGoes) {
    ASSERT_EQ(visit(keys({ENTER, RIGHT, DOWN}), 0), 0);
    EXPECT_EQ(seen.colour, 17);
    expect_screen(ICON, -1, -1, 17);
}

// ---- The mouse --------------------------------------------------------------------

TEST_F(EditJourney, ClicksPlotOnTheGridPickOnThePaletteAndLeaveByThePreview) {
    struct Case {
        const char* what;
        Script steps;
        uint8_t ended;
        int16_t x, y;
        uint8_t colour;
        std::initializer_list<Cell> painted;
    };
    const Case cases[] = {
        {"cell (3,5) at its top-left pixel", click(46, 94), 0, 3, 5, START_COLOUR, {{3, 5, START_COLOUR}}},
        {"cell (3,5) at its bottom-right pixel", click(52, 100), 0, 3, 5, START_COLOUR, {{3, 5, START_COLOUR}}},
        {"the outer grid lines do nothing",
         join({click(25, 100), click(137, 100), click(80, 59), click(80, 171)}),
         0,
         0,
         0,
         START_COLOUR,
         {}},
        {"an inner line counts for the cell right of and below it",
         click(32, 66),
         0,
         1,
         1,
         START_COLOUR,
         {{1, 1, START_COLOUR}}},
        {"the palette's top-left cell", click(176, 57), 0, 0, 0, 0, {}},
        {"the palette's bottom-right cell", click(302, 183), 0, 0, 0, 255, {}},
        {"the palette's edges do nothing",
         join({click(175, 100), click(303, 100), click(250, 56), click(250, 184)}),
         0,
         0,
         0,
         START_COLOUR,
         {}},
        {"a pick, then a plot in the new colour",
         join({click(swatch_px(9), swatch_py(9)), click(cell_px(15), cell_py(15))}),
         0,
         15,
         15,
         9,
         {{15, 15, 9}}},
        {"the preview leaves the screen", click(74, 34), 1, 0, 0, START_COLOUR, {}},
        {"the preview's border does nothing",
         join({click(73, 40), click(90, 40), click(80, 33), click(80, 50)}),
         0,
         0,
         0,
         START_COLOUR,
         {}},
        {"the preview while the picker waits cancels the picker only",
         join({keys({ENTER, DOWN}), click(89, 49), keys({RIGHT})}),
         0,
         1,
         0,
         START_COLOUR,
         {}},
        {"clicks plot and pick while the picker waits",
         join({keys({ENTER}), click(cell_px(4), cell_py(4)), click(swatch_px(33), swatch_py(33)), keys({ENTER})}),
         0,
         4,
         4,
         33,
         {{4, 4, START_COLOUR}}},
        {"a click plots whatever the modes, and leaves them",
         join({keys({'S'}), click(cell_px(2), cell_py(0))}),
         0,
         2,
         0,
         0,
         {{2, 0, 0}}},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        ASSERT_EQ(visit(c.steps), c.ended) << c.what;
        checked(png_name("clicks", i), [&] {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(seen.edit_x, c.x);
            EXPECT_EQ(seen.edit_y, c.y);
            EXPECT_EQ(seen.colour, c.colour);
            expect_icon(c.painted);
            if (!c.ended) expect_screen(ICON, c.x, c.y, c.colour), expect_readout(c.x, c.y);
        });
    }
}

TEST_F(EditJourney, AClickKeepsTheModes) {
    ASSERT_EQ(visit(join({keys({'s'}), click(cell_px(5), cell_py(5))})), 0);
    EXPECT_EQ(seen.dropper, 1);
    ASSERT_EQ(visit(join({keys({'c'}), click(cell_px(5), cell_py(5))})), 0);
    EXPECT_EQ(seen.plot, 1);
}

// The cells of a drag, found from the icon: those that differ from the pattern.
std::vector<std::pair<int, int>> painted_cells() {
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 256; i++)
        if (seen.icons[ICON].pixels[i] != pattern(i % 16, i / 16)) cells.emplace_back(i % 16, i / 16);
    return cells;
}

// Each painted cell touches another (sides or corners).
bool connected(const std::vector<std::pair<int, int>>& cells) {
    std::vector<bool> reached(cells.size(), false);
    std::vector<size_t> todo{0};
    reached[0] = true;
    while (!todo.empty()) {
        const auto [x, y] = cells[todo.back()];
        todo.pop_back();
        for (size_t j = 0; j < cells.size(); j++)
            if (!reached[j] && std::abs(cells[j].first - x) <= 1 && std::abs(cells[j].second - y) <= 1)
                reached[j] = true, todo.push_back(j);
    }
    for (bool r : reached)
        if (!r) return false;
    return true;
}

// A colour that the pattern holds nowhere in the cells a drag crosses.
constexpr uint8_t PAINT = 255;

TEST_F(EditJourney, AFastDragPaintsAConnectedLineOfCells) {
    struct Case {
        const char* what;
        Script steps;
        size_t cells;       // how many cells end up painted
        uint8_t connected;  // and whether they join up
    };
    const int16_t ax = cell_px(0), ay = cell_py(0), bx = cell_px(12), by = cell_py(5), cx = cell_px(3),
                  cy = cell_py(15), fx = cell_px(10), fy = cell_py(2), gy = cell_py(9);
    const Case cases[] = {
        {"a single click plots one cell", click(bx, by), 1, 1},
        {"a press held still plots one cell", join({up(bx, by), press(bx, by), press(bx, by)}), 1, 1},
        {"one far movement: the 13 cells of the line", join({up(ax, ay), press(ax, ay), press(bx, by), up(bx, by)}), 13,
         1},
        {"two far movements: a bent line", join({up(ax, ay), press(ax, ay), press(bx, by), press(cx, cy), up(cx, cy)}),
         13 + 10, 1},
        {"a movement within one cell adds nothing", join({up(ax, ay), press(ax, ay), press(ax + 2, ay + 1)}), 1, 1},
        {"nothing is joined across a release", join({up(ax, ay), press(ax, ay), up(ax, ay), press(bx, by), up(bx, by)}),
         2, 0},
        {"nor across a release elsewhere", join({up(ax, ay), press(ax, ay), up(150, 100), press(bx, by), up(bx, by)}),
         2, 0},
        {"a far movement off the grid paints up to its edge",
         join({up(fx, fy), press(fx, fy), press(150, fy), up(150, fy)}), 6, 1},
        {"and one back onto it from its edge, joining nothing across the stretch off it",
         join({up(fx, fy), press(fx, fy), press(150, fy), press(150, gy), press(bx, gy), up(bx, gy)}), 6 + 4, 0},
        {"a press on an outer grid line too", join({up(25, by), press(25, by), press(bx, by), up(bx, by)}), 13, 1},
        {"and one that passes over the grid from off it to off it",
         join({up(20, fy), press(20, fy), press(150, gy), up(150, gy)}), 16, 1},
        {"nor across the help box",
         join({up(ax, ay), press(ax, ay), up(ax, ay), keys({F1, SPACE}), press(ax, ay), up(ax, ay), press(bx, by),
               up(bx, by)}),
         2, 0},
    };
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case& c = cases[i];
        ASSERT_EQ(visit(c.steps, PAINT), 0) << c.what;
        checked(png_name("drag", i), [&] {
            SCOPED_TRACE(c.what);
            const auto cells = painted_cells();
            ASSERT_EQ(cells.size(), c.cells);
            EXPECT_EQ(connected(cells), c.connected == 1);
            for (const auto& [x, y] : cells) EXPECT_EQ(seen.icons[ICON].pixels[y * 16 + x], PAINT);
            expect_screen(ICON, seen.edit_x, seen.edit_y, PAINT);
        });
    }
}

// A drag that sweeps the palette makes each colour passed over current, the
// last one staying.
TEST_F(EditJourney, ADragOverThePaletteEndsOnTheLastColour) {
    ASSERT_EQ(visit(join({up(swatch_px(0), swatch_py(0)), press(swatch_px(0), swatch_py(0)),
                          press(swatch_px(80), swatch_py(80)), press(swatch_px(90), swatch_py(90)),
                          up(swatch_px(90), swatch_py(90))})),
              0);
    EXPECT_EQ(seen.colour, 90);
    expect_screen(ICON, 0, 0, 90);
}

// ---- The set's file ----------------------------------------------------------------

TEST_F(EditJourney, AnEditReachesTheFileOnlyWithCtrlS) {
    const std::vector<uint8_t> before = read_file("PATTERN.ICO");
    ASSERT_EQ(visit(keys({'C', RIGHT, DOWN, ESC})), 1);
    EXPECT_EQ(read_file("PATTERN.ICO"), before);
    ASSERT_EQ(visit(keys({'C', RIGHT, DOWN, ESC, key::CTRL_S})), 1);
    const std::vector<uint8_t> file = read_file("PATTERN.ICO");
    ASSERT_EQ(file.size(), 22u + 6 * 256);
    for (int i = 0; i < 256; i++) {
        const bool painted = i == 0 || i == 1 || i == 17;
        ASSERT_EQ(file[22 + i], painted ? START_COLOUR : pattern(i % 16, i / 16)) << "pixel " << i;
    }
    EXPECT_TRUE(std::equal(file.begin() + 22 + 256, file.end(), before.begin() + 22 + 256));
}

// ---- Without the program ------------------------------------------------------------

// The screen on its own, as the set screen would call it: fonts, picture, a
// patterned icon 0, the mouse with the set screen's handler. Returns 1 when
// the screen ended, 0 when the steps ran out while it waited.
// With `blocks`, the far heap gives that many blocks and then no more.
uint8_t visit_alone(const Script& steps, int32_t blocks = -1) {
    ed_edit_screen_reset();
    fresh_machine();
    ed_reset();
    fnt_load(1, 1, MARROWBY_SOURCE_DIR "/data/");
    pic_load(MARROWBY_SOURCE_DIR "/data/QUILLMAP.TVX", 0);
    ed_init_store();
    mou_init();
    ed_clear_slots();
    for (int i = 0; i < 256; i++) ed_set.slots[ICON].pixels[i] = uint8_t(i);
    mou_handlers.on_left = ed_on_set_click;
    current_colour = START_COLOUR;
    mou_show();
    for (const Step& s : steps) {
        if (s.kind == Step::key) hl_queue_key(s.value);
        if (s.kind == Step::mouse) hl_queue_mouse_px(s.value, s.x, s.y);
    }
    hl_fail_allocs_after(blocks);
    try {
        ed_edit_icon(ICON);
    } catch (const HeadlessScriptEnded&) {
    }
    take_seen();
    return !seen.editing;
}

TEST(EditScreenAlone, APreviewWithoutMemoryIsStillFramedAndTheScreenRuns) {
    ASSERT_EQ(visit_alone(keys({SPACE}), 0), 0);
    EXPECT_EQ(shown(67, 27), 15);
    expect_screen(ICON, 0, 0, START_COLOUR);
    expect_icon({{0, 0, START_COLOUR}});
    ASSERT_EQ(visit_alone(keys({ESC})), 1);
    EXPECT_EQ(hl_blocks_in_use(), 0);
}

// Esc puts back what lay under the preview window (the cleared panel), with
// the cursor resting on the window kept out of it.
TEST(EditScreenAlone, EscPutsBackWhatLayUnderThePreview) {
    ASSERT_EQ(visit_alone(join({keys({PGDN}), up(70, 30), keys({ESC})})), 1);
    EXPECT_EQ(seen.on_left, ed_on_set_click);
    EXPECT_EQ(hl_blocks_in_use(), 0);
    for (int py = 27; py <= 56; py++)
        for (int px = 67; px <= 96; px++) ASSERT_EQ(shown(px, py), 7) << "under the preview at " << px << "," << py;
}

TEST(EditScreenAlone, AnIndexOutsideTheSlotsDoesNothing) {
    ASSERT_EQ(visit_alone({}), 0);
    const std::vector<uint8_t> before = page_copy();
    ed_edit_icon(-1);
    ed_edit_icon(ED_MAX_ICONS);
    EXPECT_EQ(page_copy(), before);
}

}  // namespace
