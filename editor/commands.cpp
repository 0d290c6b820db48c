// commands.cpp: the set commands: opening and starting sets, inserting and
// deleting icons, the copy buffers, and saving with its question and message.

#include "editor.h"

#include "tovrenk.h"

#include <cstring>

constexpr uint8_t NAME_NOT_A_SET_START = 0;
uint8_t ed_name_not_a_set = NAME_NOT_A_SET_START;

void ed_commands_reset() { ed_name_not_a_set = NAME_NOT_A_SET_START; }

namespace {

// Reads the named set; 0 (and a message) when the file is not one.
uint8_t read_existing() {
    int16_t read = 0;
    if (!ed_read_set_file(&read)) {
        ed_name_not_a_set = 1;
        ed_show_not_a_set();
        return 0;
    }
    ed_name_not_a_set = 0;
    if (read < ed_set.count) ed_show_short_set(read, ed_set.count);
    return 1;
}

void set_pixels(IconSlot& slot, uint8_t colour) { std::memset(slot.pixels, colour, sizeof slot.pixels); }

void copy_pixels(IconSlot& to, const IconSlot& from) { std::memcpy(to.pixels, from.pixels, sizeof to.pixels); }

}  // namespace

void ed_open_set() {
    sys_match_case(ed_set.file_name);
    if (sys_file_exists(ed_set.file_name)) {
        if (!read_existing()) return;
    } else {
        ed_name_not_a_set = 0;
        ed_set_file = FileIdentity{};
        ed_set.count = ed_ask_icon_count();
    }
    ed_clear_panel();
}

void ed_new_set(int16_t& selection) {
    if (ed_ask_file_name() != ED_ANSWERED) return;
    ed_clear_slots();
    ed_open_set();
    selection = 0;
    ed_draw_set();
}

void ed_insert_icon(int16_t index) {
    if (ed_set.count > ED_MAX_ICONS - 1) return;
    for (int16_t s = ed_set.count; s > index; s--) {
        copy_pixels(ed_set.slots[s], ed_set.slots[s - 1]);
        ed_draw_icon(s);
    }
    set_pixels(ed_set.slots[index], ED_BLANK_COLOUR);
    ed_draw_icon(index);
    ed_set.count++;
}

void ed_delete_icon(int16_t& selection) {
    if (ed_set.count < 2) return;
    ed_set.count--;
    for (int16_t s = selection; s < ed_set.count; s++) {
        copy_pixels(ed_set.slots[s], ed_set.slots[s + 1]);
        ed_draw_icon(s);
    }
    set_pixels(ed_set.slots[ed_set.count], ED_VACATED_COLOUR);
    ed_erase_icon(ed_set.count);
    if (selection > ed_set.count - 1) selection--;
}

void ed_copy_to_buffer(int16_t index) {
    const int16_t b = ed_ask_buffer();
    if (b == ED_NO_BUFFER) return;
    ed_set.buffers[b] = ed_set.slots[index];
    img_put(int16_t(ED_BUFFER_X + ED_BUFFER_STEP * b), ED_BUFFER_Y, &ed_set.buffers[b]);
}

void ed_copy_from_buffer(int16_t index) {
    const int16_t b = ed_ask_buffer();
    if (b == ED_NO_BUFFER) return;
    ed_set.slots[index] = ed_set.buffers[b];
    ed_draw_icon(index);
}

void ed_save_command() {
    if (ed_name_not_a_set && !ed_ask_save_over()) return;
    if (ed_save_to_file() == 0) ed_name_not_a_set = 0;
}
