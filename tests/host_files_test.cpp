// The host's files: a save at each point where it can fail or meet a file
// that a new file would not stand in for (what becomes of the old file, its
// other names, owner and attributes, and of the copy that a save keeps where
// it cannot put the old contents back), and the readers given files that are
// not regular files.

#include "editor.h"
#include "headless.h"
#include "picture/picture.h"
#include "support/files.h"
#include "support/fresh.h"
#include "system/system.h"
#include "text/font.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uid_t OTHER = 2001;  // a user who is not the saver
constexpr uid_t SAVER = 2002;  // the saver where it is not root

const Bytes OLD(2000, 0x4F);   // the old contents: half a page of a small disk
const Bytes NEW(20000, 0x4E);  // the new ones: five times the file-size limit

// What a part of the scene holds after the save.
enum class Holds : uint8_t { old_bytes, new_bytes, other };

Holds holds(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Holds::other;  // never read a FIFO
    const Bytes b = read_file(path);
    return b == OLD ? Holds::old_bytes : b == NEW ? Holds::new_bytes : Holds::other;
}

// What the save left, gathered in the child that ran it.
struct Seen {
    uint8_t status;
    Holds file;        // SET.ICO, or VICTIM.ICO behind a link
    Holds other_name;  // ALSO.ICO, the second hard link, where there is one
    uint32_t owner;    // of the saved file
    bool attribute;    // user.origin still on the saved file
    bool still_link;   // LINK.ICO is still a symbolic link, where there is one
    bool still_fifo;   // SET.ICO is still a FIFO, where it was one
    int leftovers;     // entries beside the names the scene made
    bool copy_named;   // the save names a copy of the old contents it kept
    Holds copy;        // and what that copy holds
    bool skipped;      // the scene could not be made here (no tmpfs)
};

// ---- The scenes: each is made in the current directory, as root --------------

void become(uid_t user) {
    setgroups(0, nullptr);
    setresgid(user, user, user);
    setresuid(user, user, user);
}

void plain_file() { write_file("SET.ICO", OLD); }

void hard_link() {
    plain_file();
    link("SET.ICO", "ALSO.ICO");
}

void foreign_owner() {
    plain_file();
    chown("SET.ICO", OTHER, OTHER);
    chmod("SET.ICO", 0666);
    chmod(".", 0777);
}

void attribute() {
    plain_file();
    setxattr("SET.ICO", "user.origin", "scan", 4, 0);
}

void read_only() {
    plain_file();
    chmod("SET.ICO", 0444);
}

// The disk: a tmpfs of 64 KB over the current directory, filled to the last
// byte once the old file is on it.
void full_disk_of(void (*scene)()) {
    scene();
    std::FILE* f = std::fopen("FILLER", "wb");
    const Bytes block(4096, 0);
    while (f && std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
    }
    if (f) std::fclose(f);
}
void full_disk() { full_disk_of(plain_file); }
void full_disk_hard_link() { full_disk_of(hard_link); }

void read_only_directory() {
    plain_file();
    chown("SET.ICO", SAVER, SAVER);
    chown(".", SAVER, SAVER);
    chmod(".", 0555);
}

// A world-writable sticky directory of root's, VICTIM.ICO root's own file, and
// LINK.ICO pointing at it, made by `maker`.
void sticky_link_by(uid_t maker) {
    chmod(".", 01777);
    write_file("VICTIM.ICO", OLD);
    symlink("VICTIM.ICO", "LINK.ICO");
    lchown("LINK.ICO", maker, maker);
}
void planted_link() { sticky_link_by(OTHER); }
void own_link() { sticky_link_by(0); }

// The sticky directory is OTHER's; the link too; the file behind it the saver's.
void link_by_directory_owner() {
    sticky_link_by(OTHER);
    chown(".", OTHER, OTHER);
    chown("VICTIM.ICO", SAVER, SAVER);
}

// A FIFO where the file was: a rename would put a regular file in its place.
void fifo() { mkfifo("SET.ICO", 0666); }
bool still_fifo() {
    struct stat st;
    return lstat("SET.ICO", &st) == 0 && S_ISFIFO(st.st_mode);
}

// A sticky, world-writable directory ST of root's, and in it D, a link to the
// directory of VICTIM.ICO that OTHER made: a save through ST/D must not follow it.
void planted_directory_link() {
    write_file("VICTIM.ICO", OLD);
    mkdir("ST", 0755);
    chmod("ST", 01777);
    const pid_t child = fork();
    if (child == 0) {
        become(OTHER);
        _exit(symlink("..", "ST/D") == 0 ? 0 : 1);
    }
    waitpid(child, nullptr, 0);
}

void plain_link() {
    write_file("VICTIM.ICO", OLD);
    symlink("VICTIM.ICO", "LINK.ICO");
    lchown("LINK.ICO", OTHER, OTHER);
}

