// Saves racing: three writers save their own versions of one file while a
// reader reads it, over the rename path and over the in-place path (a file
// with a second hard link), round after round. The final file is always one
// writer's version whole, and nothing is left beside it.

#include "support/files.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int WRITERS = 3, SAVES_EACH = 4, ROUNDS = 100;

// Version v: a size of its own (16 KB steps, so that a save without the lock
// loses the race often), every byte v.
Bytes version(int v) { return Bytes(size_t(16000 * (1 + v)), uint8_t(v)); }

int version_of(const Bytes& b) {
    for (int v = 0; v <= WRITERS; v++)
        if (b == version(v)) return v;
    return -1;
}

// Exits with the saves that failed, those that waited out another's lock
// ("in use", the bounded wait a busy machine can run out) in the high nibble.
void write_versions(const std::string& file, int v) {
    const Bytes mine = version(v);
    const FilePart part = {mine.data(), uint32_t(mine.size())};
    int failed = 0, in_use = 0;
    for (int i = 0; i < SAVES_EACH; i++) {
        const uint8_t status = sys_replace_file(file.c_str(), &part, 1);
        in_use += status == SYS_REPLACE_IN_USE;
        failed += status != 0 && status != SYS_REPLACE_IN_USE;
    }
    _exit(in_use << 4 | failed);
}

// Reads until told to stop; exits with the number of reads that matched no version.
void read_until(const std::string& file, int stop) {
    int torn = 0;
    char c;
    fcntl(stop, F_SETFL, O_NONBLOCK);
    do torn += version_of(read_file(file)) < 0;
    while (read(stop, &c, 1) != 0);  // -1 while the writers work, 0 once they are done
    _exit(torn > 255 ? 255 : torn);
}

struct Round {
    int failed_saves = 0, in_use_saves = 0, torn_reads = 0, final_version = -1;
    size_t entries = 0;
};

Round race(const TempDir& dir, bool in_place) {
    const std::string file = dir.file("SET.ICO");
    write_file(file, version(0));
    if (in_place) link(file.c_str(), dir.file("ALSO.ICO").c_str());
    int stop[2];
    EXPECT_EQ(pipe(stop), 0);
    const pid_t reader = fork();
    if (reader == 0) {
        close(stop[1]);
        read_until(file, stop[0]);
    }
    close(stop[0]);
    std::vector<pid_t> writers;
    for (int w = 1; w <= WRITERS; w++) {
        const pid_t p = fork();
        if (p == 0) write_versions(file, w);
        writers.push_back(p);
    }
    Round r;
    for (pid_t p : writers) {
        int how = 0;
        waitpid(p, &how, 0);
        r.failed_saves += WIFEXITED(how) ? WEXITSTATUS(how) & 15 : SAVES_EACH;
        r.in_use_saves += WIFEXITED(how) ? WEXITSTATUS(how) >> 4 : 0;
    }
    close(stop[1]);
    int how = 0;
    waitpid(reader, &how, 0);
    r.torn_reads = WIFEXITED(how) ? WEXITSTATUS(how) : 255;
    r.final_version = version_of(read_file(file));
    r.entries = directory_entries(dir.path).size();
    unlink(dir.file("ALSO.ICO").c_str());
    return r;
}

TEST(SaveRace, ThreeWritersAndAReaderNeverLeaveATornOrForeignFile) {
    for (const bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "in place" : "by rename");
        TempDir dir;
        int corrupt = 0, torn = 0, failed = 0, in_use = 0, left = 0;
        for (int round = 0; round < ROUNDS; round++) {
            const Round r = race(dir, in_place);
            corrupt += r.final_version < 1;
            torn += r.torn_reads;
            failed += r.failed_saves;
            in_use += r.in_use_saves;
            left += r.entries != (in_place ? 2u : 1u);
        }
        std::printf(
            "%s: %d rounds, %d saves, %d failed, %d in use, %d torn reads, %d corrupt final files, "
            "%d left beside\n",
            in_place ? "in place" : "by rename", ROUNDS, ROUNDS * WRITERS * SAVES_EACH, failed, in_use, torn, corrupt,
            left);
        EXPECT_EQ(corrupt, 0);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(left, 0);
        if (!in_place) {
            EXPECT_EQ(torn, 0);  // a reader of the renamed file sees one version or the other
        }
    }
}

}  // namespace
