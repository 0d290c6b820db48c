// files.cpp: the sets in the browser's storage, and saves handed back as downloads.
//
// The program writes its sets with the ordinary file calls into WEB_SETS_DIR;
// at each key wait the directory is compared with its last look, and a file
// that is new or changed (another inode, time or size) goes to the page.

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
char start_path[512];

constexpr const char* SAMPLE = "tango.ico";  // the set that opens the first time

// clang-format off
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
    DIR* dir = opendir(WEB_SETS_DIR);
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string path = std::string(WEB_SETS_DIR) + "/" + e->d_name;
        struct stat st;
        if (e->d_name[0] == '.' || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        f(path, Seen{st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size});
    }
    closedir(dir);
}

}  // namespace

const char* web_files_start_set() {
    // The runtime starts with umask 0777, which would make every new file
    // (a set saved under a new name) unreadable; a user's shell gives 022.
    umask(022);
    char name[256] = "";
    web_js_start_name(name, sizeof name);
    std::string path = std::string(WEB_SETS_DIR) + "/" + (name[0] ? name : SAMPLE);
    if (!name[0] && !exists(path)) copy_file(std::string(WEB_HOME) + "samples/" + SAMPLE, path);
    std::snprintf(start_path, sizeof start_path, "%s", path.c_str());
    each_set([](const std::string& p, const Seen& now) { seen[p] = now; });
    if (chdir(WEB_SETS_DIR) != 0) std::perror(WEB_SETS_DIR);
    return start_path;
}

void web_files_check() {
    each_set([](const std::string& p, const Seen& now) {
        auto it = seen.find(p);
        if (it != seen.end() && it->second == now) return;
        seen[p] = now;
        web_js_saved(p.c_str());
    });
}
