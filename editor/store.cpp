// store.cpp: the editor's one icon set and the operations on its file.

#include "store.h"

constinit IconSet ed_set{};

void ed_store_reset() { ed_set = IconSet{}; }

void ed_init_store() { ed_init_set(ed_set); }

void ed_clear_slots() { ed_clear_set_slots(ed_set); }

uint8_t ed_name_from_argument(const char* argument) { return ed_set_name(ed_set, argument); }

uint8_t ed_read_set_file(int16_t* icons_read) { return ed_read_set_from(ed_set, ed_set.file_name, icons_read); }

uint8_t ed_save_set() { return ed_write_set_to(ed_set, ed_set.file_name); }
