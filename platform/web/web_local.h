// web_local.h: the pieces of the browser backend that meet each other.
//
// driver.cpp owns the HostDriver, the canvas and the waits; files.cpp the
// sets in the browser's storage. Only files under platform/web include this.
#pragma once

#include "web.h"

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
