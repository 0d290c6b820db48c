// data_files.cpp: the program's data files and what is said when one cannot be read.

#include "editor.h"

#include "tovrenk.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char PICTURE_NAME[] = "QUILLMAP.TVX";      // the background picture
constexpr uint16_t HANGUL_SET = 1, ENGLISH_SET = 1;  // HAN_G16.FNT and ENG_G16.FNT

void say_unread(const std::string& path, const char* reason) {
    std::fprintf(stderr, "marrowby: cannot read %s: %s\n", path.c_str(), reason);
}

// The file that a status of fnt_load names (1 Hangul, 2 English, 3 special).
const char* font_named_by(uint8_t status) {
    if (status == 1) return fnt_hangul_file_names[HANGUL_SET - 1];
    if (status == 2) return fnt_english_file_names[ENGLISH_SET - 1];
    return fnt_special_file_name;
}

// What a status of pic_load other than PIC_NO_FILE means.
const char* picture_fault(uint8_t status) {
    switch (status) {
    case PIC_NOT_PICTURE: return "it is not a picture file";
    case PIC_NO_NUMBER: return "it holds no picture 0";
    case PIC_BAD_RECORD: return "it is cut short";
    case PIC_NO_MEMORY: return "there is no memory for its picture";
    default: return "its picture is cut short";
    }
}

}  // namespace

void ed_load_fonts(const char* directory) {
    const uint8_t status = fnt_load(HANGUL_SET, ENGLISH_SET, directory);
    if (status == 0) return;
    const std::string path = std::string(directory) + font_named_by(status);
    say_unread(path, sys_open_fault(path.c_str()));
}

void ed_load_picture(const char* directory) {
    const std::string path = std::string(directory) + PICTURE_NAME;
    const uint8_t status = pic_load(path.c_str(), 0);
    if (status == PIC_NO_FILE) say_unread(path, sys_open_fault(path.c_str()));
    else if (status != 0) say_unread(path, picture_fault(status));
}
