// history.cpp: undo and redo over the set, and the window's title.

#include "history.h"

#include "system/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr History START = {0, 0, 0, -1, {}, {}, {}, 0, {}};
constexpr uint16_t RAW_ICON = ED_ICON_PIXELS;  // a step of this many bytes holds the whole icon

SetImage image_of_set() {
    SetImage image{ed_set.count, {}};
    for (int16_t i = 0; i < ED_MAX_ICONS; i++) std::memcpy(image.pixels[i], ed_set.slots[i].pixels, ED_ICON_PIXELS);
    return image;
}

// Whether the set holds what `image` holds: the same count, and the same
// pixels in its icons (`every_slot`: in every slot, as a reload may change
// those beyond the count too). Compared in place: the title asks after every
// key and every motion of a stroke.
bool set_holds(const SetImage& image, bool every_slot) {
    if (image.count != ed_set.count) return false;
    const int16_t slots = every_slot ? ED_MAX_ICONS : std::clamp<int16_t>(image.count, 0, ED_MAX_ICONS);
    for (int16_t i = 0; i < slots; i++)
        if (std::memcmp(image.pixels[i], ed_set.slots[i].pixels, ED_ICON_PIXELS) != 0) return false;
    return true;
}

// A new step after the ones done: the steps taken back are given up, and
// beyond the bound the oldest go, a thousand at a time.
void push(HistoryStep step) {
    History& h = ed_history;
    step.visit = h.visit;
    ed_history_steps.resize(h.done);
    ed_history_steps.push_back(std::move(step));
    h.done++;
    if (ed_history_steps.size() <= ED_HISTORY_STEPS + ED_HISTORY_SLACK) return;
    ed_history_steps.erase(ed_history_steps.begin(), ed_history_steps.begin() + ED_HISTORY_SLACK);
    h.done -= ED_HISTORY_SLACK;
}

// The pixels of the icon that differ from `before`: as (place, old colour)
// pairs while those are fewer than 256 bytes, else the whole old icon.
std::vector<uint8_t> changes(const uint8_t* before, const uint8_t* now) {
    std::vector<uint8_t> pairs;
    for (uint16_t p = 0; p < ED_ICON_PIXELS; p++) {
        if (before[p] == now[p]) continue;
        if (pairs.size() + 2 >= RAW_ICON) return std::vector<uint8_t>(before, before + ED_ICON_PIXELS);
        pairs.push_back(uint8_t(p)), pairs.push_back(before[p]);
    }
    return pairs;
}

void exchange(uint8_t* a, uint8_t* b, size_t bytes) { std::swap_ranges(a, a + bytes, b); }

void exchange_icon(HistoryStep& s) {
    uint8_t* pixels = ed_set.slots[s.slot].pixels;
    if (s.bytes.size() == RAW_ICON) return exchange(pixels, s.bytes.data(), RAW_ICON);
    for (size_t i = 0; i + 1 < s.bytes.size(); i += 2) std::swap(pixels[s.bytes[i]], s.bytes[i + 1]);
}

// A reload's bytes: every slot's pixels, then the count, low byte first.
void exchange_set(HistoryStep& s) {
    for (int16_t i = 0; i < ED_MAX_ICONS; i++)
        exchange(ed_set.slots[i].pixels, s.bytes.data() + size_t(i) * ED_ICON_PIXELS, ED_ICON_PIXELS);
    uint8_t* count = s.bytes.data() + size_t(ED_MAX_ICONS) * ED_ICON_PIXELS;
    const int16_t other = int16_t(count[0] | count[1] << 8);
    count[0] = uint8_t(ed_set.count), count[1] = uint8_t(uint16_t(ed_set.count) >> 8);
    ed_set.count = other;
}

// Ins taken back: the icons move back and the slot it wrote over is as it was.
void take_back_insert(const HistoryStep& s) {
    ed_remove_icon(s.slot);
    std::memcpy(ed_set.slots[ed_set.count].pixels, s.bytes.data(), ED_ICON_PIXELS);
}

// Del taken back: the icons move on and the icon comes back to its place.
void take_back_delete(const HistoryStep& s) {
    ed_insert_blank(s.slot);
    std::memcpy(ed_set.slots[s.slot].pixels, s.bytes.data(), ED_ICON_PIXELS);
}

void select(int16_t index) { ed_set.selection = std::clamp<int16_t>(index, 0, std::max<int16_t>(0, ed_set.count - 1)); }

