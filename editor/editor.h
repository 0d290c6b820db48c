// editor.h: the icon editor, one header per module.
#pragma once

#include "store.h"        // the icon set, its file and the copy buffers
#include "start.h"        // the program's entry, the screen set-up, the reset of every module
#include "set_screen.h"   // the icon set screen and its drawing
#include "edit_screen.h"  // the icon edit screen
#include "prompts.h"      // the prompts, help boxes, messages and their texts
#include "handlers.h"     // the mouse routines
#include "commands.h"     // the set commands: open, new, insert, delete, the buffers
