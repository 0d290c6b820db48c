// editor.h: the icon editor, one header per module.
#pragma once

#include "commands.h"     // the set commands: open, new, insert, delete, the buffers
#include "edit_screen.h"  // the icon edit screen
#include "handlers.h"     // the mouse routines
#include "prompts.h"      // the prompts, help boxes, messages and their texts
#include "set_screen.h"   // the icon set screen and its drawing
#include "start.h"        // the program's entry, the screen set-up, the reset of every module
#include "store.h"        // the icon set, its file and the copy buffers
