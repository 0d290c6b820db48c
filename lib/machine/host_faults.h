// host_faults.h: the faults that a test backend plants in the machine's use
// of the host, apart from the PC's services (pc.h) and the backends'
// interface (host.h): only files.cpp and the headless backend include it.
#pragma once

#include <cstdint>

// While `fail` is 1, a save that writes into the old file and fails there
// cannot put the old contents back either, as a failing disk would leave it;
// 0 at start. Called by hl_fail_restores and hl_start.
void host_fail_restores(uint8_t fail);
