// prompts.h: the editor's prompts, help boxes and their texts.
#pragma once

// Shows the edit screen's help box until a key or a click. Called by the edit screen's F1.
void ed_show_edit_help();
