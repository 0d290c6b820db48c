// store.cpp: the icon set store and the icon set file.

#include "editor.h"
