// store.cpp: the icon set store and the icon set file.

#include "store.h"

#include "system/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

constinit IconSet ed_set{};
constinit FileIdentity ed_set_file{};

void ed_store_reset() {
    ed_set = IconSet{};
    ed_set_file = FileIdentity{};
}

namespace {

// Width and height 16; the pixels stay as they are.
void make_icon_sized(IconSlot& slot) {
    slot.w = ED_ICON_SIZE;
    slot.h = ED_ICON_SIZE;
}

}  // namespace

void ed_init_store() {
    for (IconSlot& b : ed_set.buffers) make_icon_sized(b);
    uint8_t* h = ed_set.header;
    std::memcpy(h, ED_MAGIC, sizeof ED_MAGIC);
    h[16] = 1;
    h[18] = ED_ICON_SIZE, h[19] = 0;
    h[20] = ED_ICON_SIZE, h[21] = 0;
}

void ed_clear_slots() {
    for (IconSlot& s : ed_set.slots) {
        make_icon_sized(s);
        std::memset(s.pixels, ED_BLANK_COLOUR, sizeof s.pixels);
    }
}

uint8_t ed_name_from_argument(const char* argument) {
    if (!argument) return 1;
    const bool has_dot = std::strchr(argument, '.') != nullptr;
    const size_t length = std::strlen(argument) + (has_dot ? 0 : 4);
    if (length >= ED_FILE_NAME_BYTES) return 1;
    std::strcpy(ed_set.file_name, argument);
    if (!has_dot) std::strcat(ed_set.file_name, ".ICO");
    return 0;
}

uint8_t ed_read_set_file() {
    std::FILE* f = sys_open_regular(ed_set.file_name);
    sys_stream_identity(f, &ed_set_file);
    if (!f) return 0;
    uint8_t head[ED_HEADER_BYTES];
    const size_t got = std::fread(head, 1, sizeof head, f);
    if (got < 18 || std::memcmp(head, ED_MAGIC, sizeof ED_MAGIC) != 0) {
        std::fclose(f);
        return 0;
    }
    ed_set.count = head[17] > ED_MAX_ICONS ? ED_MAX_ICONS : head[17];
    // A file cut short fills the slots as far as it goes; the rest keep their pixels.
    for (int16_t i = 0; i < ed_set.count; i++) {
        if (std::fread(ed_set.slots[i].pixels, 1, ED_ICON_PIXELS, f) < ED_ICON_PIXELS) break;
    }
    std::fclose(f);
    return 1;
}

uint8_t ed_save_set(const FileIdentity* expected, FileIdentity* found) {
    uint8_t header[ED_HEADER_BYTES];
    const int16_t icons = std::clamp<int16_t>(ed_set.count, 0, ED_MAX_ICONS);
    std::memcpy(header, ed_set.header, sizeof header);
    header[17] = uint8_t(icons);
    FilePart parts[1 + ED_MAX_ICONS] = {{header, ED_HEADER_BYTES}};
    for (int16_t i = 0; i < icons; i++) parts[1 + i] = {ed_set.slots[i].pixels, ED_ICON_PIXELS};
    FileIdentity written{};
    const uint8_t status = sys_replace_file(ed_set.file_name, parts, uint16_t(1 + icons), expected, &written);
    if (found) *found = written;
    if (status != 0) return status;
    ed_set.header[17] = header[17];
    ed_set_file = written;
    return 0;
}
