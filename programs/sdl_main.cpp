// sdl_main.cpp: the program marrowby on the real machine, the SDL window.

#include "command_line.h"
#include "sdl.h"
#include "start.h"
#include "system/system.h"

int main(int argc, char** argv) {
    if (int status = ed_check_arguments(argc, argv); status != ED_GO_ON) return status;
    if (sdl_start() != 0) return 1;
    // Argument 0 is the program's real path, so that the data files beside it
    // are found whether it was started through PATH, a link or a relative path.
    argv[0] = sys_program_path(argc > 0 ? argv[0] : nullptr);
    const int status = ed_main(argc, argv);
    sdl_stop();
    return status;
}
