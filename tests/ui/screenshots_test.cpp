// Writes a picture of the main window and of every dialog into the build tree, so that a person
// can look at the layouts as GTK draws them. Only the files are checked, never their pixels.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/image.h>

#include "support/ui_harness.hpp"
#include "ui/dialogs/card_batch_dialog.hpp"
#include "ui/dialogs/card_details_dialog.hpp"
#include "ui/dialogs/card_editor_dialog.hpp"
#include "ui/dialogs/deck_properties_dialog.hpp"
#include "ui/dialogs/exam_grade_dialog.hpp"
#include "ui/dialogs/exam_question_dialog.hpp"
#include "ui/dialogs/exam_setup_dialog.hpp"
#include "ui/dialogs/exam_summary_dialog.hpp"
#include "ui/dialogs/options_dialog.hpp"
#include "ui/dialogs/stats_dialog.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {
namespace {

// Saves the window's picture, loads it back as a PNG and compares its size with the client area,
// which excludes the title bar and borders. It returns void because ASSERT_TRUE needs that.
void expect_picture_of(wxWindow& window, std::string_view name) {
  const std::string path = testing::save_screenshot(window, name);
  wxImage picture;
  // A failure here leaves only this function. The caller goes on, so in the dialog test the dialog
  // is still destroyed and the remaining ones are still drawn.
  ASSERT_TRUE(picture.LoadFile(to_wx(path), wxBITMAP_TYPE_PNG)) << path;
  EXPECT_EQ(picture.GetSize(), window.GetClientSize()) << path;
}

TEST(Screenshots, MainWindowReadyScreen) {
  const MainWindowXrc loaded = load_main_window(nullptr, /*owned=*/true);
  const MainWindow window = build_main_window(loaded);
  apply_ui_language(window, Language::English);
  // The ready screen as a working start shows it: the review controls hidden.
  for (wxWindow* review : std::initializer_list<wxWindow*>{
           window.label_prompt_heading.get(), window.text_prompt.get(),
           window.panel_guess_ratings.get(), window.label_response_heading.get(),
           window.text_response.get(), window.button_review_audio.get(),
           window.panel_feedback_ratings.get()}) {
    review->Hide();
  }
  window.list_ready_cards.get()->Append(std::vector<wxString>{"Capital of France", "2 + 2"});
  window.choice_ready_card_filter.get()->SetSelection(0);
  // Hiding a control does not move its neighbours; the sizers close the gaps only when the layout
  // runs again, so this has to follow the calls above and come before the picture.
  window.panel_root.get()->Layout();
  expect_picture_of(*window.window.get(), "window");
}

TEST(Screenshots, EveryDialog) {
  // Each name is paired with a function rather than a finished dialog, so a dialog is built only
  // when its turn comes. The lambdas keep just the dialog root from what the loader returns, which
  // is enough to draw and destroy it.
  const std::pair<std::string_view, std::function<DialogRoot()>> dialogs[] = {
      {"dialog_card_editor", [] { return load_card_editor_dialog(nullptr, false).dialog; }},
      {"dialog_card_batch", [] { return load_card_batch_dialog(nullptr, false).dialog; }},
      {"dialog_card_details", [] { return load_card_details_dialog(nullptr, false).dialog; }},
      {"dialog_stats", [] { return load_stats_dialog(nullptr, false).dialog; }},
      {"dialog_exam_summary", [] { return load_exam_summary_dialog(nullptr, false).dialog; }},
      {"dialog_exam_setup", [] { return load_exam_setup_dialog(nullptr, false).dialog; }},
      {"dialog_exam_question", [] { return load_exam_question_dialog(nullptr, false).dialog; }},
      {"dialog_exam_grade", [] { return load_exam_grade_dialog(nullptr, false).dialog; }},
      {"dialog_deck_properties_editor",
       [] { return load_deck_properties_dialog(nullptr, false).dialog; }},
      {"dialog_options", [] { return load_options_dialog(nullptr, false).dialog; }},
  };
  for (const auto& [name, load] : dialogs) {
    DialogRoot root = load();
    expect_picture_of(*root.get(), name);
    // These dialogs have no parent that would delete them, so each one is destroyed here.
    root.get()->Destroy();
  }
  // The toolkit defers the deletion of top-level windows, so the queue is run once for all of them
  // before the test ends.
  testing::process_pending_events();
}

}  // namespace
}  // namespace velmor
