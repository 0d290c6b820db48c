// editor.h: the icon editor's model and operations.
#pragma once

#include <cstdint>
