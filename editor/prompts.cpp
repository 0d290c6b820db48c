// prompts.cpp: the editor's prompts, help boxes and their texts.

#include "prompts.h"

void ed_show_edit_help() {}
