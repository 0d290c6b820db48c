// journey.cpp: journeys through ed_main under the headless backend.

#include "editor/journey.h"

#include "editor.h"
#include "headless.h"
#include "input/mouse.h"
#include "machine/host.h"
#include "machine/pc.h"
#include "support/fresh.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>

Script keys(std::initializer_list<uint16_t> words) {
    Script s;
    for (uint16_t w : words) s.push_back({Step::key, w, 0, 0, {}, {}});
    return s;
}

Script text(const char* typed) {
    Script s;
    // The cast through uint8_t keeps a character above 127 from being sign-extended where char is
    // signed: byte 0xE9 is queued as 0x00E9, not 0xFFE9.
    for (const char* c = typed; *c; c++) s.push_back({Step::key, uint8_t(*c), 0, 0, {}, {}});
    return s;
}

Script start() { return keys({key::SPACE, key::SPACE}); }

Script move(int16_t x, int16_t y) { return {{Step::mouse, 0, x, y, {}, {}}}; }

// Three mouse steps at one spot: arrive with the button up (0), press (1), release (0). Without
// the last step the button would stay down for whatever the script does next.
Script click(int16_t x, int16_t y) {
    return {{Step::mouse, 0, x, y, {}, {}}, {Step::mouse, 1, x, y, {}, {}}, {Step::mouse, 0, x, y, {}, {}}};
}

Script ticks(uint16_t count) { return {{Step::ticks, count, 0, 0, {}, {}}}; }

Script close_window() { return {{Step::close, 0, 0, 0, {}, {}}}; }

Script look(const std::string& label) { return {{Step::look, 0, 0, 0, label, {}}}; }

Script act(std::function<void()> action) { return {{Step::act, 0, 0, 0, {}, std::move(action)}}; }

Script join(std::initializer_list<Script> parts) {
    Script s;
    for (const Script& part : parts) s.insert(s.end(), part.begin(), part.end());
    return s;
}

// The second Left and Enter answer "quit without saving?" when the set has
// unsaved changes; without them the program has ended and they stay unread.
Script yes_to_quit() { return keys({key::LEFT, key::ENTER, key::LEFT, key::ENTER}); }

Script quit() { return join({keys({key::ESC}), yes_to_quit()}); }

// Asks without failing the test, unlike look(), so it suits checks that a point in the script was
// never reached.
bool Outcome::took(const std::string& label) const {
    for (const Look& l : looks)
        if (l.label == label) return true;
    return false;
}

// If a label was used twice, the earliest look is returned.
const Look& Outcome::look(const std::string& label) const {
    for (const Look& l : looks)
        if (l.label == label) return l;
    // ADD_FAILURE doesn't stop the test, so the caller goes on to read pixels from whatever is
    // returned here.
    ADD_FAILURE() << "no look labelled " << label;
    // Static because a reference is returned. The page and palette get their full sizes, all zero,
    // so that later pixel reads stay within the vectors.
    static Look none;
    none.page.assign(PC_PAGE_BYTES, 0), none.dac.assign(768, 0);
    return none;
}

namespace {

Look take_look(const std::string& label) {
    Look l;
    l.label = label;
    // The page and the palette are copied, since the program goes on drawing after the look is
    // taken.
    l.page.assign(pc_display_memory, pc_display_memory + PC_PAGE_BYTES);
    l.dac.assign(host_dac(), host_dac() + 768);
    l.selection = ed_set.selection;
    l.count = ed_set.count;
    l.file_name = ed_set.file_name;
    l.cursor_shown = mou_visible;
    l.title = hl_title();
    l.unsaved = hl_title_unsaved();
    return l;
}

void queue(const Step& s, std::vector<Look>& looks) {
    switch (s.kind) {
    case Step::key: hl_queue_key(s.value); break;
    case Step::mouse: hl_queue_mouse_px(s.value, s.x, s.y); break;
    case Step::ticks: hl_queue_ticks(s.value); break;
    case Step::close: hl_queue_close(); break;
    // The label is copied into the closure but looks is held by reference, so the vector must stay
    // alive and in place while the queue is played. The look is taken when the program reaches
    // this step, not when the step is queued.
    case Step::look: hl_queue_call([&looks, label = s.label] { looks.push_back(take_look(label)); }); break;
    case Step::act: hl_queue_call(s.action); break;
    }
}

}  // namespace

Outcome run_journey(const std::vector<std::string>& arguments, std::initializer_list<Script> parts) {
    return run_journey_from(MARROWBY_SOURCE_DIR "/data/marrowby", arguments, parts);
}

Outcome run_journey_from(const std::string& program, const std::vector<std::string>& arguments,
                         std::initializer_list<Script> parts) {
    Outcome o;
    // The whole script is queued before ed_main starts, because control doesn't come back here
    // until the program ends or the script runs out.
    for (const Script& part : parts)
        for (const Step& s : part) queue(s, o.looks);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<const char*> argv;
    // These pointers lead into the strings of words, which must not be changed from here on. The
    // closing null is not counted in the argument count given to ed_main.
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    // If the script runs out while the program is still going, the exception lands here: returned
    // and status keep their initial values, and the looks taken so far are still handed back.
    try {
        o.status = ed_main(int(words.size()), argv.data());
        o.returned = true;
    } catch (const HeadlessScriptEnded&) {
    }
    return o;
}

