// files.cpp: the converter's one way to the host's files: whole-file reads
// with a size limit, atomic writes, "-" for standard input and output, what
// the file system says of a path, and the scratch directory.

#include "convert.h"

#include "system/system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string cv_errno_text() { return std::strerror(errno); }

// Why a save failed, and whether the old file is still there as it was or,
// where its old contents could not be put back, where their copy is.
std::string cv_replace_failure(uint8_t status, const FileIdentity& old, const char* kept_copy) {
    std::string why = std::string("not written: ") + sys_replace_cause(status);
    if (*kept_copy) return why + "; the old file could not be put back, its contents are in " + kept_copy;
    return old.exists ? why + "; the old file is kept" : why;
}

// Standard input, read once and kept: several readers may ask for it.
Bytes cv_stdin_bytes;
// A flag of its own, because empty input is valid: testing for an empty buffer would read the
// stream again. It is set only after a read that succeeded.
bool cv_stdin_read = false;

// Gives MiB only for exact multiples, so a limit is never rounded: 64 << 20 reads "64 MiB", 5888
// stays "5888 bytes".
std::string cv_size_text(size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

// Reads the stream to its end, or to one byte past `limit`.
bool cv_read_stream(FILE* f, size_t limit, Bytes& bytes) {
    uint8_t chunk[65536];
    size_t n;
    // The test is <=, so a file of exactly `limit` bytes gets one more fread, which finds its end.
    // A longer one stops after the chunk that crosses the limit, and callers recognise it by
    // size() > limit.
    while (bytes.size() <= limit && (n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 both at the end and on an error; only ferror tells them apart.
    return !std::ferror(f);
}

}  // namespace

void cv_usage_error(const std::string& why) { throw CvError("", why, CV_BAD_USAGE); }

Bytes cv_read_file(const std::string& path, size_t limit) {
    Bytes bytes;
    if (path == "-") {
        // Read under the largest limit, not the caller's, because the kept bytes may serve a later
        // reader with a higher limit. The caller's own limit is applied below.
        if (!cv_stdin_read && !cv_read_stream(stdin, CV_MAX_ANY_FILE, cv_stdin_bytes))
            throw CvError("-", "cannot read standard input: " + cv_errno_text());
        cv_stdin_read = true;
        bytes = cv_stdin_bytes;
    } else {
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw CvError(path, "is a directory");
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) throw CvError(path, errno == ENOENT ? "no such file" : "cannot open: " + cv_errno_text());
        bool read = cv_read_stream(f, limit, bytes);
        // Saved before fclose, which may change errno.
        int why = errno;
        std::fclose(f);
        if (!read) throw CvError(path, "cannot read: " + std::string(std::strerror(why)));
    }
    // Covers standard input too. The message gives the limit, not the size, since reading stopped
    // before the full size was known.
    if (bytes.size() > limit)
        throw CvError(path, "is larger than " + cv_size_text(limit) + ", more than such a file can be");
    return bytes;
}

Bytes cv_read_head(const std::string& path, size_t n) {
    Bytes head(n);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return {};
    head.resize(std::fread(head.data(), 1, n, f));
    std::fclose(f);
    return head;
}

void cv_write_file(const std::string& path, const Bytes& bytes) {
    if (path == "-") {
        // stdout is buffered, so a full disk or closed pipe may show only at the flush.
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            throw CvError("-", "cannot write standard output: " + cv_errno_text());
        return;
    }
    FilePart part{bytes.data(), uint32_t(bytes.size())};
    FileIdentity found{};
    if (uint8_t status = sys_replace_file(path.c_str(), &part, 1, nullptr, &found))
        throw CvError(path, cv_replace_failure(status, found, sys_replace_kept_copy(path.c_str())));
}

void cv_write_files(const std::vector<std::pair<std::string, Bytes>>& files) {
    std::vector<std::pair<bool, Bytes>> before;  // whether each written file existed, and what it held
    try {
        for (const auto& [path, bytes] : files) {
            struct stat st;
            bool existed = path != "-" && ::stat(path.c_str(), &st) == 0;
            // Read before the write replaces it. If the old contents cannot be read, this throws
            // while the file is still untouched.
            Bytes old = existed ? cv_read_file(path, CV_MAX_ANY_FILE) : Bytes();
            cv_write_file(path, bytes);
            // Recorded only after the write succeeded, so before[i] belongs to files[i] and the
            // file that failed has no entry. When the third of three fails, entries 0 and 1 are
            // undone.
            before.push_back({existed, std::move(old)});
        }
    } catch (...) {
        for (size_t i = 0; i < before.size(); i++) {
            if (before[i].first) cv_write_file(files[i].first, before[i].second);
            else ::unlink(files[i].first.c_str());
        }
        throw;
    }
}

std::string cv_extension(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "a.b/c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    // The cast matters for bytes of 80h and up: tolower is undefined for negative values other
    // than EOF.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

bool cv_begins(const Bytes& bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

CvPathFacts cv_path_facts(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return {};
    // access alone would let root write a file whose mode has no write bit; the mode test makes
    // such a file count as read-only.
    const bool writable = (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
    return {true,
            S_ISDIR(st.st_mode),
            S_ISREG(st.st_mode),
            writable,
            st.st_size == 0,
            uint64_t(st.st_dev),
            uint64_t(st.st_ino)};
}

bool cv_stdout_is_terminal() { return ::isatty(1); }

void cv_in_scratch(const std::string& name, const std::string& target, const std::function<void()>& work) {
    std::string link;
    if (!target.empty() && target != "-") {
        // Resolved before the chdir below: a relative target would otherwise be looked up from
        // inside the scratch directory.
        char* real = realpath(target.c_str(), nullptr);
        if (!real) throw CvError(target, "cannot open: no such file");
        link = real;
        std::free(real);
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/marrowby-convert.XXXXXX";
    // The old directory is held as a descriptor, so the way back does not depend on its path.
    int back = ::open(".", O_RDONLY | O_DIRECTORY);
    // mkdtemp replaces the XXXXXX inside `dir` itself, so chdir and the later rmdir use the real
    // name.
    if (back < 0 || !::mkdtemp(dir.data()) || ::chdir(dir.c_str()) != 0) {
        if (back >= 0) ::close(back);
        throw CvError(dir, "cannot make a scratch directory");
    }
    bool linked = link.empty() || ::symlink(link.c_str(), name.c_str()) == 0;
    std::exception_ptr failure;
    try {
        // Thrown inside the try, not where symlink failed, so that the cleanup below still runs.
        if (!linked) throw CvError(target, "cannot link it into the scratch directory");
        if (target == "-") cv_write_file(name, cv_read_file("-", CV_MAX_ANY_FILE));
        work();
    } catch (...) {
        // Held until the cleanup is done, then rethrown.
        failure = std::current_exception();
    }
    ::unlink(name.c_str());
    // The order matters: `name` is relative to the scratch directory, so it is unlinked before
    // going back, and `dir` may be relative to the old directory when TMPDIR is, so it is removed
    // after.
    if (::fchdir(back) != 0) failure = std::make_exception_ptr(CvError("", "lost the working directory"));
    ::close(back);
    ::rmdir(dir.c_str());
    if (failure) std::rethrow_exception(failure);
}
