// files.cpp: whole-file reads and atomic writes for the converter.

#include "convert.h"

#include "system/system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string cv_errno_text() { return std::strerror(errno); }

const char* cv_replace_failure(uint8_t status) {
    if (status == SYS_REPLACE_NO_TEMP) return "cannot create a file beside it";
    if (status == SYS_REPLACE_NO_WRITE) return "cannot write it to the disk";
    return "cannot put the new file in its place";
}

}  // namespace

void cv_usage_error(const std::string& why) { throw CvError("", why, CV_BAD_USAGE); }

Bytes cv_read_file(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) throw CvError(path, "cannot open: " + cv_errno_text());
    Bytes bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) throw CvError(path, "cannot read: " + cv_errno_text());
    return bytes;
}

void cv_write_file(const std::string& path, const Bytes& bytes) {
    FilePart part{bytes.data(), uint32_t(bytes.size())};
    if (uint8_t status = sys_replace_file(path.c_str(), &part, 1)) throw CvError(path, cv_replace_failure(status));
}

std::string cv_extension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool cv_begins(const Bytes& bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

void cv_check_not_input(const std::string& out, const std::vector<std::string>& inputs) {
    struct stat o;
    if (::stat(out.c_str(), &o) != 0) return;
    for (const std::string& in : inputs) {
        struct stat i;
        if (::stat(in.c_str(), &i) == 0 && i.st_dev == o.st_dev && i.st_ino == o.st_ino)
            throw CvError(out, "is also an input; inputs are never overwritten", CV_BAD_USAGE);
    }
}