// count is what the header claims and icons is how many are really written; a negative icons means
// the same number. So (3, 2) makes a file that claims 3 icons but holds 512 bytes of pixels.
std::vector<uint8_t> icon_set_file(uint8_t count, int icons) {
    std::vector<uint8_t> f(ED_HEADER_BYTES, 0);
    std::memcpy(f.data(), ED_MAGIC, sizeof ED_MAGIC);
    f[16] = 1, f[17] = count, f[18] = 16, f[20] = 16;
    const int n = icons < 0 ? count : icons;
    for (int i = 0; i < n; i++)
        for (uint8_t p : file_icon(i)) f.push_back(p);
    return f;
}

// Both corners are included and pixels come in row order: (74, 34) to (89, 49) gives 16 x 16 = 256
// bytes.
std::vector<uint8_t> region(const Look& l, int x1, int y1, int x2, int y2) {
    std::vector<uint8_t> r;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) r.push_back(pixel_of(l, x, y));
    return r;
}

// Samples four points only: colours 15 and 8 at the outer corners, and the same pair swapped 5
// pixels further in.
bool window_at(const Look& l, int x1, int y1, int x2, int y2) {
    return pixel_of(l, x1, y1) == 15 && pixel_of(l, x2, y2) == 8 && pixel_of(l, x1 + 5, y1 + 5) == 8 &&
           pixel_of(l, x2 - 5, y2 - 5) == 15;
}

// Gives the colour only if all four sides have it throughout, otherwise -1. The sides run from 0
// to ED_FRAME_SIZE inclusive, so the frame is ED_FRAME_SIZE + 1 pixels wide.
int frame_colour(const Look& l, int index) {
    const int x1 = ED_CELL_LEFT + ED_CELL_STEP * (index % ED_SET_COLUMNS);
    const int y1 = ED_CELL_TOP + ED_CELL_STEP * (index / ED_SET_COLUMNS);
    const int x2 = x1 + ED_FRAME_SIZE, y2 = y1 + ED_FRAME_SIZE;
    const int colour = pixel_of(l, x1, y1);
    for (int i = 0; i <= ED_FRAME_SIZE; i++)
        if (pixel_of(l, x1 + i, y1) != colour || pixel_of(l, x1 + i, y2) != colour ||
            pixel_of(l, x1, y1 + i) != colour || pixel_of(l, x2, y1 + i) != colour)
            return -1;
    return colour;
}

std::vector<uint8_t> shown_icon(const Look& l, int index) {
    // The extra 1 steps over the frame line that frame_colour() reads.
    const int x = ED_CELL_LEFT + 1 + ED_CELL_STEP * (index % ED_SET_COLUMNS);
    const int y = ED_CELL_TOP + 1 + ED_CELL_STEP * (index / ED_SET_COLUMNS);
    return region(l, x, y, x + 15, y + 15);
}

// Reads the live set rather than a look, so after a run it shows what the program left in memory.
std::vector<uint8_t> slot_pixels(int index) {
    const uint8_t* p = ed_set.slots[index].pixels;
    return std::vector<uint8_t>(p, p + ED_ICON_PIXELS);
}

std::vector<uint8_t> file_icon(int i) {
    std::vector<uint8_t> icon;
    // Values wrap at 256: in icon 1, pixel 250 is 266 - 256 = 10. Icon 16 is therefore identical
    // to icon 0.
    for (int p = 0; p < 256; p++) icon.push_back(uint8_t(i * 16 + p));
    return icon;
}

std::vector<uint8_t> blank_icon(uint8_t colour) { return std::vector<uint8_t>(ED_ICON_PIXELS, colour); }

void EditorJourney::restart() {
    fresh_machine();
    ed_reset();
}

void EditorJourney::SetUp() {
    restart();
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    // Kept before the change of directory so that TearDown() can go back. From then on, relative
    // file names refer to the temporary directory.
    old_cwd = here;
    ASSERT_EQ(chdir(temp.path.c_str()), 0);
}

Outcome EditorJourney::run(const std::vector<std::string>& arguments, std::initializer_list<Script> parts) {
    Outcome o = run_journey(arguments, parts);
    // Looks pile up over all runs of a test, so a failure after a second run still writes those of
    // the first.
    looks_seen.insert(looks_seen.end(), o.looks.begin(), o.looks.end());
    return o;
}

// A failed test leaves its looks as tests/editor-failures/<test>-<look>.png.
void EditorJourney::TearDown() {
    ASSERT_EQ(chdir(old_cwd.c_str()), 0);
    if (!HasFailure()) return;
    const std::string dir = MARROWBY_BINARY_DIR "/tests/editor-failures";
    mkdir(dir.c_str(), 0755);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (const Look& l : looks_seen) {
        std::string label = l.label;
        // A label becomes part of a file name, so "set screen" turns into "set_screen". The cast
        // is needed because isalnum is undefined for negative char values.
        for (char& c : label)
            if (!std::isalnum(uint8_t(c))) c = '_';
        const std::string name = dir + "/" + test + "-" + label + ".png";
        hl_write_page_png(name.c_str(), l.page.data(), l.dac.data(), 2);
        std::printf("look \"%s\" written to %s\n", l.label.c_str(), name.c_str());
    }
}
