// files.cpp: the host's files for the machine: writing a file's new contents
// without ever losing the old ones (a temporary file beside it, flushed, then
// renamed over it), and the program's own path.

#include "machine/pc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Where a symbolic link points, a relative target taken from the link's own
// directory; the link itself when it cannot be read.
std::string link_target(const std::string& link) {
    char buffer[4096];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || n >= ssize_t(sizeof buffer)) return link;
    const std::string target(buffer, size_t(n));
    const size_t slash = link.rfind('/');
    if (target[0] == '/' || slash == std::string::npos) return target;
    return link.substr(0, slash + 1) + target;
}

// The file that a write to `path` replaces: the end of a chain of symbolic
// links, whether or not that file exists yet, else the path itself.
std::string replaced_path(const char* path) {
    std::string file = path;
    struct stat st;
    for (int hops = 0; hops < 40 && lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode); hops++)
        file = link_target(file);
    return file;
}

// The mode of a new file: 0644 less what the umask takes away.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0644 & ~mask;
}

// Gives the temporary file the old file's mode (and owner, where allowed), or
// the mode of a new file when there is none.
bool copy_permissions(int fd, const std::string& target) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0) return fchmod(fd, new_file_mode()) == 0;
    if (fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Only the owner's group or root may give a file away; the mode still holds.
    }
    return fchmod(fd, st.st_mode & 07777) == 0;
}

bool write_all(int fd, const FilePart& part) {
    const uint8_t* p = static_cast<const uint8_t*>(part.data);
    uint32_t left = part.size;
    while (left) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= uint32_t(n);
    }
    return true;
}

// Makes the rename itself last: flushes the directory that holds the file.
void sync_directory(const std::string& target) {
    const size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// An existing file that its owner has made read-only is left alone, as
// creating it anew would be refused.
bool may_replace(const std::string& target) {
    struct stat st;
    return stat(target.c_str(), &st) != 0 || access(target.c_str(), W_OK) == 0;
}

}  // namespace

uint8_t pc_replace_file(const char* path, const FilePart* parts, uint16_t count) {
    if (!path || !*path) return PC_REPLACE_NO_TEMP;
    const std::string target = replaced_path(path);
    if (!may_replace(target)) return PC_REPLACE_NO_TEMP;
    std::string temp = target + ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return PC_REPLACE_NO_TEMP;
    bool ok = copy_permissions(fd, target);
    for (uint16_t i = 0; ok && i < count; i++) ok = write_all(fd, parts[i]);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok) {
        unlink(temp.c_str());
        return PC_REPLACE_NO_WRITE;
    }
    if (rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return PC_REPLACE_NO_RENAME;
    }
    sync_directory(target);
    return 0;
}

uint8_t pc_program_path(char* buffer, uint16_t room) {
    const ssize_t n = readlink("/proc/self/exe", buffer, room);
    if (n <= 0 || n >= room) return 0;
    buffer[n] = 0;
    return 1;
}
