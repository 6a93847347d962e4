// Building the main window: the status bar, the enlarged fonts, the minimum button sizes, the
// record's handles, and the fatal texts of a broken layout.
#include "ui/window/main_window.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_harness.hpp"
#include "ui/toolkit/layout_documents.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// The font size a control must end with: the target when it started smaller, else its own.
int enlarged(int before, int target) {
  // A size below 1 counts as unusable and stays as it is. With a target of 12, 11 becomes 12; with
  // a target of 11, 14 stays 14.
  return before >= 1 && before < target ? target : before;
}

struct FontRow {
  wxWindow* window;
  int target;
};

// Pairs each control with its target size: 11 points for labels, the filter choice and the
// buttons, 12 for text fields and the card list. The order is stable, so sizes noted earlier can
// be matched by index.
std::vector<FontRow> font_rows(const MainWindowControls& w) {
  std::vector<FontRow> rows;
  for (wxWindow* label : std::initializer_list<wxWindow*>{
           w.label_status.get(), w.label_ready_cards_heading.get(),
           w.label_ready_card_text_filter.get(), w.label_ready_card_filter.get(),
           w.label_prompt_heading.get(), w.label_response_heading.get(),
           w.label_guess_instruction.get(), w.label_feedback_instruction.get(),
           w.choice_ready_card_filter.get()}) {
    rows.push_back({label, 11});
  }
  for (wxWindow* text : std::initializer_list<wxWindow*>{
           w.text_cycle_summary.get(), w.text_ready_card_filter.get(), w.text_prompt.get(),
           w.text_response.get(), w.list_ready_cards.get()}) {
    rows.push_back({text, 12});
  }
  for (const auto& buttons : {ready_screen_buttons(w), review_buttons(w)}) {
    for (const auto& button : buttons)
      rows.push_back({button.get(), 11});
  }
  return rows;
}

class MainWindowBuildTest : public ::testing::Test {
 protected:
  // Each test loads a frame of its own, because building changes the fonts and sizes of the loaded
  // controls in place.
  MainWindowXrc loaded_ = load_main_window(nullptr, /*owned=*/true);
};

TEST_F(MainWindowBuildTest, AddsAnEmptySingleFieldStatusBar) {
  const MainWindow window = build_main_window(loaded_);
  wxStatusBar* const bar = loaded_.window.get()->GetStatusBar();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(window.status_bar.get(), bar);
  EXPECT_EQ(bar->GetFieldsCount(), 1);
  EXPECT_TRUE(bar->GetStatusText(0).empty());
  // Building does not create a second window: the new record names the same frame and panel as the
  // loaded one.
  EXPECT_EQ(window.window.get(), loaded_.window.get());
  EXPECT_EQ(window.panel_root.get(), loaded_.panel_root.get());
}

TEST_F(MainWindowBuildTest, RaisesSmallFontsToelevenOrTwelvePointsAndLeavesLargerOnes) {
  // One control starts above its target and one without a usable size, as a theme might give.
  wxFont large = loaded_.label_status.get()->GetFont();
  large.SetPointSize(14);
  loaded_.label_status.get()->SetFont(large);
  wxFont eleven = loaded_.text_prompt.get()->GetFont();
  eleven.SetPointSize(11);
  loaded_.text_prompt.get()->SetFont(eleven);

  const std::vector<FontRow> rows = font_rows(loaded_);
  // Nine controls at 11 points and five at 12 make 14, and 8 ready buttons with 16 review buttons
  // make 24.
  ASSERT_EQ(rows.size(), 14u + 24u);
  // The sizes must be noted before the build, which overwrites them. They depend on the theme, so
  // the expected values are worked out from them.
  std::vector<int> before;
  for (const FontRow& row : rows)
    before.push_back(row.window->GetFont().GetPointSize());

  build_main_window(loaded_);

  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].window->GetFont().GetPointSize(), enlarged(before[i], rows[i].target))
        << from_wx(rows[i].window->GetName()) << " from " << before[i];
  }
  // The two prepared controls are also checked with plain numbers, so the test does not rest on
  // enlarged() alone.
  EXPECT_EQ(loaded_.label_status.get()->GetFont().GetPointSize(), 14);
  EXPECT_EQ(loaded_.text_prompt.get()->GetFont().GetPointSize(), 12);
}

