// file_part.h: one piece of a file's new contents, the type that the
// machine's file service and the system helper of programs share.
#pragma once

#include <cstdint>

// One piece of the contents given to pc_replace_file and sys_replace_file.
struct FilePart {
    const void* data;
    uint32_t size;
};
