// text.h: (module header; declarations land with the module)
#pragma once

#include <cstdint>
