// fresh.cpp: a newly loaded program on a power-on machine, for tests. Every
// module keeps its own start values beside its globals; this only calls the
// modules' resets.

#include "support/fresh.h"

#include "headless.h"
#include "tovrenk.h"

void fresh_machine() {
    hl_start();
    scr_reset_state();
    pal_reset_state();
    fnt_reset_state();
    txt_reset_state();
    kbd_reset_state();
    mou_reset_state();
    sys_reset_state();
}
