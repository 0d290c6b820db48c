// file_part.h: one piece of a file's new contents, and which file a name
// stands for: the types that the machine's file service and the system
// helper of programs share.
#pragma once

#include <cstdint>

// One piece of the contents given to pc_replace_file and sys_replace_file.
struct FilePart {
    const void* data;
    uint32_t size;
};

// Which file a name stands for and which version of it, as stat tells: the
// device and inode, the size and the time of the last change of contents.
// Given to and filled by pc_replace_file; filled by pc_stream_identity.
struct FileIdentity {
    uint8_t exists;  // 0: no file of that name (the rest is then 0)
    uint64_t device, inode, size;
    int64_t seconds;       // modification time, whole seconds
    uint32_t nanoseconds;  // and its nanoseconds
    bool operator==(const FileIdentity&) const = default;
};
