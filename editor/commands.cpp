// commands.cpp: the set commands: opening and starting sets, inserting and
// deleting icons, the copy buffers, and saving with its question and message.

#include "editor.h"

#include "tovrenk.h"

#include <cstdio>
#include <cstring>

// Changes the icon set held in ed_set and repaints the icons it touches, so that slots and screen
// stay in step. Opening either reads the named file or asks for a count, and ed_name_not_a_set
// carries the outcome to the save command, which then knows whether to ask first. Inserting and
// deleting shift pixels between neighbouring slots, with ed_set.count marking the end of those in
// use.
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
    ed_history_mark_saved();
    ed_show_title();
    if (read < ed_set.count) ed_show_short_set(read, ed_set.count);
    return 1;
}

// What a save came to.
constexpr uint8_t SAVED = 0, DECLINED = 1, FAILED = 2;

// Saves under file_name; over a file that is not an icon set only after the
// user said yes; a failure is said so.
uint8_t save_here() {
    if (ed_name_not_a_set && !ed_ask_save_over()) return DECLINED;
    const uint8_t status = ed_save_to_file();
    if (status == SYS_REPLACE_CHANGED) return DECLINED;  // the user kept the file another program wrote
    if (status != 0) return FAILED;
    ed_name_not_a_set = 0;
    ed_history_mark_saved();
    return SAVED;
}

// What stands at that name, from one look: its identity (`exists` 0 when
// there is none), and whether it holds an icon set's magic.
bool look_at(const char* name, FileIdentity* identity) {
    *identity = FileIdentity{};
    std::FILE* f = sys_open_regular(name);
    sys_stream_identity(f, identity);
    if (!f) return false;
    char magic[sizeof ED_MAGIC] = {};
    const bool is_set =
        std::fread(magic, 1, sizeof magic, f) == sizeof magic && !std::memcmp(magic, ED_MAGIC, sizeof magic);
    std::fclose(f);
    return is_set;
}

// Asks for a name (found whatever its letters' case) and saves there, asking
// first before it writes over a file: the set's file is then that one; a
// save that did not happen leaves the set's name as it was.
uint8_t save_elsewhere() {
    char previous[ED_FILE_NAME_BYTES];
    std::memcpy(previous, ed_set.file_name, sizeof previous);
    const uint8_t previous_not_a_set = ed_name_not_a_set;
    const FileIdentity previous_file = ed_set_file;
    if (ed_ask_file_name() != ED_ANSWERED) return DECLINED;
    sys_match_case(ed_set.file_name);
    const bool exists = sys_file_exists(ed_set.file_name), other = std::strcmp(previous, ed_set.file_name) != 0;
    FileIdentity there;
    const bool is_set = look_at(ed_set.file_name, &there);
    ed_name_not_a_set = exists && !is_set;
    if (other) ed_set_file = there;  // the file there is the one the user agreed to
    uint8_t result = DECLINED;
    if (!exists || !other || ed_name_not_a_set || ed_ask_write_over_set()) result = save_here();
    if (result == SAVED) return SAVED;
    std::memcpy(ed_set.file_name, previous, sizeof previous);
    ed_name_not_a_set = previous_not_a_set;
    ed_set_file = previous_file;
    return result;
}

}  // namespace

// The title names the file while its messages or the count prompt are up.
uint8_t ed_open_set() {
    sys_match_case(ed_set.file_name);
    ed_show_title();
    if (sys_file_exists(ed_set.file_name)) {
        if (!read_existing()) return 0;
    } else {
        ed_name_not_a_set = 0;
        ed_set_file = FileIdentity{};
        ed_set.count = ed_ask_icon_count();
        ed_history_mark_saved();
    }
    ed_clear_panel();
    return 1;
}

// What a file that is not a set leaves (the old count of blank icons) is no
// change of the user's either: the set starts unmarked whatever is opened.
// Unsaved changes go only when the user says so.
void ed_new_set(int16_t& selection) {
    if (ed_set_unsaved() && !ed_ask_discard_unsaved()) return;
    if (ed_ask_file_name() != ED_ANSWERED) return;
    ed_clear_slots();
    ed_history_mark_saved();
    ed_open_set();
    ed_history_clear();
    selection = 0;
    ed_draw_set();
}

void ed_insert_icon(int16_t index) {
    if (ed_set.count > ED_MAX_ICONS - 1) return;
    ed_history_insert(index);
    ed_insert_blank(index);
    for (int16_t s = index; s < ed_set.count; s++) ed_draw_icon(s);
}

void ed_delete_icon(int16_t& selection) {
    if (ed_set.count < 2) return;
    ed_history_delete(selection);
    ed_remove_icon(selection);
    for (int16_t s = selection; s < ed_set.count; s++) ed_draw_icon(s);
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
    ed_history_open(index);
    ed_set.slots[index] = ed_set.buffers[b];
    ed_history_close();
    ed_draw_icon(index);
}

void ed_save_command() {
    if (save_here() == FAILED && ed_ask_save_elsewhere()) ed_save_as_command();
}

void ed_save_as_command() {
    uint8_t result;
    do result = save_elsewhere();
    while (result == FAILED && ed_ask_save_elsewhere());
}
