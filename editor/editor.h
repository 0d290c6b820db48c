// editor.h: the icon editor, one header per module.
#pragma once

#include "command_line.h"  // the options, --help and --version, the file argument
#include "commands.h"      // the set commands: open, new, insert, delete, the buffers
#include "data_files.h"    // the fonts and the picture, and the line said for one not read
#include "edit_screen.h"   // the icon edit screen
#include "handlers.h"      // the mouse routines
#include "history.h"       // undo and redo, and the window's title
#include "prompts.h"       // the prompts, help boxes, messages and their texts
#include "saving.h"        // saving with its questions, and the message that says why it failed
#include "set_file.h"      // the icon set and its file, for any set and any name
#include "set_screen.h"    // the icon set screen and its drawing
#include "start.h"         // the program's entry, the screen set-up, the reset of every module
#include "store.h"         // the editor's one set, its file and the copy buffers
