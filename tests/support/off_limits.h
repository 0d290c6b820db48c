// off_limits.h: running a drawing request outside the limits that callers keep.
#pragma once

#include <gtest/gtest.h>

// A range-checked build (TOVRENK_RANGECHECK) must stop on the request, and
// the macro yields true so that the caller skips its page checks; any other
// build runs it and yields false, and the caller checks what it drew.
#ifdef TOVRENK_RANGECHECK
#define STOPPED_OFF_LIMITS(stmt)                  \
    ([&] {                                        \
        EXPECT_DEATH(stmt, "outside its limits"); \
        return true;                              \
    }())
#else
#define STOPPED_OFF_LIMITS(stmt) \
    ([&] {                       \
        stmt;                    \
        return false;            \
    }())
#endif
