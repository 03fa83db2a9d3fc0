#include "platform/widgets/dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets/memo.h"
#include "tests/support/fake_host.h"

namespace talvek::platform {
namespace {

// Every byte 6 pixels wide: wrapping and caret placement become easy to reason about.
int Monospace(std::string_view text) {
  return 6 * static_cast<int>(text.size());
}

class DialogTest : public ::testing::Test {
 protected:
  DialogTest()
      : dialog(host, "Dialog", 300, 200, 100, true, render::colour::Black),
        memo(10, 10, 200, 100, 13, {"alpha", "beta", "gamma"}, Monospace),
        start(10, 150, 75, 25, "Start"),
        exit(200, 150, 75, 25, "Exit") {
    dialog.AddControl(memo);
    dialog.AddControl(start);
    dialog.AddControl(exit);
    dialog.Focus(start);
    start.OnClick = [this] { clicks.push_back("Start"); };
    exit.OnClick = [this] { clicks.push_back("Exit"); };
  }

  testing::FakeHost host;
  DialogForm dialog;
  Memo memo;
  Button start;
  Button exit;
  std::vector<std::string> clicks;
};

TEST_F(DialogTest, ReturnAndSpacePressTheFocusedButtonAndTabMovesTheFocus) {
  dialog.KeyPress(DialogKey::Return);
  dialog.KeyRelease(DialogKey::Return);
  dialog.KeyPress(DialogKey::Tab);
  EXPECT_EQ(dialog.Focused(), &exit);
  dialog.KeyPress(DialogKey::Space);
  dialog.KeyRelease(DialogKey::Space);
  dialog.KeyPress(DialogKey::Tab);
  EXPECT_EQ(dialog.Focused(), &memo);
  dialog.KeyPress(DialogKey::ShiftTab);
  EXPECT_EQ(dialog.Focused(), &exit);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Start", "Exit"}));
}

// A key pushes the button down and letting it go clicks it: held, with its repeats, it clicks
// once; let go after the focus moved on, or never pushed on this button, it clicks nothing.
TEST_F(DialogTest, AButtonClicksAsItsKeyIsLetGoOnceHoweverLongItIsHeld) {
  struct Case {
    const char* name;
    std::vector<DialogKey> pressed;  // in order
    DialogKey released;
    std::vector<std::string> clicks;
  };
  const std::vector<Case> cases = {
      {"Return held with 30 repeats",
       std::vector<DialogKey>(31, DialogKey::Return),
       DialogKey::Return,
       {"Start"}},
      {"Space pressed, Return let go", {DialogKey::Space}, DialogKey::Return, {"Start"}},
      {"the focus moved on meanwhile", {DialogKey::Return, DialogKey::Tab}, DialogKey::Return, {}},
      {"let go, never pushed", {}, DialogKey::Return, {}},
      {"another key let go", {DialogKey::Return}, DialogKey::Tab, {}},
  };
  for (const Case& c : cases) {
    dialog.Focus(start);
    clicks.clear();
    for (DialogKey key : c.pressed) dialog.KeyPress(key);
    EXPECT_TRUE(clicks.empty()) << c.name << ": clicked before it was let go";
    dialog.KeyRelease(c.released);
    dialog.KeyRelease(c.released);  // a second release clicks nothing more
    EXPECT_EQ(clicks, c.clicks) << c.name;
    dialog.KeyRelease(DialogKey::Return);
  }
}

// A controller moves the focus over the buttons alone and presses only a button.
TEST_F(DialogTest, ControllerKeysMoveTheFocusBetweenButtonsAndPressThem) {
  struct Step {
    DialogKey key;
    const Control* focused;
  };
  const std::vector<Step> steps = {
      {DialogKey::NextButton, &exit},      {DialogKey::NextButton, &start},  // past the memo
      {DialogKey::PreviousButton, &exit},  {DialogKey::PressButton, &exit},
      {DialogKey::PreviousButton, &start}, {DialogKey::PressButton, &start},
  };
  for (const Step& step : steps) {
    dialog.KeyPress(step.key);
    EXPECT_EQ(dialog.Focused(), step.focused) << static_cast<int>(step.key);
  }
  dialog.Focus(memo);
  dialog.KeyPress(DialogKey::PressButton);  // no button has the focus: nothing happens
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"alpha", "beta", "gamma"}));
  dialog.KeyPress(DialogKey::PreviousButton);
  EXPECT_EQ(dialog.Focused(), &exit);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Exit", "Start"}));
}

TEST_F(DialogTest, AClickIsAPressAndReleaseOnTheSameButton) {
  dialog.MouseDown(20, 160);
  dialog.MouseUp(20, 160);
  dialog.MouseDown(20, 160);
  dialog.MouseMove(150, 10);
  dialog.MouseUp(150, 10);  // dragged off: no click
  EXPECT_EQ(clicks, std::vector<std::string>{"Start"});
}

TEST_F(DialogTest, MemoEditsAtTheCaret) {
  dialog.Focus(memo);
  dialog.KeyPress(DialogKey::End);
  dialog.TextInput("!");
  dialog.KeyPress(DialogKey::Down);
  dialog.KeyPress(DialogKey::Home);
  dialog.KeyPress(DialogKey::Backspace);  // joins "beta" onto the first line
  dialog.KeyPress(DialogKey::Return);     // and splits it again
  dialog.KeyPress(DialogKey::Delete);
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"alpha!", "eta", "gamma"}));
  EXPECT_FALSE(clicks.size());
}

TEST_F(DialogTest, MemoScrollsByWheelAndKeepsTheCaretInView) {
  std::vector<std::string> lines(40, "line");
  Memo tall(0, 0, 200, 94, 13, lines, Monospace);  // room for 6 rows
  ASSERT_EQ(tall.VisibleRows(), 6);
  tall.Wheel(-2);
  EXPECT_EQ(tall.TopRow(), 6);
  tall.Wheel(-100);
  EXPECT_EQ(tall.TopRow(), 34);  // the last line shows at the bottom, no further
  tall.KeyPress(DialogKey::CtrlHome);
  EXPECT_EQ(tall.TopRow(), 0);
  for (int i = 0; i < 8; ++i) tall.KeyPress(DialogKey::Down);
  EXPECT_EQ(tall.CaretLine(), 8);
  EXPECT_EQ(tall.TopRow(), 3);
}

// 175 pixels of text per row: 29 characters of 6 pixels.
TEST(MemoTest, LongLinesWrapAtWordsAndTheCaretWalksTheRows) {
  Memo memo(0, 0, 200, 94, 13, {"the quick brown fox jumps over the lazy dog again", "end"},
            Monospace);
  EXPECT_EQ(memo.RowCount(), 3);
  memo.KeyPress(DialogKey::Down);  // from the start of the line to the start of its second row
  EXPECT_EQ(memo.CaretLine(), 0);
  EXPECT_EQ(memo.CaretColumn(), 26);  // the first row ends after "jumps "
  memo.KeyPress(DialogKey::Down);
  EXPECT_EQ(memo.CaretLine(), 1);
}

TEST(MemoTest, AWordWiderThanTheBoxBreaksWhereItOverflows) {
  Memo memo(0, 0, 200, 94, 13, {std::string(70, 'x')}, Monospace);
  EXPECT_EQ(memo.RowCount(), 3);  // 29 + 29 + 12
}

}  // namespace
}  // namespace talvek::platform
