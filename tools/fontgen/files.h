// files.h: fontgen's one way to the host's files: whole files read (gzip or
// plain) and written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole file, inflated if it is gzip-compressed; empty if it cannot be
// read. Called by the font readers and the font fits.
std::vector<uint8_t> src_read_file(const std::string& path);

// Writes the bytes as the whole file; false (and a line on standard error)
// when it cannot. Called by fontgen's main for each font file it makes.
bool src_write_file(const std::string& path, const std::vector<uint8_t>& bytes);
