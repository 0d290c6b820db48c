// files.cpp: the host's files for the machine: writing a file's new contents
// without ever losing the old ones (a temporary file beside it, flushed, then
// renamed over it; or, where a new file would lose the old one's links, owner
// or attributes, written into it after a copy of the old contents), reached by
// a walk that follows links only as the kernel would and under a lock that
// keeps two saves apart; opening files for reading only when they are
// regular files; and the program's own path.

#include "machine/host_faults.h"
#include "machine/pc.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int MAX_LINKS = 40;                 // links one walk may meet, as many as the kernel's
constexpr int64_t LOCK_WAIT_NS = 1000000000;  // how long a save waits for another's lock
constexpr long LOCK_POLL_NS = 5000000;        // between two tries of a lock held by another
constexpr char TEMP_PREFIX[] = ".mw";         // the temporary file: this, then TEMP_LETTERS letters
constexpr int TEMP_LETTERS = 8;
constexpr uint8_t TRY_AGAIN = 0xFF;  // the file changed under the save: walk again

// The last save: its path, and the copy of the old contents that it kept
// because it could not put them back ("" when it kept none).
std::string last_save_path;
std::string kept_copy;
bool restores_fail = false;  // host_fail_restores: putting back fails

// A descriptor that is closed when it goes.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    ~Fd() { reset(-1); }
    int get() const { return fd_; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset(int fd) {
        if (fd_ >= 0) close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// The cause of a failure, from the error the host gave.
uint8_t cause_of(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return PC_REPLACE_NO_ROOM;
    case EACCES:
    case EPERM: return PC_REPLACE_NO_PERMISSION;
    case EROFS:
    case ETXTBSY: return PC_REPLACE_READ_ONLY;
    case ENAMETOOLONG: return PC_REPLACE_NAME_TOO_LONG;
    case EISDIR: return PC_REPLACE_DIRECTORY;
    case ELOOP: return PC_REPLACE_LINK_REFUSED;
    case ENOENT:
    case ENOTDIR: return PC_REPLACE_NO_DIRECTORY;
    default: return PC_REPLACE_DISK_FAILED;
    }
}

uint8_t last_cause() { return cause_of(errno); }

int64_t now_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

FileIdentity identity_of(const struct stat& st) {
    return {1,
            uint64_t(st.st_dev),
            uint64_t(st.st_ino),
            uint64_t(st.st_size),
            int64_t(st.st_mtim.tv_sec),
            uint32_t(st.st_mtim.tv_nsec)};
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// ---- The walk ------------------------------------------------------------------

// Where a save writes: the directory that holds the file, open, the file's
// name in it, and what the walk found there (`exists` false for a new file).
struct Place {
    Fd dir;
    std::string name;
    struct stat st {};
    bool exists = false;
};

// The components of `path` on top of those still to walk, the first one last.
void push_components(std::vector<std::string>& todo, const std::string& path) {
    if (!path.empty() && path.back() == '/') todo.push_back(".");  // a directory is meant
    size_t end = path.size();
    while (end > 0) {
        const size_t slash = path.rfind('/', end - 1);
        const size_t begin = slash == std::string::npos ? 0 : slash + 1;
        if (end > begin) todo.push_back(path.substr(begin, end - begin));
        if (slash == std::string::npos) break;
        end = slash;
    }
}

// Opens a directory to walk from, without reading it (where the host can).
int open_directory(int at, const char* name) {
    int fd = -1;
#ifdef O_PATH
    fd = openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 || errno != EINVAL) return fd;
#endif
    fd = openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd;
}

// A link in a sticky, world-writable directory (such as /tmp) is followed
// only when the saver or the directory's owner made it, as the kernel does
// with protected symbolic links at every step of a path: a link planted there
// by someone else must not choose which file a save overwrites.
bool may_follow(int dir, const struct stat& link) {
    struct stat d;
    if (fstat(dir, &d) != 0) return false;
    const bool shared = (d.st_mode & S_ISVTX) && (d.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == d.st_uid;
}

// Where the link `name` in `dir` points; false when it cannot be read or was
// swapped for another between the look at it and the reading.
bool read_link(int dir, const std::string& name, const struct stat& link, std::string& target) {
    char buffer[4096];
    const ssize_t n = readlinkat(dir, name.c_str(), buffer, sizeof buffer);
    struct stat again;
    if (n <= 0 || n >= ssize_t(sizeof buffer) || fstatat(dir, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    target.assign(buffer, size_t(n));
    return same_file(link, again) && again.st_uid == link.st_uid;
}

// Follows the link `name` met in `dir`: its target's components go on top of
// the walk, from the root for an absolute target.
uint8_t follow(Fd& dir, const std::string& name, const struct stat& st, std::vector<std::string>& todo, int& links) {
    std::string target;
    if (++links > MAX_LINKS || !may_follow(dir.get(), st)) return PC_REPLACE_LINK_REFUSED;
    if (!read_link(dir.get(), name, st, target)) return PC_REPLACE_LINK_REFUSED;
    push_components(todo, target);
    if (target[0] == '/') dir.reset(open_directory(AT_FDCWD, "/"));
    return dir.get() < 0 ? last_cause() : 0;
}

// One step of the walk: the component `name`, the last one when `last`.
// Returns 0 to go on, 1 when the place is found, else a cause.
uint8_t step(Place& place, const std::string& name, bool last, std::vector<std::string>& todo, int& links) {
    if (name == ".") return last ? PC_REPLACE_DIRECTORY : 0;
    struct stat st;
    if (fstatat(place.dir.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || !last) return last_cause();
        place.name = name;  // a new file
        return 1;
    }
    if (S_ISLNK(st.st_mode)) return follow(place.dir, name, st, todo, links);
    if (last) {
        place.name = name;
        place.st = st;
        place.exists = true;
        return 1;
    }
    Fd next(open_directory(place.dir.get(), name.c_str()));
    if (next.get() < 0) return last_cause();
    place.dir = std::move(next);
    return 0;
}

// Walks `path` one component at a time from a directory descriptor, as the
// kernel would, to the directory that holds the file and its name there.
uint8_t walk(const char* path, Place& place) {
    std::vector<std::string> todo;
    push_components(todo, path);
    place.dir.reset(open_directory(AT_FDCWD, path[0] == '/' ? "/" : "."));
    if (place.dir.get() < 0) return last_cause();
    int links = 0;
    while (!todo.empty()) {
        const std::string name = std::move(todo.back());
        todo.pop_back();
        const uint8_t status = step(place, name, todo.empty(), todo, links);
        if (status == 1) return 0;
        if (status) return status;
    }
    return PC_REPLACE_DIRECTORY;  // "/", or a path that ends in a directory
}

// ---- The old file and the lock ---------------------------------------------------

// The file that the save replaces, open and locked; none for a new file.
struct Old {
    Fd fd;
    struct stat st {};
    bool exists = false;
};

// Takes the save's lock on the open file, waiting for another program's save
// until `deadline`. A file system without locks is saved without one.
bool lock(int fd, int64_t deadline) {
    for (;;) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return true;
        if (now_ns() >= deadline) return false;
        const timespec pause{0, LOCK_POLL_NS};
        nanosleep(&pause, nullptr);
    }
}

// Opens the old file for writing, never waiting on it; a file that may be
// written but not read is opened for writing only.
int open_old(const Place& p) {
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = openat(p.dir.get(), p.name.c_str(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES) return fd;
    return openat(p.dir.get(), p.name.c_str(), O_WRONLY | flags);
}

// What stands at the place, when it is not a file that a save may replace:
// a directory, another kind of file, or a file its owner made read-only
// (left alone also by root, whom the host would let write it).
uint8_t refusal(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return PC_REPLACE_DIRECTORY;
    if (!S_ISREG(st.st_mode)) return PC_REPLACE_NOT_A_FILE;
    return (st.st_mode & 0222) == 0 ? PC_REPLACE_READ_ONLY : 0;
}

// Opens and locks the old file that the walk found. TRY_AGAIN when the name
// was given to another file in the meantime (a save that renamed its file
// there, or a link put there since the walk).
uint8_t take_old(const Place& p, Old& old, int64_t deadline) {
    if (!p.exists) return 0;
    old.st = p.st;
    if (const uint8_t refused = refusal(p.st)) return refused;
    old.fd.reset(open_old(p));
    if (old.fd.get() < 0) return errno == ENOENT || errno == ELOOP ? TRY_AGAIN : last_cause();
    if (fstat(old.fd.get(), &old.st) != 0) return last_cause();
    if (!same_file(p.st, old.st)) return TRY_AGAIN;
    if (!lock(old.fd.get(), deadline)) return PC_REPLACE_IN_USE;
    struct stat st;
    if (fstatat(p.dir.get(), p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(st, old.st)) return TRY_AGAIN;
    old.exists = fstat(old.fd.get(), &old.st) == 0;
    return old.exists ? 0 : last_cause();
}

// ---- The temporary file ------------------------------------------------------------

// Letters for a temporary name, from the host's random source (or, where it
// has none, from the clock and the process): they need not be secret, as the
// file is made exclusively and never through a link.
void random_letters(char* out, int n) {
    static constexpr char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    uint8_t bytes[TEMP_LETTERS];
    if (getentropy(bytes, sizeof bytes) != 0) {
        uint64_t x = uint64_t(now_ns()) ^ uint64_t(getpid()) << 32;
        for (uint8_t& b : bytes) b = uint8_t((x = x * 6364136223846793005u + 1442695040888963407u) >> 56);
    }
    for (int i = 0; i < n; i++) out[i] = LETTERS[bytes[i] % 52];
}

// Makes the temporary file in the place's directory: a short name of its own
// (the prefix and random letters), so that every name the file may have
// leaves room for it.
uint8_t make_temp(const Place& p, Fd& temp, std::string& temp_name) {
    for (int tries = 0; tries < 100; tries++) {
        char name[sizeof TEMP_PREFIX + TEMP_LETTERS] = {};
        std::snprintf(name, sizeof name, "%s", TEMP_PREFIX);
        random_letters(name + sizeof TEMP_PREFIX - 1, TEMP_LETTERS);
        temp.reset(openat(p.dir.get(), name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (temp.get() >= 0) {
            temp_name = name;
            return 0;
        }
        if (errno != EEXIST) return last_cause();
    }
    return PC_REPLACE_DISK_FAILED;
}

// ---- Writing -------------------------------------------------------------------------

// The mode of a new file: 0644 less what the umask takes away.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0644 & ~mask;
}

bool has_attributes(int fd) {
#ifdef __linux__
    return flistxattr(fd, nullptr, 0) > 0;
#else
    (void)fd;
    return false;  // a host without extended attributes
#endif
}

// Whether a new file put in the old one's place would lose something of it:
// its other names, its owner (which only root may give away) or its
// extended attributes. Then the save writes into the old file itself.
bool must_write_in_place(int temp_fd, const Old& old) {
    if (old.st.st_nlink > 1) return true;
    if (fchown(temp_fd, old.st.st_uid, old.st.st_gid) != 0) return true;
    return has_attributes(old.fd.get());
}

bool write_bytes(int fd, const uint8_t* p, size_t left) {
    while (left) {
        const ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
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
void sync_directory(const Place& p) {
    const int fd = openat(p.dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void note(int fd, FileIdentity* found) {
    struct stat st;
    if (found && fstat(fd, &st) == 0) *found = identity_of(st);
}

// Where the copy `name` beside the file is, for the user to find: in the
// directory as the host names it (/proc/self/fd), else the name alone.
std::string copy_path(const Place& p, const std::string& name) {
    char link[40];
    char dir[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", p.dir.get());
    const ssize_t n = readlink(link, dir, sizeof dir);
    if (n <= 0 || n >= ssize_t(sizeof dir) || dir[0] != '/') return name;
    return std::string(dir, size_t(n)) + (n == 1 ? "" : "/") + name;
}

// The new contents into the old file itself, once a complete copy of the old
// contents (the temporary file) is on the disk beside it; on a failure the
// old contents and their time go back. The copy is removed unless putting it
// back failed too: then it is kept, and its path noted in kept_copy.
uint8_t replace_in_place(const Place& p, const Old& old, Fd& copy, const std::string& copy_name, const FilePart* parts,
                         uint16_t count, FileIdentity* found) {
    const int fd = old.fd.get();
    if (!copy_contents(fd, copy.get())) {
        const uint8_t status = last_cause();
        unlinkat(p.dir.get(), copy_name.c_str(), 0);
        return status;
    }
    if (write_parts(fd, parts, count)) {
        unlinkat(p.dir.get(), copy_name.c_str(), 0);
        note(fd, found);
        return 0;
    }
    const uint8_t status = last_cause();
    if (!restores_fail && copy_contents(copy.get(), fd)) {
        const timespec times[2] = {old.st.st_atim, old.st.st_mtim};
        futimens(fd, times);
        unlinkat(p.dir.get(), copy_name.c_str(), 0);
        return status;
    }
    sync_directory(p);  // the copy's name, too, must last
    kept_copy = copy_path(p, copy_name);
    return status;
}

// Puts the temporary file in the old one's place; where there was none, only
// while the name is still free, so that two new files never overwrite each
// other unseen (TRY_AGAIN when one came first).
uint8_t put_in_place(const Place& p, const std::string& temp_name, bool old_exists) {
    const int dir = p.dir.get();
#ifdef RENAME_NOREPLACE
    if (!old_exists) {
        if (renameat2(dir, temp_name.c_str(), dir, p.name.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno == EEXIST) return TRY_AGAIN;
        if (errno != EINVAL && errno != ENOSYS) return last_cause();
    }
#else
    (void)old_exists;
#endif
    return renameat(dir, temp_name.c_str(), dir, p.name.c_str()) == 0 ? 0 : last_cause();
}

// The new contents into the temporary file, given the old file's mode (or a
// new file's), flushed, then renamed over the old file.
uint8_t replace_by_rename(const Place& p, const Old& old, Fd& temp, const std::string& temp_name, const FilePart* parts,
                          uint16_t count, FileIdentity* found) {
    const mode_t mode = old.exists ? old.st.st_mode & 07777 : new_file_mode();
    struct stat written {};
    bool ok =
        fchmod(temp.get(), mode) == 0 && write_parts(temp.get(), parts, count) && fstat(temp.get(), &written) == 0;
    uint8_t status = ok ? 0 : last_cause();
    if (close(temp.release()) != 0 && !status) status = last_cause();
    if (!status) status = put_in_place(p, temp_name, old.exists);
    if (status) {
        unlinkat(p.dir.get(), temp_name.c_str(), 0);
        return status;
    }
    sync_directory(p);
    if (found) *found = identity_of(written);
    return 0;
}

// One try of a save at its place: the old file locked, checked against
// `expected`, then replaced by one way or the other.
uint8_t save_at(const Place& p, const FilePart* parts, uint16_t count, const FileIdentity* expected,
                FileIdentity* found, int64_t deadline) {
    Old old;
    const uint8_t taken = take_old(p, old, deadline);
    const FileIdentity now = S_ISREG(old.st.st_mode) ? identity_of(old.st) : FileIdentity{};
    if (found) *found = now;
    if (taken) return taken;
    if (expected && !(*expected == now)) return PC_REPLACE_CHANGED;
    Fd temp;
    std::string temp_name;
    if (const uint8_t status = make_temp(p, temp, temp_name)) return status;
    if (old.exists && must_write_in_place(temp.get(), old))
        return replace_in_place(p, old, temp, temp_name, parts, count, found);
    return replace_by_rename(p, old, temp, temp_name, parts, count, found);
}

uint8_t replace(const char* path, const FilePart* parts, uint16_t count, const FileIdentity* expected,
                FileIdentity* found) {
    if (found) *found = FileIdentity{};
    if (!path || !*path) return PC_REPLACE_NO_DIRECTORY;
    const int64_t deadline = now_ns() + LOCK_WAIT_NS;
    for (;;) {
        if (found) *found = FileIdentity{};
        Place place;
        uint8_t status = walk(path, place);
        if (!status) status = save_at(place, parts, count, expected, found, deadline);
        if (status != TRY_AGAIN) return status;
        if (now_ns() >= deadline) return PC_REPLACE_IN_USE;
    }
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

uint8_t pc_replace_file(const char* path, const FilePart* parts, uint16_t count, const FileIdentity* expected,
                        FileIdentity* found) {
    sigset_t old_mask;
    bool was_pending = false;
    hold_size_signal(&old_mask, &was_pending);
    last_save_path = path ? path : "";
    kept_copy.clear();
    const uint8_t status = replace(path, parts, count, expected, found);
    release_size_signal(&old_mask, was_pending);
    return status;
}

const char* pc_replace_kept_copy(const char* path) { return path && last_save_path == path ? kept_copy.c_str() : ""; }

void host_fail_restores(uint8_t fail) { restores_fail = fail != 0; }

namespace {

// The last open for reading that failed: its path, and why (the host's
// errno, NOT_REGULAR, or 0 when the host gave no reason).
constexpr int NOT_REGULAR = -1;
std::string open_fault_path;
int open_fault = 0;

std::FILE* open_failed(const char* path, int fault) {
    open_fault_path = path ? path : "";
    open_fault = fault;
    return nullptr;
}

}  // namespace

std::FILE* pc_open_regular(const char* path) {
    struct stat st;
    if (!path) return open_failed(path, ENOENT);
    if (stat(path, &st) != 0) return open_failed(path, errno);
    if (!S_ISREG(st.st_mode)) return open_failed(path, NOT_REGULAR);
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return open_failed(path, errno);
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f ? f : open_failed(path, 0);
}

const char* pc_open_fault(const char* path) {
    if (!path || open_fault_path != path || open_fault == 0) return "it could not be opened";
    return open_fault == NOT_REGULAR ? "it is not a regular file" : std::strerror(open_fault);
}

long pc_file_length(std::FILE* f) {
    struct stat st;
    return fstat(fileno(f), &st) == 0 ? long(st.st_size) : -1;
}

void pc_stream_identity(std::FILE* f, FileIdentity* identity) {
    struct stat st;
    *identity = f && fstat(fileno(f), &st) == 0 ? identity_of(st) : FileIdentity{};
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
