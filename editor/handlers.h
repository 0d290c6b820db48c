// handlers.h: the editor's mouse routines for the set screen, the quit dialog and the help boxes.
#pragma once

// The set screen's on_left routine: selects the icon under the pointer and
// injects Enter. Called by mou_event_handler while the set screen runs.
void ed_on_set_click();
