// tovrenk.h: the Tovrenk library for mode 13h programs, one header per module.
#pragma once

#include "input/keyboard.h"   // keys, key injection, the key-state handler
#include "input/mouse.h"      // the mouse driver, software cursor and handler slots
#include "picture/palette.h"  // the DAC and the default palette
#include "picture/picture.h"  // picture files and packed screens
#include "screen/draw.h"      // pixels, lines, rectangles, boxes, noise fills
#include "screen/image.h"     // image blocks and sprites
#include "screen/screen.h"    // pages, active page, clip window, transparent colour
#include "system/system.h"    // video mode, waits, byte order, program directory
#include "text/font.h"        // font files and Johab composition
#include "text/input.h"       // the line input field
#include "text/text.h"        // text drawing
#include "window/dialog.h"    // message boxes and yes/no dialogs
#include "window/window.h"    // bevelled frames and pop-up windows
