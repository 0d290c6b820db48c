// The quit question by keys and by pointing, the help box, the window's close
// button wherever the user is, saves that cannot be completed, and the
// questions before unsaved changes are let go.

#include "editor/journey.h"

#include "editor.h"
#include "headless.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Checks the bevel at this rectangle, not the text in it. The help box and the save message stand
// at other rectangles.
bool quit_question_shown(const Look& l) { return window_at(l, 64, 72, 256, 127); }
int chosen_box(const Look& l) {  // 1 when "네" is outlined in 9, 0 for "아니요", -1 for neither
    if (pixel_of(l, 88, 101) == 9) return 1;
    if (pixel_of(l, 183, 101) == 9) return 0;
    return -1;
}

// The pointer rests over the picture's corner, away from every icon and box.
Script away() { return move(310, 195); }

// Each case gives one answer to the question, then shows either that the program ended or that the
// set screen came back pixel for pixel and still takes clicks.
TEST_F(EditorJourney, TheQuitQuestionAnswersByKeysAndByPointing) {
    struct Case {
        const char* what;
        Script answer;
        bool ended;
        // Only the value 1 leads to a check of the "pointed" look. The cases answered by keys
        // alone take no such look, and asking for it would fail the test.
        int chosen_before_answer;
    };
    // In the last case pointing has chosen "네", and the click at (150, 110) falls between the
    // boxes. Had it answered yes, the program would have ended; had it answered no, Right and
    // Enter would have reached the set screen and changed the page. Only if the question still
    // stands do they choose and give the no.
    const Case cases[] = {
        {"Enter at once is no", keys({key::ENTER}), false, 0},
        {"Left then Enter is yes", keys({key::LEFT, key::ENTER}), true, 0},
        {"Left, Right, Enter is no", keys({key::LEFT, key::RIGHT, key::ENTER}), false, 0},
        {"Space and Esc do nothing", keys({key::SPACE, key::ESC, key::ENTER}), false, 0},
        {"pointing at 네 and a click", join({move(113, 110), look("pointed"), click(113, 110)}), true, 1},
        {"pointing at 아니요 and a click", join({move(113, 110), move(200, 110), look("pointed"), click(200, 110)}),
         false, 0},
        {"a click beside the boxes does nothing",
         join({move(113, 110), look("pointed"), click(150, 110), keys({key::RIGHT, key::ENTER})}), false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(8));
        // The pointer is moved away before "before" and again before "answered", so that it stands
        // at the same place in both pages and they can be compared byte for byte.
        Outcome o =
            run({"SET.ICO"}, {start(), away(), look("before"), keys({key::ESC}), look("asked"), c.answer, away(),
                              look("answered"), click(44, 52), keys({key::ESC}), away(), look("clicked"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_TRUE(quit_question_shown(o.look("asked")));
        EXPECT_EQ(chosen_box(o.look("asked")), 0);
        if (c.chosen_before_answer == 1) {
            EXPECT_EQ(chosen_box(o.look("pointed")), 1);
        }
        EXPECT_EQ(o.took("answered"), !c.ended);  // a yes ends the program at the answer
        // After a yes the rest of the script isn't played, so the looks below don't exist.
        if (c.ended) continue;
        EXPECT_EQ(o.look("answered").page, o.look("before").page);
        EXPECT_EQ(o.look("clicked").selection, 7);  // a click on icon 7 still selects it
    }
}

TEST_F(EditorJourney, TheHelpBoxClosesOnAKeyOrAClickAndTheScreenIsAsBefore) {
    struct Case {
        const char* what;
        Script close;
    };
    const Case cases[] = {
        // Esc closes it at once; any other key or a click turns to the second page first.
        {"Esc", keys({key::ESC})},
        {"a key to the second page, a key", keys({key::DOWN, key::DOWN})},
        {"a click anywhere, twice", join({click(5, 5), ticks(10), click(5, 5)})},
        {"a key, a click on an icon", join({keys({key::SPACE}), click(64, 52)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(8));
        Outcome o =
            run({"SET.ICO"}, {start(), away(), look("before"), keys({key::F1}), look("help"), c.close, away(),
                              look("closed"), click(44, 32), keys({key::ESC}), away(), look("clicked"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_TRUE(window_at(o.look("help"), 60, 12, 260, 188));
        EXPECT_EQ(o.look("closed").page, o.look("before").page);
        EXPECT_EQ(o.look("closed").selection, 0);
        EXPECT_EQ(o.look("clicked").selection, 1);  // the set screen's click works again
    }
}

// The pointer rests where the set screen draws (on the selection's frame,
// icon 0, unless a case says otherwise) while a pop-up over the screen
// closes; when it moves on, the selection alone is framed.
TEST_F(EditorJourney, AfterAPopUpThePointerMovesOnWithoutTakingPixelsAlong) {
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    struct Case {
        const char* what;
        Bytes file;
        Script before, popup;
        int16_t rest_x = 20, rest_y = 28;
    };
    const Script told_and_one_icon = keys({key::ENTER, key::INS});  // "not an icon set", then an icon to frame
    // clang-format off
    const Case cases[] = {
        {"the help box closed by a key", icon_set_file(8), {}, keys({key::F1, key::SPACE, key::SPACE})},
        {"the help box closed by a click", icon_set_file(8), {}, join({keys({key::F1, key::SPACE}), click(20, 28)})},
        {"saving over a file that is no set: yes", png, told_and_one_icon, keys({key::CTRL_S, key::LEFT, key::ENTER})},
        {"saving over a file that is no set: no", png, told_and_one_icon, keys({key::CTRL_S, key::ENTER})},
        // With the cursor hidden under the message a click counts where the pointer rested, on icon 5.
        {"a message closed by a click", icon_set_file(8), {},
         join({act([png] { write_file("SET.ICO", png); }), keys({key::CTRL_L}), click(300, 190)}), 130, 40},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", c.file);
        Outcome o =
            run({"SET.ICO"}, {start(), c.before, move(c.rest_x, c.rest_y), c.popup, away(), look("moved on"), quit()});
        ASSERT_TRUE(o.returned);
        const Look& l = o.look("moved on");
        for (int i = 0; i < 8; i++) EXPECT_EQ(frame_colour(l, i), i == l.selection ? 9 : 7) << "frame of icon " << i;
    }
}

// Each case closes the window twice: the first question is answered no, the second yes. Enter
// alone is the no and Left, Enter the yes, since the question opens on "아니요". For the case that
// starts in the quit question, a single no must be enough to clear it.
TEST_F(EditorJourney, TheCloseButtonAsksTheQuitQuestionWhereverTheUserIs) {
    struct Case {
        const char* what;
        Script before;
    };
    const Case cases[] = {
        {"the set screen", {}},
        {"the help box", keys({key::F1})},
        {"the buffer prompt", keys({key::GREATER})},
        {"the new set's name prompt", keys({key::CTRL_N})},
        {"the new set's count prompt", join({keys({key::CTRL_N}), text("NEW"), keys({key::ENTER})})},
        {"the edit screen", keys({key::ENTER})},
        {"the quit question itself", keys({key::ESC})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(8));
        Outcome o =
            run({"SET.ICO"}, {start(), c.before, close_window(), look("asked"), keys({key::ENTER}), look("answered no"),
                              keys({key::LEFT}), close_window(), keys({key::LEFT, key::ENTER})});
        // The script has no quit() at its end, so a return shows that the second close and its yes
        // ended the program.
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.status, ED_EXIT_OK);
        EXPECT_TRUE(quit_question_shown(o.look("asked")));
        EXPECT_FALSE(quit_question_shown(o.look("answered no")));  // asked once, not again
        EXPECT_EQ(read_file("SET.ICO"), icon_set_file(8));         // nothing saved
    }
}

// The message box of `lines` lines whose longest holds `bytes` bytes, centred.
bool message_shown(const Look& l, int lines, int bytes) {
    const int w = 8 * bytes + 16, h = 18 * lines + 14;
    return window_at(l, (320 - w) / 2, (200 - h) / 2, (320 - w) / 2 + w, (200 - h) / 2 + h);
}

TEST_F(EditorJourney, ASaveThatCannotBeCompletedIsSaidSoAndKeepsTheOldFile) {
    const Bytes old = icon_set_file(3);
    struct Case {
        const char* what;
        std::string name;
        std::function<void()> before, after;
        bool as_root;
        int lines, bytes;  // the message: why, and that the old file is kept only where there was one
        bool put_back;     // the old contents are in the file, else in the copy the message names
    };
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    const Case cases[] = {
        {"a full disk", "SET.ICO",
         [] {
             signal(SIGXFSZ, SIG_IGN);
             const rlimit small{300, RLIM_INFINITY};
             setrlimit(RLIMIT_FSIZE, &small);
         },
         [unlimited] { setrlimit(RLIMIT_FSIZE, &unlimited); }, true, 6, 28, true},
        {"a read-only directory", "ro/SET.ICO", [] { chmod("ro", 0555); }, [] { chmod("ro", 0755); }, false, 6, 28,
         true},
        {"the name is a directory's", "SET.ICO",
         [] {
             unlink("SET.ICO");
             mkdir("SET.ICO", 0755);
         },
         [] {}, true, 4, 29, true},
        {"written in place, not put back", "SET.ICO",
         [] {
             link("SET.ICO", "ALSO.ICO");  // a second name: the save writes into the file
             signal(SIGXFSZ, SIG_IGN);
             const rlimit small{1000, RLIM_INFINITY};  // room for the old 790 bytes, not the new 1046
             setrlimit(RLIMIT_FSIZE, &small);
             hl_fail_restores(1);
         },
         [unlimited] {
             setrlimit(RLIMIT_FSIZE, &unlimited);
             hl_fail_restores(0);
         },
         true, 8, 35, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.as_root && geteuid() == 0) continue;  // root writes into read-only directories
        restart();
        mkdir("ro", 0755);
        write_file(c.name, old);
        // Enter closes the message, Enter again says no to saving under another name.
        Outcome o = run({c.name}, {start(), keys({key::INS}), act(c.before), keys({key::CTRL_S}), act(c.after),
                                   look("told"), keys({key::ENTER, key::ENTER}), look("set screen"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_TRUE(message_shown(o.look("told"), c.lines, c.bytes));
        EXPECT_EQ(o.look("set screen").count, 4);
        const std::string kept = c.put_back ? c.name : sys_replace_kept_copy(c.name.c_str());
        struct stat st;
        if (stat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            EXPECT_EQ(read_file(kept), old);
        }
        EXPECT_FALSE(kept.empty()) << "no copy named";
        rmdir("SET.ICO");
    }
}

}  // namespace

namespace {

bool changed_question_shown(const Look& l) { return window_at(l, 40, 18, 280, 127); }  // four lines

TEST_F(EditorJourney, ASaveOverAFileThatAnotherProgramChangedAsksFirst) {
    const Bytes theirs = icon_set_file(7);
    const Bytes ours;  // the set as the editor holds it: the three icons read and one inserted
    struct Case {
        const char* what;
        std::function<void()> behind;
        Script answer;
        bool asked;
        Bytes file;
    };
    const Case cases[] = {
        {"no one else wrote it", [] {}, {}, false, ours},
        {"no, chosen at first, keeps their file", [&] { write_file("SET.ICO", theirs); }, keys({key::ENTER}), true,
         theirs},
        {"yes writes over it", [&] { write_file("SET.ICO", theirs); }, keys({key::LEFT, key::ENTER}), true, ours},
        {"the same bytes written anew count too",
         [] {
             usleep(20000);  // past the clock step of file times
             write_file("SET.ICO", icon_set_file(3));
         },
         keys({key::LEFT, key::ENTER}), true, ours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", icon_set_file(3));
        Outcome o = run({"SET.ICO"}, {start(), keys({key::INS}), act(c.behind), keys({key::CTRL_S}), look("saving"),
                                      c.answer, look("after"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(changed_question_shown(o.look("saving")), c.asked);
        EXPECT_FALSE(changed_question_shown(o.look("after")));
        const Bytes file = read_file("SET.ICO");
        if (c.file.empty()) {
            EXPECT_TRUE(file.size() == 22 + 4 * 256 && file[17] == 4);
        } else {
            EXPECT_EQ(file, c.file);
        }
    }
}

}  // namespace

namespace {

// The window of a question of `lines` lines above the quit question's choice bar.
bool question_shown(const Look& l, int lines) { return window_at(l, 40, 72 - 18 * (lines - 1), 280, 127); }

// Quitting and Ctrl+N let unsaved changes go only after a yes ("no" chosen at
// first); after a no, or Esc in Ctrl+N's name prompt, the set and its file are
// as they were, and Ctrl+S writes the set.
TEST_F(EditorJourney, UnsavedChangesGoOnlyAfterTheUserSaysSo) {
    const Bytes old = icon_set_file(3);
    Bytes inserted(old.begin(), old.begin() + ED_HEADER_BYTES);  // Ins at icon 0: a blank, then the three
    inserted[17] = 4;
    for (uint8_t p : blank_icon()) inserted.push_back(p);
    inserted.insert(inserted.end(), old.begin() + ED_HEADER_BYTES, old.end());
    const Script yes = keys({key::LEFT, key::ENTER}), no = keys({key::ENTER});
    const Script by_esc = keys({key::ESC}), by_close = close_window();
    const Script prompt_then_esc = join({look("prompt"), keys({key::ESC})});
    struct Case {
        const char* what;
        bool changed;
        Script ask;     // up to the question about unsaved changes, or where it would stand
        int lines;      // that question's lines, 0 when none is asked
        Script answer;  // from there
        bool ends;      // the program ended at the answer
        bool prompted;  // Ctrl+N's name prompt was shown (look "prompt")
    };
    // clang-format off
    const Case cases[] = {
        {"Esc, nothing changed: the quit question alone",    false, by_esc,                 0, yes, true,  false},
        {"the close button, nothing changed",                false, by_close,               0, yes, true,  false},
        {"Esc, a change, yes",                               true,  join({by_esc, yes}),    4, yes, true,  false},
        {"Esc, a change, no",                                true,  join({by_esc, yes}),    4, no,  false, false},
        {"the close button, a change, yes",                  true,  join({by_close, yes}),  4, yes, true,  false},
        {"the close button, a change, no",                   true,  join({by_close, yes}),  4, no,  false, false},
        {"the close button while asked, then no",            true,  join({by_esc, yes}),    4,
         join({by_close, no}), false, false},
        {"Ctrl+N, nothing changed: the name prompt at once", false, keys({key::CTRL_N}),    0,
         prompt_then_esc, false, true},
        {"Ctrl+N, a change, no",                             true,  keys({key::CTRL_N}),    3, no,  false, false},
        {"Ctrl+N, a change, yes: the name prompt",           true,  keys({key::CTRL_N}),    3,
         join({yes, prompt_then_esc}), false, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        write_file("SET.ICO", old);
        Bytes at_answer;
        Outcome o = run({"SET.ICO"},
                        {start(), c.changed ? keys({key::INS}) : Script{}, away(), look("before"), c.ask, look("asked"),
                         c.answer, away(), look("answered"), act([&at_answer] { at_answer = read_file("SET.ICO"); }),
                         keys({key::CTRL_S}), look("saved"), quit()});
        ASSERT_TRUE(o.returned);
        EXPECT_EQ(o.status, ED_EXIT_OK);
        if (c.lines) {
            EXPECT_TRUE(question_shown(o.look("asked"), c.lines));
            EXPECT_EQ(chosen_box(o.look("asked")), 0);
        }
        EXPECT_EQ(o.took("prompt"), c.prompted);
        if (c.prompted) {
            EXPECT_TRUE(window_at(o.look("prompt"), 84, 84, 235, 115));
        }
        EXPECT_EQ(o.took("answered"), !c.ends);
        if (c.ends) {
            EXPECT_EQ(read_file("SET.ICO"), old);
            continue;
        }
        const Look& back = o.look("answered");
        EXPECT_EQ(back.page, o.look("before").page);
        EXPECT_EQ(back.count, o.look("before").count);
        EXPECT_EQ(back.file_name, "SET.ICO");
        EXPECT_EQ(back.unsaved, c.changed);
        EXPECT_EQ(at_answer, old);
        EXPECT_EQ(o.look("saved").unsaved, 0);
        EXPECT_EQ(read_file("SET.ICO"), c.changed ? inserted : old);
    }
}

}  // namespace
