// files.cpp: the sets in the browser's storage, and saves handed back as downloads.
//
// The program writes its sets with the ordinary file calls into its sets directory;
// at each key wait the directory is compared with its last look, and a file
// that is new or changed (another inode, time or size) goes to the page,
// which stores that one set. What the page itself writes there (another
// tab's save) is marked as seen.

#include "web_local.h"

#include <emscripten.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

struct Seen {
    ino_t ino;
    time_t mtime;
    long mtime_ns;
    off_t size;
    bool operator==(const Seen&) const = default;
};

std::map<std::string, Seen> seen;  // the sets directory at the last look
std::string sets_dir;              // the program's, set by web_files_mount
char start_path[512];

// clang-format off
// Fills `dir` with the sets of the browser's storage (IndexedDB) and waits until it is done.
EM_ASYNC_JS(void, web_js_mount, (const char* dir), {
    await Module.webMount(UTF8ToString(dir));
});

EM_JS(void, web_js_start_name, (char* name, int room), {
    stringToUTF8(Module.webStartName(), name, room);
});

EM_JS(void, web_js_saved, (const char* path), {
    Module.webSaved(UTF8ToString(path));
});
// clang-format on

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

void copy_file(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return;
    FILE* out = std::fopen(to.c_str(), "wb");
    char buffer[4096];
    size_t n;
    while (out && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
    if (out) std::fclose(out);
    std::fclose(in);
}

// Calls `f(path, seen)` for each regular file of the sets directory.
template <typename F>
void each_set(F f) {
    DIR* dir = opendir(sets_dir.c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string path = sets_dir + "/" + e->d_name;
        struct stat st;
        if (e->d_name[0] == '.' || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        f(path, Seen{st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size});
    }
    closedir(dir);
}

}  // namespace

void web_files_mount(const WebProgram& program) {
    sets_dir = program.sets_dir;
    web_js_mount(program.sets_dir);
}

const char* web_files_start_set(const WebProgram& program) {
    // The runtime starts with umask 0777, which would make every new file
    // (a set saved under a new name) unreadable; a user's shell gives 022.
    umask(022);
    char name[256] = "";
    web_js_start_name(name, sizeof name);
    const std::string sample = program.sample, sample_name = sample.substr(sample.rfind('/') + 1);
    std::string path = sets_dir + "/" + (name[0] ? name : sample_name);
    if (!name[0] && !exists(path)) copy_file(sample, path);
    std::snprintf(start_path, sizeof start_path, "%s", path.c_str());
    each_set([](const std::string& p, const Seen& now) { seen[p] = now; });
    if (chdir(sets_dir.c_str()) != 0) std::perror(sets_dir.c_str());
    return start_path;
}

EMSCRIPTEN_KEEPALIVE void web_files_taken(const char* path) {
    each_set([path](const std::string& p, const Seen& now) {
        if (p == path) seen[p] = now;
    });
}

void web_files_check() {
    each_set([](const std::string& p, const Seen& now) {
        auto it = seen.find(p);
        if (it != seen.end() && it->second == now) return;
        seen[p] = now;
        web_js_saved(p.c_str());
    });
}
