// files.cpp: temporary directories and whole-file reads and writes for tests.

#include "support/files.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>

// Gives tests a scratch directory that lives as long as its guard, and helpers to fill, read and
// list it. A failed open in write_file is a gtest failure, while the two readers just return an
// empty vector.
TempDir::TempDir() {
    char name[] = "/tmp/tovrenk_test.XXXXXX";
    if (!mkdtemp(name)) throw std::runtime_error("cannot make a directory under /tmp");
    // mkdtemp has replaced the X's in the array itself, so name now holds the real path.
    path = name;
}

TempDir::~TempDir() {
    // With an error_code, a failed removal is not thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

std::vector<uint8_t> read_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        // An int keeps the byte 0xFF, read as 255, apart from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
        std::fclose(f);
    }
    return bytes;
}

std::vector<std::string> directory_entries(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}
