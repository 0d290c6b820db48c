// web.h: the machine in a browser tab, a <canvas> with the page's keyboard and pointer.
//
// Page 0 is shown through the DAC on a 320 x 200 canvas that the page scales
// to 4:3. The page's key and pointer events are translated as they come (so
// that the page knows at once whether to keep a key from the browser) and
// queued; the machine receives them only inside its key waits, which suspend
// the program (Asyncify) until an event or a timer wakes it. The program's
// entry includes this header, and only what is below is its interface
// (web_core.h has the backend's core, which needs no browser).
#pragma once

#include "input/keyboard.h"

// What the program asks of the page, handed to web_start by the program's entry.
struct WebProgram {
    const KeyCode* chords;  // the Ctrl chords the program answers, as they type (KEY_CTRL_S ...), ending in 0
    const char* sets_dir;   // where the browser's storage is mounted: the program's current directory
    const char* sample;     // the set copied into the storage when the page names none and it is not there
};

// Installs the browser driver and gives a power-on machine, keeps the program's
// chords from the browser, mounts the browser's storage at the program's sets
// directory and makes it the current one; the canvas shows the program once it
// sets mode 13h. Returns the path of the set to open (in a static buffer): the
// one the page names (a file the user opened, or the last one used), else the
// sample, copied into the storage the first time. Called once by the page's
// program entry.
const char* web_start(const WebProgram& program);
