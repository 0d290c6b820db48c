// store.cpp: the editor's one icon set and the operations on its file.

#include "store.h"

#include <cstring>

constinit IconSet ed_set{};
constinit FileIdentity ed_set_file{};

void ed_store_reset() {
    ed_set = IconSet{};
    ed_set_file = FileIdentity{};
}

void ed_init_store() { ed_init_set(ed_set); }

void ed_clear_slots() { ed_clear_set_slots(ed_set); }

uint8_t ed_name_from_argument(const char* argument) { return ed_set_name(ed_set, argument); }

uint8_t ed_read_set_file(int16_t* icons_read) {
    return ed_read_set_from(ed_set, ed_set.file_name, icons_read, &ed_set_file);
}

uint8_t ed_save_set(const FileIdentity* expected, FileIdentity* found) {
    FileIdentity written{};
    const uint8_t status = ed_write_set_to(ed_set, ed_set.file_name, expected, &written);
    if (found) *found = written;
    if (status == 0) ed_set_file = written;
    return status;
}

void ed_insert_blank(int16_t index) {
    for (int16_t s = ed_set.count; s > index; s--)
        std::memcpy(ed_set.slots[s].pixels, ed_set.slots[s - 1].pixels, ED_ICON_PIXELS);
    std::memset(ed_set.slots[index].pixels, ED_BLANK_COLOUR, ED_ICON_PIXELS);
    ed_set.count++;
}

void ed_remove_icon(int16_t index) {
    ed_set.count--;
    for (int16_t s = index; s < ed_set.count; s++)
        std::memcpy(ed_set.slots[s].pixels, ed_set.slots[s + 1].pixels, ED_ICON_PIXELS);
    std::memset(ed_set.slots[ed_set.count].pixels, ED_VACATED_COLOUR, ED_ICON_PIXELS);
}
