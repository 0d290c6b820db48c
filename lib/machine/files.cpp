// files.cpp: the host's files for the machine: writing a file's new contents
// without ever losing the old ones (a temporary file beside it, flushed, then
// renamed over it; or, where a new file would lose the old one's links, owner
// or attributes, written into it after a copy of the old contents), opening
// files for reading only when they are regular files, and the program's own path.

#include "machine/pc.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

// The directory that holds `path`, with its separator ("." for a bare name).
std::string directory_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}

// Where a symbolic link points, a relative target taken from the link's own
// directory; empty when it cannot be read.
std::string link_target(const std::string& link) {
    char buffer[4096];
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer);
    if (n <= 0 || n >= ssize_t(sizeof buffer)) return "";
    const std::string target(buffer, size_t(n));
    if (target[0] == '/' || link.find('/') == std::string::npos) return target;
    return directory_of(link) + target;
}

// A link in a sticky, world-writable directory (such as /tmp) is followed
// only when the saver or the directory's owner made it, as the kernel's open
// does with protected symbolic links: a link planted by someone else there
// must not choose which file a save overwrites.
bool may_follow(const std::string& link, const struct stat& link_st) {
    struct stat dir;
    if (stat(directory_of(link).c_str(), &dir) != 0) return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return !shared || link_st.st_uid == geteuid() || link_st.st_uid == dir.st_uid;
}

// The file that a write to `path` replaces: the end of its chain of symbolic
// links, whether or not that file exists yet, else the path itself; empty when
// a link may not be followed or the chain does not end.
std::string replaced_path(const char* path) {
    std::string file = path;
    struct stat st;
    for (int hops = 0; lstat(file.c_str(), &st) == 0 && S_ISLNK(st.st_mode); hops++) {
        if (hops == 40 || !may_follow(file, st)) return "";
        file = link_target(file);
        if (file.empty()) return "";
    }
    return file;
}

// The mode of a new file: 0644 less what the umask takes away.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0644 & ~mask;
}

