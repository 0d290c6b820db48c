// The icon set screen through the real program: the selection and its frame,
// the counter, and the keys that move through the set.

#include "editor/journey.h"

#include "editor.h"

#include <gtest/gtest.h>

namespace {

TEST_F(EditorJourney, ArrowKeysMoveTheSelectionWithinTheSet) {
    write_file("SEVEN.ICO", icon_set_file(7));
    Outcome o = run({"SEVEN"}, {start(), look("start"), keys({key::RIGHT}), look("right"), quit()});
    ASSERT_TRUE(o.returned);
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.look("start").count, 7);
    EXPECT_EQ(o.look("right").selection, 1);
}

}  // namespace
