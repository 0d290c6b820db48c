// files.cpp: fontgen's one way to the host's files.

#include "files.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>

std::vector<uint8_t> src_read_file(const std::string& path) {
    std::vector<uint8_t> out;
    gzFile f = gzopen(path.c_str(), "rb");  // reads plain files as they are
    if (!f) return out;
    uint8_t buf[65536];
    // gzread gives the count of inflated bytes, 0 at the end and -1 on an error, so n must be
    // signed for both to end the loop.
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
    gzclose(f);
    return out;
}

bool src_write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // A failed open leaves the stream in a failed state in which write does nothing, so this one
    // test covers both steps.
    if (!out) std::fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
    return bool(out);
}
