// set_file.cpp: the icon set and its file, for any set and any file name.

#include "set_file.h"

#include "system/system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Width and height 16; the pixels stay as they are.
void make_icon_sized(IconSlot& slot) {
    slot.w = ED_ICON_SIZE;
    slot.h = ED_ICON_SIZE;
}

// Reads up to `count` icons into the slots in order; the icons read whole.
// A file cut short fills the slots as far as it goes; the rest keep their pixels.
int16_t read_icons(IconSet& set, std::FILE* f, int16_t count) {
    int16_t read = 0;
    while (read < count && std::fread(set.slots[read].pixels, 1, ED_ICON_PIXELS, f) == ED_ICON_PIXELS) read++;
    return read;
}

}  // namespace

void ed_init_set(IconSet& set) {
    for (IconSlot& b : set.buffers) make_icon_sized(b);
    uint8_t* h = set.header;
    std::memcpy(h, ED_MAGIC, sizeof ED_MAGIC);
    h[16] = 1;
    h[18] = ED_ICON_SIZE, h[19] = 0;
    h[20] = ED_ICON_SIZE, h[21] = 0;
}

void ed_clear_set_slots(IconSet& set) {
    for (IconSlot& s : set.slots) {
        make_icon_sized(s);
        std::memset(s.pixels, ED_BLANK_COLOUR, sizeof s.pixels);
    }
}

bool ed_name_fits(const char* argument) {
    const bool has_dot = std::strchr(argument, '.') != nullptr;
    return std::strlen(argument) + (has_dot ? 0 : 4) < ED_FILE_NAME_BYTES;
}

uint8_t ed_set_name(IconSet& set, const char* argument) {
    if (!argument || !ed_name_fits(argument)) return 1;
    std::strcpy(set.file_name, argument);
    if (!std::strchr(argument, '.')) std::strcat(set.file_name, ".ICO");
    return 0;
}

uint8_t ed_read_set_from(IconSet& set, const char* name, int16_t* icons_read, FileIdentity* identity) {
    std::FILE* f = sys_open_regular(name);
    if (identity) sys_stream_identity(f, identity);
    if (!f) return 0;
    uint8_t head[ED_HEADER_BYTES];
    const size_t got = std::fread(head, 1, sizeof head, f);
    if (got < 18 || std::memcmp(head, ED_MAGIC, sizeof ED_MAGIC) != 0) {
        std::fclose(f);
        return 0;
    }
    set.count = head[17] > ED_MAX_ICONS ? ED_MAX_ICONS : head[17];
    const int16_t read = read_icons(set, f, set.count);
    std::fclose(f);
    if (icons_read) *icons_read = read;
    return 1;
}

uint8_t ed_write_set_to(IconSet& set, const char* name, const FileIdentity* expected, FileIdentity* found) {
    uint8_t header[ED_HEADER_BYTES];
    const int16_t icons = std::clamp<int16_t>(set.count, 0, ED_MAX_ICONS);
    std::memcpy(header, set.header, sizeof header);
    header[17] = uint8_t(icons);
    FilePart parts[1 + ED_MAX_ICONS] = {{header, ED_HEADER_BYTES}};
    for (int16_t i = 0; i < icons; i++) parts[1 + i] = {set.slots[i].pixels, ED_ICON_PIXELS};
    const uint8_t status = sys_replace_file(name, parts, uint16_t(1 + icons), expected, found);
    if (status == 0) set.header[17] = header[17];
    return status;
}