TEST_F(MainWindowBuildTest, ReviewButtonsAreAtLeast250WideAndEveryButton40High) {
  const MainWindow window = build_main_window(loaded_);
  const auto ready = ready_screen_buttons(window);
  const auto review = review_buttons(window);
  ASSERT_EQ(ready.size(), 8u);
  ASSERT_EQ(review.size(), 16u);
  for (const auto& button : ready) {
    // A width of -1 sets no minimum, so the ready buttons stay as wide as their layout makes them.
    EXPECT_EQ(button.get()->GetMinSize(), wxSize(-1, 40)) << from_wx(button.get()->GetName());
  }
  for (const auto& button : review) {
    EXPECT_EQ(button.get()->GetMinSize(), wxSize(250, 40)) << from_wx(button.get()->GetName());
  }
  wxFrame& frame = *window.window.get();
  // Minimum sizes are only requests. The real sizes can be measured once the frame is shown and
  // laid out.
  frame.Show();
  // The three modes of the window; each shows only its own controls.
  enum class Mode { Ready, Guess, Grade };
  const auto lay_out = [&](Mode mode) {
    const bool reviewing = mode != Mode::Ready;
    window.panel_start_cycle.show(mode == Mode::Ready);
    window.label_prompt_heading.show(reviewing);
    window.text_prompt.show(reviewing);
    window.button_review_audio.show(reviewing);
    window.panel_guess_ratings.show(mode == Mode::Guess);
    window.label_response_heading.show(mode == Mode::Grade);
    window.text_response.show(mode == Mode::Grade);
    window.panel_feedback_ratings.show(mode == Mode::Grade);
    // Showing or hiding a control does not move its neighbours, so the panel is laid out again and
    // the events are processed before anything is measured.
    window.panel_root.get()->Layout();
    testing::process_pending_events();
  };
  const auto expect_at_least = [](const WindowHandle<wxButton>& button, int width, int height) {
    EXPECT_GE(button.get()->GetSize().x, width) << from_wx(button.get()->GetName());
    EXPECT_GE(button.get()->GetSize().y, height) << from_wx(button.get()->GetName());
  };
  lay_out(Mode::Ready);
  for (const auto& button : ready) {
    expect_at_least(button, 1, 40);
    // The upper bound shows that the 250 minimum of the review buttons has not reached the ready
    // screen.
    EXPECT_LT(button.get()->GetSize().x, 250) << from_wx(button.get()->GetName());
  }
  for (const Mode mode : {Mode::Guess, Mode::Grade}) {
    lay_out(mode);
    for (const auto& button : review) {
      // The list holds the buttons of both review modes, and those of the other mode are hidden
      // and have no useful size.
      if (button.get()->IsShownOnScreen()) {
        expect_at_least(button, 250, 40);
      }
    }
  }
  // The last mode laid out is Grade. This check makes sure that its buttons were really on screen,
  // since the loop skips hidden ones without a word.
  EXPECT_TRUE(window.button_feedback_edit_card.get()->IsShownOnScreen());
}

TEST_F(MainWindowBuildTest, RecordCopiesNameTheSameWindows) {
  const MainWindow window = build_main_window(loaded_);
  const MainWindow copy = window;  // what every handler keeps
  EXPECT_EQ(copy.button_feedback_ratings[3].get(), window.button_feedback_ratings[3].get());
  EXPECT_EQ(copy.menu_about.find(), window.menu_about.find());
  // Destroying a child window in wx deletes it at once, so the original record has to notice the
  // loss with no events processed in between.
  copy.button_start_cycle.get()->Destroy();
  EXPECT_FALSE(window.button_start_cycle.exists());
  window.button_start_cycle.enable(false);  // no effect, no crash
}

TEST(MainWindowLoading, UnownedFrameOutlivesItsLoadRecord) {
  WindowHandle<wxFrame> frame;
  {
    // The inner scope ends the load record while the handle lives on. With owned set to false, the
    // end of the record must not take the frame along.
    const MainWindowXrc loaded = load_main_window(nullptr, /*owned=*/false);
    frame = loaded.window.handle();
  }
  testing::process_pending_events();
  ASSERT_TRUE(frame.exists());
  frame.get()->Destroy();
  // A frame is deleted later, when the pending events are processed, so the handle is checked
  // after this call.
  testing::process_pending_events();
  EXPECT_FALSE(frame.exists());
}

TEST(MainWindowLoading, BrokenLayoutsStopBeforeAnyWindowIsShown) {
  // One damaged layout: the first text is replaced by the second, and the failure must carry
  // exactly the expected message.
  struct Case {
    std::string_view from;
    std::string_view to;
    std::string expected;
  };
  // The first case gives its length, 10, because a view made from the bare literal would end at
  // the zero byte. The label loaded as a button shows that a wrong class fails just like a missing
  // name.
  const Case cases[] = {
      {"<resource", std::string_view("<\0resource", 10),
       "Failed to load XRC data: Invalid XRC data"},
      {"</resource>", "", "Failed to load XRC data: Failed to load XRC from string"},
      {"name=\"window\"", "name=\"frame\"", "Failed to load XRC root object: window"},
      {"name=\"panel_root\"", "name=\"panel_main\"", "Failed to find XRC child: panel_root"},
      {"name=\"button_feedback_edit_card\"", "name=\"button_edit\"",
       "Failed to find XRC child: button_feedback_edit_card"},
      {"<object class=\"wxStaticText\" name=\"label_status\">",
       "<object class=\"wxButton\" name=\"label_status\">",
       "Failed to find XRC child: label_status"},
      {"name=\"menu_about\"", "name=\"menu_about_us\"", "Failed to find menu item: menu_about"},
      {"<object class=\"wxMenuBar\" name=\"menu_main\">",
       "<object class=\"wxPanel\" name=\"no_menu_bar\">", "Failed to get MenuBar from Frame"},
  };
  const std::string good(layout_text("window"));
  for (const Case& c : cases) {
    std::string text = good;
    // Only the first match is replaced. If the layout no longer contains the text, replace()
    // throws for the position npos, so the case cannot pass unnoticed.
    text.replace(text.find(c.from), c.from.size(), c.to);
    // Counted for each case, so that a frame left behind by one broken layout is reported with
    // that layout's message.
    const std::size_t frames_before = wxTopLevelWindows.size();
    try {
      load_main_window_from_text(text, nullptr, /*owned=*/true);
      ADD_FAILURE() << "no failure for " << c.expected;
    } catch (const UiFatalError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.expected);
    }
    // Frames are deleted with a delay, so the events have to run before the windows are counted
    // again.
    testing::process_pending_events();
    EXPECT_EQ(wxTopLevelWindows.size(), frames_before) << c.expected;
  }
}

}  // namespace
}  // namespace velmor
