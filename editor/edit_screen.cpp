// edit_screen.cpp: the icon edit screen, its colour picker and its click handler.

#include "edit_screen.h"

uint8_t current_colour;
int16_t edit_x, edit_y;
int16_t edit_index;

void ed_edit_screen_reset() {}

void ed_edit_icon(int16_t) {}

void ed_on_edit_click() {}
