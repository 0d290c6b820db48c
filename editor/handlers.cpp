// handlers.cpp: the editor's mouse routines for the set screen, the quit dialog and the help boxes.

#include "handlers.h"

void ed_on_set_click() {}
