// files.h: files for tests: a directory of the test's own, and whole files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A new directory under /tmp, removed with all it holds when the guard ends.
struct TempDir {
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The path of a file in the directory.
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;  // without a separator at the end
};

// Writes the bytes as the whole file; a failure of the test if it cannot be made.
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);

// The whole file; empty if it cannot be read.
std::vector<uint8_t> read_file(const std::string& path);

// The names in a directory but "." and "..", hidden ones (a save's temporary
// file) included.
std::vector<std::string> directory_entries(const std::string& dir);
