// Saves, read against BM_SaveBaseline of the same run: the careful save of a
// set of 42 icons (the walk, the lock, the temporary file, the flushes) by
// its rename path and by its in-place path (the file has a second hard link),
// against open + write + fsync + rename of the same bytes into the same
// directory, and against that with the directory flushed as well
// (BM_SaveBaselineDurable), which the careful save also does.

#include "system/system.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t> SET(22 + 42 * 256, 0x5A);  // the largest set file

// A directory of its own beside the build, on the disk the build is on, with
// the set file in it (and a second name for it when `linked`).
struct SaveDir {
    std::string path, file;
    explicit SaveDir(bool linked) {
        char name[] = "save_bench.XXXXXX";
        path = mkdtemp(name) ? name : ".";
        file = path + "/SET.ICO";
        FILE* f = std::fopen(file.c_str(), "wb");
        if (f) std::fwrite(SET.data(), 1, SET.size(), f), std::fclose(f);
        if (linked) link(file.c_str(), (path + "/ALSO.ICO").c_str());
    }
    ~SaveDir() {
        unlink(file.c_str());
        unlink((path + "/ALSO.ICO").c_str());
        rmdir(path.c_str());
    }
};

// open + write + fsync + rename; with `durable`, the directory flushed too,
// as a save must for the rename itself to outlast a crash.
void plain_save(benchmark::State& state, bool durable) {
    SaveDir dir(false);
    const std::string temp = dir.path + "/SET.ICO.new";
    const int dir_fd = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool ok = fd >= 0 && write(fd, SET.data(), SET.size()) == ssize_t(SET.size()) && fsync(fd) == 0;
        if (fd >= 0) close(fd);
        if (!ok || rename(temp.c_str(), dir.file.c_str()) != 0) state.SkipWithError("the plain save failed");
        if (durable) fsync(dir_fd);
    }
    close(dir_fd);
}

void BM_SaveBaseline(benchmark::State& state) { plain_save(state, false); }
BENCHMARK(BM_SaveBaseline)->UseRealTime();

void BM_SaveBaselineDurable(benchmark::State& state) { plain_save(state, true); }
BENCHMARK(BM_SaveBaselineDurable)->UseRealTime();

void save(benchmark::State& state, bool linked) {
    SaveDir dir(linked);
    const FilePart part = {SET.data(), uint32_t(SET.size())};
    for (auto _ : state)
        if (sys_replace_file(dir.file.c_str(), &part, 1) != 0) state.SkipWithError("the save failed");
}

void BM_SaveByRename(benchmark::State& state) { save(state, false); }
BENCHMARK(BM_SaveByRename)->UseRealTime();

void BM_SaveInPlace(benchmark::State& state) { save(state, true); }
BENCHMARK(BM_SaveInPlace)->UseRealTime();

}  // namespace
