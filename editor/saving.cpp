// saving.cpp: saving the set with its questions and the message that says why
// a save failed.

#include "editor.h"

#include "tovrenk.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// clang-format off
const char* const ed_save_causes[SYS_REPLACE_CAUSES] = {
    "",
    "\x97\xa1\xaf\x61\xc7\x61\xb5\x41 \xa7\xa5 \xb8\x61\x9f\xa1\x88\x61 \xb4\xf4\xaf\x73\x93\xa1\x94\x61.",  // 디스크에 빈 자리가 없습니다. (no room on the disk)
    "\x8a\xa5\xd0\x65\xb7\xa1 \xb4\xf4\xaf\x73\x93\xa1\x94\x61.",                     // 권한이 없습니다. (no permission)
    "\xb7\xaa\x8b\xa1 \xb8\xe5\xb6\x77 \xd1\xc1\xb7\xa9\xb7\xb3\x93\xa1\x94\x61.",    // 읽기 전용 화일입니다. (the file is read-only)
    "\xb7\xa1\x9f\x71\xb7\xa1 \x90\xe1\xa2\x81 \x8b\xb3\x93\xa1\x94\x61.",            // 이름이 너무 깁니다. (the name is too long)
    "\x97\xa1\x9d\x42\xc9\xa1\x9f\xa1\x88\x61 \x88\x61\x9d\xa1\xa0\x62\x89\xa1 \xb7\xb6\xaf\x73\x93\xa1\x94\x61.",  // 디렉토리가 가로막고 있습니다. (a directory is in the way)
    "\x9f\xb7\xc7\x61\x9f\x69 \x98\x61\x9c\x61\x88\x61\xbb\xa1 \xb4\x67\xb4\x76\xaf\x73\x93\xa1\x94\x61.",  // 링크를 따라가지 않았습니다. (a link was refused)
    "\x94\x61\x9f\x65 \xcf\x61\x9d\xa1\x8b\x61\x9c\x91\xb7\xa1 \xb3\x61\x89\xa1 \xb7\xb6\xaf\x73\x93\xa1\x94\x61.",  // 다른 프로그램이 쓰고 있습니다. (in use by another program)
    "\x94\x61\x9f\x65 \xcf\x61\x9d\xa1\x8b\x61\x9c\x91\xb7\xa1 \xd1\xc1\xb7\xa9\xb7\x69 \xa4\x61\x8e\xb6\xaf\x73\x93\xa1\x94\x61.",  // 다른 프로그램이 화일을 바꿨습니다. (changed by another program)
    "\x8b\x61\x9c\xe5 \x97\xa1\x9d\x42\xc9\xa1\x9f\xa1\x88\x61 \xb4\xf4\xaf\x73\x93\xa1\x94\x61.",  // 그런 디렉토리가 없습니다. (no such directory)
    "\xa5\xa1\xc9\xb7 \xd1\xc1\xb7\xa9\xb7\xa1 \xb4\x61\x93\xb3\x93\xa1\x94\x61.",    // 보통 화일이 아닙니다. (not an ordinary file)
    "\x97\xa1\xaf\x61\xc7\x61\xb5\x41 \xb3\x61\xbb\xa1 \xa1\xb5\xd0\x96\xaf\x73\x93\xa1\x94\x61.",  // 디스크에 쓰지 못했습니다. (the disk failed)
};
// clang-format on

namespace {

// clang-format off
// 화일을 저장하지 못했습니다. (the file could not be saved)
constexpr char NOT_SAVED[] =
    "\xd1\xc1\xb7\xa9\xb7\x69 \xb8\xe1\xb8\x77\xd0\x61\xbb\xa1 \xa1\xb5\xd0\x96\xaf\x73\x93\xa1\x94\x61.";
// 예전 화일은 그대로 있습니다. (the old file is as it was)
constexpr char OLD_KEPT[] =
    "\xb5\x81\xb8\xe5 \xd1\xc1\xb7\xa9\xb7\x65 \x8b\x61\x94\x81\x9d\xa1 \xb7\xb6\xaf\x73\x93\xa1\x94\x61.";
// 예전 화일을 되돌리지 못했습니다. (the old file could not be put back)
constexpr char NOT_PUT_BACK[] =
    "\xb5\x81\xb8\xe5 \xd1\xc1\xb7\xa9\xb7\x69 \x96\x41\x95\xa9\x9f\xa1\xbb\xa1 \xa1\xb5\xd0\x96\xaf\x73\x93\xa1\x94\x61.";
// 예전 내용은 (copy)에 있습니다. (its contents are in the copy)
constexpr char CONTENTS_IN[] = "\xb5\x81\xb8\xe5 \x90\x81\xb6\x77\xb7\x65 ";
constexpr char CONTENTS_IN_END[] = "\xb5\x41 \xb7\xb6\xaf\x73\x93\xa1\x94\x61.";
// 다른 프로그램이 화일을 / 바꿨습니다. 덮어쓸까요? (another program changed the file; write over it?)
constexpr char WRITE_OVER_CHANGED[] =
    "\x94\x61\x9f\x65 \xcf\x61\x9d\xa1\x8b\x61\x9c\x91\xb7\xa1 \xd1\xc1\xb7\xa9\xb7\x69\n"
    "\xa4\x61\x8e\xb6\xaf\x73\x93\xa1\x94\x61. \x94\xfc\xb4\xe1\xb3\x69\x8c\x61\xb6\x61?\n"
    "Changed by another program;\n"
    "write over it?";
// clang-format on

constexpr uint16_t CAUSE_BYTES = 40;  // an English cause and its full stop

}  // namespace

uint8_t ed_save_to_file() {
    FileIdentity found{};
    uint8_t status = ed_save_set(&ed_set_file, &found);
    if (status == SYS_REPLACE_CHANGED) {
        if (!ed_ask_write_over_changed()) return status;
        status = ed_save_set(&found, &found);  // over the file as it was just found, and no other
    }
    if (status) ed_show_save_failed(status, found.exists, sys_replace_kept_copy(ed_set.file_name));
    return status;
}

void ed_show_save_failed(uint8_t status, uint8_t had_file, const char* kept_copy) {
    if (status >= SYS_REPLACE_CAUSES) status = SYS_REPLACE_DISK_FAILED;
    char english[CAUSE_BYTES];
    std::snprintf(english, sizeof english, "%s.", sys_replace_cause(status));
    english[0] = char(std::toupper(static_cast<unsigned char>(english[0])));
    const char* lines[8] = {NOT_SAVED, ed_save_causes[status],      "The set was not saved:", english,
                            OLD_KEPT,  "The old file is as it was."};
    if (!*kept_copy) {
        ed_show_message(lines, had_file ? 6 : 4);
        return;
    }
    const char* slash = std::strrchr(kept_copy, '/');
    const char* name = slash ? slash + 1 : kept_copy;  // beside the file
    char korean_where[DLG_MAX_LINE_BYTES + 1], english_where[DLG_MAX_LINE_BYTES + 1];
    std::snprintf(korean_where, sizeof korean_where, "%s%s%s", CONTENTS_IN, name, CONTENTS_IN_END);
    std::snprintf(english_where, sizeof english_where, "its contents are in %s.", name);
    lines[4] = NOT_PUT_BACK;
    lines[5] = korean_where;
    lines[6] = "The old file could not be put back;";
    lines[7] = english_where;
    ed_show_message(lines, 8);
}

uint8_t ed_ask_write_over_changed() { return ed_ask_question(WRITE_OVER_CHANGED); }