// ---- Running a scene ----------------------------------------------------------

struct Scene {
    const char* what;
    void (*make)();
    bool tmpfs;         // on a small disk of its own
    uid_t saver;        // 0: root
    rlim_t size_limit;  // 0: none
    const char* path;   // what is saved
    bool no_put_back;   // putting the old contents back fails too
};

int leftovers() {
    static const std::set<std::string> made = {"SET.ICO", "ALSO.ICO", "LINK.ICO", "VICTIM.ICO", "FILLER", "ST"};
    int n = 0;
    if (DIR* d = opendir(".")) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0 && !made.count(e->d_name)) n++;
        closedir(d);
    }
    return n;
}

bool enter_small_disk() {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    mkdir("disk", 0777);
    return mount("tmpfs", "disk", "tmpfs", 0, "size=64k") == 0 && chdir("disk") == 0;
}

// Makes the scene, saves as the scene says, and gathers what is left.
Seen save_in_child(const Scene& s) {
    Seen seen{};
    if (s.tmpfs && !enter_small_disk()) {
        seen.skipped = true;
        return seen;
    }
    s.make();
    if (s.saver) become(s.saver);
    if (s.size_limit) {
        const rlimit limit{s.size_limit, s.size_limit};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const FilePart parts[] = {{NEW.data(), 7000}, {NEW.data() + 7000, uint32_t(NEW.size() - 7000)}};
    hl_fail_restores(s.no_put_back);
    seen.status = sys_replace_file(s.path, parts, 2);
    const std::string copy = sys_replace_kept_copy(s.path);
    seen.copy_named = !copy.empty();
    seen.copy = copy.empty() ? Holds::other : holds(copy);
    const std::string file = access("VICTIM.ICO", F_OK) == 0 ? "VICTIM.ICO" : "SET.ICO";
    seen.file = holds(file);
    seen.other_name = holds("ALSO.ICO");
    struct stat st {};
    stat(file.c_str(), &st);
    seen.owner = st.st_uid;
    char value[8];
    seen.attribute = getxattr(file.c_str(), "user.origin", value, sizeof value) == 4;
    seen.still_link = lstat("LINK.ICO", &st) == 0 && S_ISLNK(st.st_mode);
    seen.still_fifo = still_fifo();
    seen.leftovers = leftovers();
    return seen;
}

// Runs the scene in a child of its own, in a new directory: it may switch
// user, mount a disk or limit file sizes. `alive` is false when the save
// ended the child.
Seen run_scene(const Scene& s, bool* alive) {
    TempDir dir;
    chmod(dir.path.c_str(), 0755);
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_ends[0]);
        const Seen seen = chdir(dir.path.c_str()) == 0 ? save_in_child(s) : Seen{};
        _exit(write(pipe_ends[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    close(pipe_ends[1]);
    Seen seen{};
    const bool told = read(pipe_ends[0], &seen, sizeof seen) == sizeof seen;
    close(pipe_ends[0]);
    int how = 0;
    waitpid(child, &how, 0);
    *alive = told && WIFEXITED(how);
    return seen;
}

constexpr uint8_t SAVED = 0;
constexpr Holds O = Holds::old_bytes, N = Holds::new_bytes, X = Holds::other;

TEST(HostFiles, EachFailurePointOfASaveKeepsTheOldFileAndWhatItWas) {
    if (geteuid() != 0) GTEST_SKIP() << "the scenes give files to other users, which needs root";
    // clang-format off
    struct Case { Scene scene; uint8_t status; Holds file, other_name; uint32_t owner; bool attribute, still_link; Holds copy; };
    const Case cases[] = {
        // what                          make                     tmpfs  saver  limit  path               no put back
        {{"hard link",                    hard_link,               false, 0,     0,     "SET.ICO",         false}, SAVED,                      N, N, 0,     false, false, X},
        {{"foreign owner",                foreign_owner,           false, SAVER, 0,     "SET.ICO",         false}, SAVED,                      N, X, OTHER, false, false, X},
        {{"extended attribute",           attribute,               false, 0,     0,     "SET.ICO",         false}, SAVED,                      N, X, 0,     true,  false, X},
        {{"read-only file, as root",      read_only,               false, 0,     0,     "SET.ICO",         false}, SYS_REPLACE_READ_ONLY,      O, X, 0,     false, false, X},
        {{"file-size limit",              plain_file,              false, 0,     4096,  "SET.ICO",         false}, SYS_REPLACE_NO_ROOM,        O, X, 0,     false, false, X},
        {{"file-size limit, hard link",   hard_link,               false, 0,     4096,  "SET.ICO",         false}, SYS_REPLACE_NO_ROOM,        O, O, 0,     false, false, X},
        {{"not put back, hard link",      hard_link,               false, 0,     4096,  "SET.ICO",         true},  SYS_REPLACE_NO_ROOM,        X, X, 0,     false, false, O},
        {{"not put back, owner",          foreign_owner,           false, SAVER, 4096,  "SET.ICO",         true},  SYS_REPLACE_NO_ROOM,        X, X, OTHER, false, false, O},
        {{"full disk",                    full_disk,               true,  0,     0,     "SET.ICO",         false}, SYS_REPLACE_NO_ROOM,        O, X, 0,     false, false, X},
        {{"full disk, hard link",         full_disk_hard_link,     true,  0,     0,     "SET.ICO",         false}, SYS_REPLACE_NO_ROOM,        O, O, 0,     false, false, X},
        {{"read-only directory",          read_only_directory,     false, SAVER, 0,     "SET.ICO",         false}, SYS_REPLACE_NO_PERMISSION,  O, X, SAVER, false, false, X},
        {{"link planted in /tmp-like",    planted_link,            false, 0,     0,     "LINK.ICO",        false}, SYS_REPLACE_LINK_REFUSED,   O, X, 0,     false, true,  X},
        {{"own link there",               own_link,                false, 0,     0,     "LINK.ICO",        false}, SAVED,                      N, X, 0,     false, true,  X},
        {{"directory owner's link",       link_by_directory_owner, false, SAVER, 0,     "LINK.ICO",        false}, SAVED,                      N, X, SAVER, false, true,  X},
        {{"other's link, plain dir",      plain_link,              false, 0,     0,     "LINK.ICO",        false}, SAVED,                      N, X, 0,     false, true,  X},
        {{"directory link planted",       planted_directory_link,  false, 0,     0,     "ST/D/VICTIM.ICO", false}, SYS_REPLACE_LINK_REFUSED,   O, X, 0,     false, false, X},
        {{"FIFO in the file's place",     fifo,                    false, 0,     0,     "SET.ICO",         false}, SYS_REPLACE_NOT_A_FILE,     X, X, 0,     false, false, X},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene.what);
        bool alive = false;
        const Seen seen = run_scene(c.scene, &alive);
        ASSERT_TRUE(alive) << "the save ended the program";
        if (seen.skipped) {
            std::printf("skipped \"%s\": no tmpfs can be mounted here\n", c.scene.what);
            continue;
        }
        EXPECT_EQ(seen.status, c.status);
        EXPECT_EQ(seen.file, c.file);
        EXPECT_EQ(seen.other_name, c.other_name);
        EXPECT_EQ(seen.owner, c.owner);
        EXPECT_EQ(seen.attribute, c.attribute);
        EXPECT_EQ(seen.still_link, c.still_link);
        EXPECT_EQ(seen.still_fifo, c.scene.make == fifo);
        EXPECT_EQ(seen.copy_named, c.copy != X);
        EXPECT_EQ(seen.copy, c.copy);
        EXPECT_EQ(seen.leftovers, c.copy != X ? 1 : 0) << "a file left beside it, or none where it is named";
    }
}

// ---- Names, locks and files changed behind the saver's back ----------------------

TEST(HostFiles, EveryNameAndPathTheEditorTakesCanBeSavedAndReadBack) {
    TempDir dir;
    std::string chain = dir.path;  // directories of 200-byte names, to reach paths of 4089 to 4095 bytes
    while (chain.size() < 3840) {
        chain += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(chain.c_str(), 0755), 0);
    }
    struct Case {
        std::string path;
        uint8_t status;
    };
    std::vector<Case> cases;
    for (size_t n = 249; n <= 256; n++)
        cases.push_back({dir.path + "/" + std::string(n, 'n'), n > 255 ? SYS_REPLACE_NAME_TOO_LONG : SAVED});
    for (size_t n = 4089; n <= 4095; n++)
        cases.push_back({chain + "/" + std::string(n - chain.size() - 1, 'p'), SAVED});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.path.size()) + " bytes");
        fresh_machine();
        ed_init_store();
        ASSERT_LT(c.path.size(), sizeof ed_set.file_name);
        std::strcpy(ed_set.file_name, c.path.c_str());
        ed_set.count = 2;
        ASSERT_EQ(ed_save_set(), c.status);
        if (c.status == SAVED) {
            ed_set.count = 0;
            EXPECT_EQ(ed_read_set_file(), 1);
            EXPECT_EQ(ed_set.count, 2);
            unlink(c.path.c_str());
        }
    }
    EXPECT_TRUE(directory_entries(dir.path).size() == 1 && directory_entries(chain).empty()) << "a file left beside";
}

