// fresh.h: a power-on machine and library for one test.
#pragma once

// Starts the headless PC anew and puts every library global back to its
// start value, as if the program had just been loaded.
void fresh_machine();
