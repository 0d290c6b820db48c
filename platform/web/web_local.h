// web_local.h: the pieces of the browser backend that meet each other.
//
// driver.cpp owns the HostDriver, the canvas and the waits; files.cpp the
// sets in the browser's storage. Only files under platform/web include this.
#pragma once

#include "web.h"
#include "web_core.h"

// Fills the program's sets directory with the sets of the browser's storage.
// Called by web_start.
void web_files_mount(const WebProgram& program);

// The set to open: the one the page names (a file the user opened, or the
// last one used), else the program's sample, copied into the storage the first
// time. Makes the sets directory the current one, so that a set the user names
// (Ctrl+N, Ctrl+L) is there too. Returns its path in a static buffer.
// Called by web_start.
const char* web_files_start_set(const WebProgram& program);

// Hands every file of the sets directory that was written since the last
// look to the page, which keeps it in the storage and downloads it. Called
// by the pump at each key wait.
void web_files_check();

// Marks the file at `path`, which the page has just written into the sets
// directory (another tab's version), as seen, so that it is not handed back.
// Called by the page.
extern "C" void web_files_taken(const char* path);

// ---- The page's calls ----------------------------------------------------------

// The page's key event: queued for the machine; returns 1 when the page should
// keep the key from the browser. Called by the page's keydown and keyup listeners.
extern "C" int web_post_key(int down, const char* code, const char* key, int mods);

// The page's pointer event over the canvas (or captured by it). Called by the
// page's pointer listeners.
extern "C" void web_post_pointer(int buttons, double px, double py, double w, double h, int finger);

// The canvas's new size in device pixels (the page's box changed): the
// frame is scaled to it and shown again. Called by the page's layout.
extern "C" void web_set_canvas(int width, int height);

// ---- For the browser test and the figures --------------------------------------

// Page 0 and the DAC (768 6-bit bytes) in the program's memory.
extern "C" const uint8_t* web_page_address();
extern "C" const uint8_t* web_dac_address();

// Presents page 0 now, whether or not it changed.
extern "C" void web_present_now();