void apply(HistoryStep& s, bool undo) {
    switch (s.kind) {
    case ED_STEP_ICON: exchange_icon(s); return select(s.slot);
    case ED_STEP_INSERT: undo ? take_back_insert(s) : ed_insert_blank(s.slot); return select(s.slot);
    case ED_STEP_DELETE: undo ? take_back_delete(s) : ed_remove_icon(s.slot); return select(s.slot);
    case ED_STEP_SET: exchange_set(s); return select(undo ? s.selection : 0);
    }
}

bool reachable(uint32_t visit, uint8_t visit_only) { return !visit_only || (visit != 0 && visit == ed_history.visit); }

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

}  // namespace

History ed_history = START;
std::vector<HistoryStep> ed_history_steps;

void ed_history_reset() {
    ed_history = START;
    ed_history_steps = {};
}

void ed_history_clear() {
    ed_history_steps.clear();
    ed_history.done = 0;
    ed_history.open_slot = -1;
}

void ed_history_mark_saved() { ed_history.saved = image_of_set(); }

uint8_t ed_history_unsaved() { return !set_holds(ed_history.saved, false); }

uint8_t ed_set_unsaved() { return ed_set.file_name[0] ? ed_history_unsaved() : 0; }

void ed_history_open(int16_t slot) {
    ed_history_close();
    if (slot < 0 || slot >= ED_MAX_ICONS) return;
    ed_history.open_slot = slot;
    std::memcpy(ed_history.before, ed_set.slots[slot].pixels, ED_ICON_PIXELS);
}

void ed_history_close() {
    History& h = ed_history;
    if (h.open_slot < 0) return;
    const int16_t slot = h.open_slot;
    h.open_slot = -1;
    std::vector<uint8_t> bytes = changes(h.before, ed_set.slots[slot].pixels);
    if (!bytes.empty()) push({ED_STEP_ICON, slot, 0, 0, std::move(bytes)});
}

void ed_history_insert(int16_t index) {
    ed_history_close();
    const uint8_t* pushed_off = ed_set.slots[ed_set.count].pixels;
    push({ED_STEP_INSERT, index, 0, 0, std::vector<uint8_t>(pushed_off, pushed_off + ED_ICON_PIXELS)});
}

void ed_history_delete(int16_t index) {
    ed_history_close();
    const uint8_t* taken = ed_set.slots[index].pixels;
    push({ED_STEP_DELETE, index, 0, 0, std::vector<uint8_t>(taken, taken + ED_ICON_PIXELS)});
}

void ed_history_before_reload() {
    ed_history_close();
    ed_history.reload = image_of_set();
}

void ed_history_after_reload() {
    const SetImage& before = ed_history.reload;
    const bool changed = !set_holds(before, true);
    const int16_t selection = ed_set.selection;
    ed_history_clear();
    if (!changed) return;
    std::vector<uint8_t> bytes(&before.pixels[0][0], &before.pixels[0][0] + sizeof before.pixels);
    bytes.push_back(uint8_t(before.count)), bytes.push_back(uint8_t(uint16_t(before.count) >> 8));
    push({ED_STEP_SET, 0, selection, 0, std::move(bytes)});
}

void ed_history_visit_begin() {
    ed_history_close();
    ed_history.visit = ++ed_history.visits;
}

void ed_history_visit_end() {
    ed_history_close();
    ed_history.visit = 0;
}

uint8_t ed_undo(uint8_t visit_only) {
    History& h = ed_history;
    ed_history_close();
    if (h.done == 0 || !reachable(ed_history_steps[h.done - 1].visit, visit_only)) return 0;
    h.done--;
    apply(ed_history_steps[h.done], true);
    return 1;
}

uint8_t ed_redo(uint8_t visit_only) {
    History& h = ed_history;
    ed_history_close();
    if (h.done == ed_history_steps.size() || !reachable(ed_history_steps[h.done].visit, visit_only)) return 0;
    apply(ed_history_steps[h.done], false);
    h.done++;
    return 1;
}

void ed_show_title() {
    History& h = ed_history;
    const uint8_t unsaved = ed_set_unsaved();
    char title[sizeof h.title];
    if (!ed_set.file_name[0]) std::snprintf(title, sizeof title, "Marrowby");
    else std::snprintf(title, sizeof title, "%s%s - Marrowby", unsaved ? "*" : "", base_name(ed_set.file_name));
    if (unsaved == h.title_unsaved && std::strcmp(title, h.title) == 0) return;
    std::memcpy(h.title, title, sizeof title);
    h.title_unsaved = unsaved;
    sys_set_title(title, unsaved);
}

size_t ed_history_bytes() {
    size_t bytes = ed_history_steps.capacity() * sizeof(HistoryStep);
    for (const HistoryStep& s : ed_history_steps) bytes += s.bytes.capacity();
    return bytes;
}