TEST(HostFiles, ASaveWaitsForAnotherSavesLockAndThenSaysTheFileIsInUse) {
    TempDir dir;
    const std::string file = dir.path + "/SET.ICO";
    write_file(file, OLD);
    const int holder = open(file.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);  // another program's save, in the middle of its work
    const FilePart part = {NEW.data(), uint32_t(NEW.size())};
    FileIdentity found{};
    EXPECT_EQ(sys_replace_file(file.c_str(), &part, 1, nullptr, &found), SYS_REPLACE_IN_USE);
    EXPECT_EQ(found.exists, 1);  // the old file is there, and kept
    EXPECT_EQ(read_file(file), OLD);

    std::thread done([holder] {  // the other save ends a moment later
        usleep(200000);
        close(holder);
    });
    EXPECT_EQ(sys_replace_file(file.c_str(), &part, 1), SAVED);
    done.join();
    EXPECT_EQ(read_file(file), NEW);
    EXPECT_EQ(directory_entries(dir.path).size(), 1u);
}

TEST(HostFiles, ASaveOverAFileOtherThanTheOneExpectedWritesNothing) {
    TempDir dir;
    const std::string file = dir.path + "/SET.ICO";
    const FilePart part = {NEW.data(), uint32_t(NEW.size())};
    const FileIdentity none{};
    FileIdentity seen{};
    ASSERT_EQ(sys_replace_file(file.c_str(), &part, 1, &none, &seen), SAVED);  // new, as expected
    EXPECT_EQ(seen.exists, 1);
    EXPECT_EQ(seen.size, NEW.size());
    struct Case {
        const char* what;
        void (*behind)(const std::string& file);
    };
    const Case cases[] = {
        {"written in place, another size", [](const std::string& f) { write_file(f, OLD); }},
        {"renamed over by another file",
         [](const std::string& f) {
             write_file(f + ".new", NEW);
             rename((f + ".new").c_str(), f.c_str());
         }},
        {"removed", [](const std::string& f) { unlink(f.c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(sys_replace_file(file.c_str(), &part, 1, nullptr, &seen), SAVED);
        const FileIdentity mine = seen;
        c.behind(file);
        const bool existed = access(file.c_str(), F_OK) == 0;
        const Bytes theirs = existed ? read_file(file) : Bytes();
        FileIdentity found{};
        EXPECT_EQ(sys_replace_file(file.c_str(), &part, 1, &mine, &found), SYS_REPLACE_CHANGED);
        EXPECT_EQ(found.exists, existed ? 1 : 0);
        EXPECT_EQ(existed ? read_file(file) : Bytes(), theirs);
        EXPECT_EQ(sys_replace_file(file.c_str(), &part, 1, &found, &seen), SAVED);  // over the file as found
    }
    EXPECT_EQ(directory_entries(dir.path).size(), 1u);
}

// ---- Readers given what is not a regular file -----------------------------------

// Each reader, given a path; true when it refused the file as one it cannot open.
struct Reader {
    const char* what;
    bool (*refuses)(const char* path);
};

bool set_refused(const char* path) {
    std::strcpy(ed_set.file_name, path);
    return ed_read_set_file() == 0;
}
bool picture_refused(const char* path) { return pic_load(path, 0) == PIC_NO_FILE; }
bool packed_screen_refused(const char* path) { return pic_load_packed_screen(path) == PIC_NO_FILE; }
bool hangul_refused(const char* path) { return fnt_load_hangul(path) == 1; }
bool english_refused(const char* path) { return fnt_load_english(path) == 1; }

void fail_on_alarm(int) {
    static const char said[] = "a reader waited on a file that is not a regular file\n";
    (void)!write(2, said, sizeof said - 1);
    _exit(3);
}

TEST(HostFiles, ReadersRefuseFifosDevicesAndDirectoriesWithoutWaiting) {
    TempDir dir;
    char old_cwd[4096];
    ASSERT_NE(getcwd(old_cwd, sizeof old_cwd), nullptr);
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    ASSERT_EQ(mkfifo("F.ICO", 0644), 0);
    ASSERT_EQ(mkdir("D.ICO", 0755), 0);
    // clang-format off
    const char* const odd[] = {"F.ICO", "D.ICO", "/dev/zero", "/dev/null"};
    const Reader readers[] = {
        {"icon set", set_refused}, {"picture", picture_refused}, {"packed screen", packed_screen_refused},
        {"Hangul font", hangul_refused}, {"English font", english_refused},
    };
    // clang-format on
    signal(SIGALRM, fail_on_alarm);
    for (const Reader& r : readers) {
        for (const char* path : odd) {
            SCOPED_TRACE(std::string(r.what) + " " + path);
            fresh_machine();
            alarm(5);
            EXPECT_TRUE(r.refuses(path));
            alarm(0);
        }
    }
    signal(SIGALRM, SIG_DFL);
    ASSERT_EQ(chdir(old_cwd), 0);
}

}  // namespace
