// off_limits.h: running drawing requests that reach outside the page.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "screen/screen.h"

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

// Page 1 on the heap, filled with one colour and active while the guard
// lives, so that a sanitizer build catches a write that strays off the
// page's block; given back when the guard ends.
struct ScratchPage {
    explicit ScratchPage(uint8_t colour) {
        EXPECT_EQ(scr_alloc_pages(1), 0);
        scr_active_page = 1;
        std::memset(scr_page_address(1), colour, SCR_PAGE_BYTES);
    }
    ~ScratchPage() { scr_free_pages(); }
};
