// Start-up and Ctrl+L when the icon set, the fonts and the background picture
// are FIFOs: nothing waits on them; the set is refused as one that is no
// icon set, with its message, and the screen goes on without the data files.

#include "editor/journey.h"

#include "editor.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace {

void waited_on_a_fifo(int) {
    static const char said[] = "the editor waited on a FIFO\n";
    (void)!write(2, said, sizeof said - 1);
    _exit(3);
}

TEST_F(EditorJourney, FifosInPlaceOfTheSetFontsAndPictureAreNeverWaitedOn) {
    ASSERT_EQ(mkdir("program", 0755), 0);
    for (const char* name : {"HAN_G16.FNT", "HAN_M16.FNT", "HAN_P16.FNT", "ENG_G16.FNT", "ENG_M16.FNT", "ENG_I16.FNT",
                             "ENG_O16.FNT", "SPECIAL.FNT", "QUILLMAP.TVX"})
        ASSERT_EQ(mkfifo((std::string("program/") + name).c_str(), 0644), 0) << name;
    ASSERT_EQ(mkfifo("PIPE.ICO", 0644), 0);
    signal(SIGALRM, waited_on_a_fifo);
    alarm(20);
    Outcome o = run_journey_from(temp.path + "/program/marrowby", {"PIPE.ICO"},
                                 {start(), look("told"), keys({key::ENTER}), look("set screen"), keys({key::CTRL_L}),
                                  look("told again"), keys({key::ENTER}), quit()});
    alarm(0);
    signal(SIGALRM, SIG_DFL);
    ASSERT_TRUE(o.returned);
    EXPECT_TRUE(window_at(o.look("told"), 36, 75, 284, 125));  // the message for a file that is no icon set
    EXPECT_TRUE(window_at(o.look("told again"), 36, 75, 284, 125));
    EXPECT_EQ(o.look("set screen").count, 0);
    EXPECT_EQ(pixel_of(o.look("set screen"), 0, 0), 0);  // black where the picture would be
}

}  // namespace
