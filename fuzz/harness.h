// harness.h: what the file-reader fuzzers share: a fresh machine around each
// input, the input written as a scratch file, the page and palette the
// readers must leave alone, plain decoders to compare with, and the check
// that stops a run.
//
// Each target defines LLVMFuzzerTestOneInput. Built with -fsanitize=fuzzer it
// is a libFuzzer program; built with replay_main.cpp it runs the files named
// on its command line (the seed corpus) once each.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Stops the run (abort) with `what` when `holds` is false, so that the
// fuzzer keeps the input that broke an invariant.
void fz_check(bool holds, const char* what);

// Starts a fresh machine for one input, then gives page 1 a heap block of
// exactly 64000 bytes (so ASan sees any write past it), makes it active,
// fills it with fz_page_pattern() and loads fz_dac_pattern() into the DAC.
// Returns the page.
uint8_t* fz_fresh_page();

// The 64000 bytes a fresh page holds and the 768 bytes of a fresh DAC.
const uint8_t* fz_page_pattern();
const uint8_t* fz_dac_pattern();

// A page buffer of the harness's own (not the library's), set to
// fz_page_pattern() anew: where a target builds the page a reader must leave.
uint8_t* fz_expected_page();

// True when the page still holds its pattern, and when the DAC still holds its pattern.
bool fz_page_untouched(const uint8_t* page);
bool fz_dac_untouched();

// True when the DAC holds the 768 bytes of `palette` as 6-bit values.
bool fz_dac_holds(const uint8_t* palette);

// The scratch directory of this process (made on first use, removed at
// exit), without a trailing separator.
const char* fz_scratch_dir();

// Writes `size` bytes as scratch file `name` and returns its full path (valid
// until the next call).
const char* fz_write_file(const char* name, const uint8_t* data, size_t size);

// Removes scratch file `name` if it exists.
void fz_remove_file(const char* name);

// Run-length picture data decoded the plain way, one byte at a time, into
// `page` over what it holds: 0 when exactly 64000 pixels came out with no
// group cut, 6 otherwise, as the loader's decoder reports.
uint8_t fz_unpack_plain(const uint8_t* data, size_t size, uint8_t* page);

// Packed-screen (PCX) data decoded the same plain way.
uint8_t fz_unpack_screen_plain(const uint8_t* data, size_t size, uint8_t* page);