// An existing file that its owner has made read-only is left alone, as
// creating it anew would be refused; root, whom access() never refuses,
// honours the mode too. So is anything but a regular file.
uint8_t refusal(const std::string& target, const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return PC_REPLACE_NO_RENAME;
    if (access(target.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0) return PC_REPLACE_NO_TEMP;
    return 0;
}

// Whether a new file put in the old one's place would lose something of it:
// its other names, its owner (which only root may give away) or its
// extended attributes. Then the save writes into the old file itself.
bool must_write_in_place(int temp_fd, const std::string& target, const struct stat& st) {
    if (st.st_nlink > 1) return true;
    if (fchown(temp_fd, st.st_uid, st.st_gid) != 0) return true;
    return listxattr(target.c_str(), nullptr, 0) > 0;
}

bool write_bytes(int fd, const uint8_t* p, size_t left) {
    while (left) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Writes the parts from the file's first byte on and cuts the file after them.
bool write_parts(int fd, const FilePart* parts, uint16_t count) {
    off_t total = 0;
    if (lseek(fd, 0, SEEK_SET) != 0) return false;
    for (uint16_t i = 0; i < count; i++) {
        if (!write_bytes(fd, static_cast<const uint8_t*>(parts[i].data), parts[i].size)) return false;
        total += parts[i].size;
    }
    return ftruncate(fd, total) == 0 && fsync(fd) == 0;
}

// Copies the whole of `from` over `to` (cut to the same length) and flushes it.
bool copy_contents(int from, int to) {
    uint8_t chunk[16384];
    off_t total = 0;
    if (lseek(from, 0, SEEK_SET) != 0 || lseek(to, 0, SEEK_SET) != 0) return false;
    for (ssize_t n; (n = read(from, chunk, sizeof chunk)) != 0; total += n) {
        if (n < 0 && errno == EINTR) n = 0;
        else if (n < 0 || !write_bytes(to, chunk, size_t(n))) return false;
    }
    return ftruncate(to, total) == 0 && fsync(to) == 0;
}

// Makes the rename itself last: flushes the directory that holds the file.
void sync_directory(const std::string& target) {
    const int fd = open(directory_of(target).c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The new contents into the old file itself, once a complete copy of the old
// contents (the file `copy`) is on the disk beside it; on a failure the old
// contents go back. The copy is removed unless putting it back failed too.
uint8_t replace_in_place(const std::string& target, const struct stat& st, int copy, const std::string& copy_name,
                         const FilePart* parts, uint16_t count) {
    const int fd = open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat now;
    const bool same = fd >= 0 && fstat(fd, &now) == 0 && now.st_dev == st.st_dev && now.st_ino == st.st_ino;
    uint8_t status = PC_REPLACE_NO_WRITE;
    if (same)
        status = !copy_contents(fd, copy)        ? PC_REPLACE_NO_TEMP
                 : write_parts(fd, parts, count) ? 0
                                                 : PC_REPLACE_NO_WRITE;
    const bool keep_copy = same && status == PC_REPLACE_NO_WRITE && !copy_contents(copy, fd);
    if (fd >= 0) close(fd);
    close(copy);
    if (!keep_copy) unlink(copy_name.c_str());
    return status;
}

// The new contents into the temporary file, given the old file's mode (or a
// new file's), flushed, then renamed over the old file.
uint8_t replace_by_rename(const std::string& target, const struct stat* old, int temp, const std::string& temp_name,
                          const FilePart* parts, uint16_t count) {
    bool ok = fchmod(temp, old ? old->st_mode & 07777 : new_file_mode()) == 0 && write_parts(temp, parts, count);
    ok = close(temp) == 0 && ok;
    uint8_t status = ok ? 0 : PC_REPLACE_NO_WRITE;
    if (ok && rename(temp_name.c_str(), target.c_str()) != 0) status = PC_REPLACE_NO_RENAME;
    if (status) unlink(temp_name.c_str());
    else sync_directory(target);
    return status;
}

uint8_t replace(const char* path, const FilePart* parts, uint16_t count) {
    if (!path || !*path) return PC_REPLACE_NO_TEMP;
    const std::string target = replaced_path(path);
    if (target.empty()) return PC_REPLACE_NO_TEMP;
    struct stat st;
    const bool exists = stat(target.c_str(), &st) == 0;
    if (const uint8_t refused = exists ? refusal(target, st) : 0) return refused;
    std::string temp = target + ".XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return PC_REPLACE_NO_TEMP;
    if (exists && must_write_in_place(fd, target, st)) return replace_in_place(target, st, fd, temp, parts, count);
    return replace_by_rename(target, exists ? &st : nullptr, fd, temp, parts, count);
}

// A file-size limit stops a write with SIGXFSZ, whose default is to end the
// program there and then, temporary file and all. Held back during a save,
// the limit only makes the write fail; a signal that the save itself raised
// is taken away before the mask is put back.
void hold_size_signal(sigset_t* old_mask, bool* was_pending) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGXFSZ);
    pthread_sigmask(SIG_BLOCK, &only, old_mask);
    sigset_t pending;
    sigpending(&pending);
    *was_pending = sigismember(&pending, SIGXFSZ) == 1;
}

void release_size_signal(const sigset_t* old_mask, bool was_pending) {
    sigset_t pending;
    sigpending(&pending);
    if (!was_pending && sigismember(&pending, SIGXFSZ) == 1) {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, SIGXFSZ);
        const timespec now{};
        sigtimedwait(&only, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, old_mask, nullptr);
}

}  // namespace

uint8_t pc_replace_file(const char* path, const FilePart* parts, uint16_t count) {
    sigset_t old_mask;
    bool was_pending = false;
    hold_size_signal(&old_mask, &was_pending);
    const uint8_t status = replace(path, parts, count);
    release_size_signal(&old_mask, was_pending);
    return status;
}

namespace {

// Why the last open for reading failed: the host's errno, NOT_REGULAR, or 0.
constexpr int NOT_REGULAR = -1;
int open_fault = 0;

std::FILE* open_failed(int fault) {
    open_fault = fault;
    return nullptr;
}

}  // namespace

std::FILE* pc_open_regular(const char* path) {
    struct stat st;
    if (!path) return open_failed(ENOENT);
    if (stat(path, &st) != 0) return open_failed(errno);
    if (!S_ISREG(st.st_mode)) return open_failed(NOT_REGULAR);
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return open_failed(errno);
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f ? f : open_failed(0);
}

const char* pc_open_fault() {
    if (open_fault == NOT_REGULAR) return "it is not a regular file";
    return open_fault ? std::strerror(open_fault) : "it could not be opened";
}

long pc_file_length(std::FILE* f) {
    struct stat st;
    return fstat(fileno(f), &st) == 0 ? long(st.st_size) : -1;
}

namespace {

char fold(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// Whether two names of the same length differ only in the case of ASCII letters.
bool same_but_case(const char* a, const char* b) {
    for (; *a && *b; a++, b++)
        if (fold(*a) != fold(*b)) return false;
    return *a == *b;
}

bool is_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The first name in byte order in `directory` that is a file and matches
// `name` but for case; empty when none does.
std::string first_match(const std::string& directory, const char* name) {
    DIR* d = opendir(directory.empty() ? "." : directory.c_str());
    if (!d) return "";
    std::string best;
    while (const dirent* e = readdir(d)) {
        if (!same_but_case(e->d_name, name)) continue;
        if ((best.empty() || std::strcmp(e->d_name, best.c_str()) < 0) && is_file(directory + e->d_name))
            best = e->d_name;
    }
    closedir(d);
    return best;
}

}  // namespace

uint8_t pc_find_file(const char* path) { return path && is_file(path); }

uint8_t pc_match_case(char* path) {
    if (!path || !*path || is_file(path)) return 0;
    char* name = std::strrchr(path, '/');
    name = name ? name + 1 : path;
    if (!*name) return 0;
    const std::string found = first_match(std::string(path, size_t(name - path)), name);
    if (found.empty()) return 0;
    std::memcpy(name, found.data(), found.size());
    return 1;
}

uint8_t pc_program_path(char* buffer, uint16_t room) {
    const ssize_t n = readlink("/proc/self/exe", buffer, room);
    if (n <= 0 || n >= room) return 0;
    buffer[n] = 0;
    return 1;
}
