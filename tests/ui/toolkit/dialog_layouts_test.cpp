// The ten dialog layouts as their loaders deliver them: the common shape, every named object
// with its class, label, style, size and sizer item, the records' handles in document order,
// and the life of a dialog from load to destruction.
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

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/sizer.h>

#include "support/layout_checks.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/layout_documents.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

using ::testing::IsEmpty;
using testing::ObjectRow;

// A loaded dialog with its record's handles, in record order.
struct LoadedDialog {
  // Moved out of the record. Because the loaders in the table below are called with true, the
  // dialog is destroyed together with this root.
  DialogRoot root;
  // Plain pointers that own nothing, so they may be used only while root is alive. An entry is
  // null when the record has no window for that object.
  std::vector<wxWindow*> handles;
};

// Takes the record by value but the handles by reference, so the handles still refer to the
// caller's record after it has been moved from. They are read here, after that move, and must
// still give their windows; if they did not, the names test would print "(none)" for them.
template <typename Record, typename... Handles>
LoadedDialog loaded(Record record, const Handles&... handles) {
  // Only the dialog root leaves the record. The rest of the record ends with this call, which is
  // why the window pointers are copied out first.
  return {std::move(record.dialog), {handles.get()...}};
}

// One row of the table that the looping tests share. The names and titles are views, which is
// sound here because the table fills them from string literals.
struct ExpectedDialog {
  std::string_view root_name;
  std::string_view title;
  wxSize size;
  // Loads the dialog under the given parent and lists its handles in the same order as objects
  // below.
  std::function<LoadedDialog(wxWindow*)> load;
  std::vector<ObjectRow> objects;  // document order, root panel first
};

// Style for boxes that show long text: it can be selected and scrolled but not changed.
const long kReadOnly = wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP;
const long kEditable = wxTE_MULTILINE | wxTE_WORDWRAP;
// Sizer flags for the items between the status line and the button row. There is no top border,
// because the item above already leaves its own 12 pixels below it; with wxALL two neighbours
// would stand 24 apart.
const int kMiddle = wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND;

// Names only the object and its class; the other fields keep the defaults of the row type.
ObjectRow root_panel(std::string_view name) {
  return {name, "wxPanel"};
}
// The status line comes first in its panel, so it takes its border on all sides: nothing above it
// would supply the top gap.
ObjectRow status(std::string_view name, std::string_view label) {
  return {name, "wxStaticText", label, 0, wxDefaultSize, wxALL | wxEXPAND, 12};
}
ObjectRow heading(std::string_view name, std::string_view label) {
  return {name, "wxStaticText", label, 0, wxDefaultSize, kMiddle, 12};
}
// The width of -1 is the toolkit's "no preference", so only the height is laid down and wxEXPAND
// in kMiddle decides the width.
ObjectRow text_box(std::string_view name, long style, int height) {
  return {name, "wxTextCtrl", std::nullopt, style, wxSize(-1, height), kMiddle, 12};
}
// A one-line field with no size of its own. The exam dialogs pass wxTE_PROCESS_ENTER, with which
// the control reports the Enter key as an event of its own.
ObjectRow line(std::string_view name, long style = 0) {
  return {name, "wxTextCtrl", std::nullopt, style, wxDefaultSize, kMiddle, 12};
}
// The left button of the row. Its right border of 8 is the whole gap between the two buttons, as
// the second one has no border.
ObjectRow first_button(std::string_view name, std::string_view label) {
  return {name, "wxButton", label, 0, wxDefaultSize, wxRIGHT, 8};
}
ObjectRow second_button(std::string_view name, std::string_view label) {
  return {name, "wxButton", label, 0, wxDefaultSize, wxALIGN_CENTER_VERTICAL, 0};
}
// The dialogs with a "Save Report" button give their second button no alignment flag, unlike
// second_button, so the two helpers can't be swapped.
ObjectRow report_second_button(std::string_view name, std::string_view label) {
  return {name, "wxButton", label, 0, wxDefaultSize, 0, 0};
}
// Grid cells carry no border, because the spacing comes from the grid's own gaps of 12.
ObjectRow grid_label(std::string_view name, std::string_view label) {
  return {name, "wxStaticText", label, 0, wxDefaultSize, wxALIGN_CENTER_VERTICAL, 0};
}
// The class is a parameter because grids mix text fields, choices, a spin control and a check box.
// The label stays nullopt except for the check box, which shows its own text; nullopt is not the
// same as an expected empty label.
ObjectRow grid_field(std::string_view name, std::string_view class_name,
                     std::optional<std::string_view> label = std::nullopt) {
  return {name, class_name, label, 0, wxDefaultSize, wxEXPAND, 0};
}

// Each entry serves all four looping tests, so a new dialog needs only a new entry. Two positions
// matter: the first object must be the root panel, and the last handle must be the second button
// of the row. The handles and the objects must follow one order, since their names are compared as
// whole lists.
std::vector<ExpectedDialog> expected_dialogs() {
  return {
      {"dialog_card_editor",
       "Card Editor",
       wxSize(760, 620),
       [](wxWindow* parent) {
         // The argument true makes the record own its dialog, so every pass of a test loop cleans
         // up after itself. The ampersand in labels such as "&Save" marks the access key and
         // belongs to the expected text.
         auto r = load_card_editor_dialog(parent, true);
         return loaded(std::move(r), r.panel_card_editor_root, r.label_card_status,
                       r.label_card_prompt_heading, r.text_card_prompt,
                       r.label_card_response_heading, r.text_card_response, r.button_card_cancel,
                       r.button_card_save);
       },
       {root_panel("panel_card_editor_root"), status("label_card_status", "New card."),
        heading("label_card_prompt_heading", "Prompt"),
        text_box("text_card_prompt", kEditable, 180),
        heading("label_card_response_heading", "Response"),
        text_box("text_card_response", kEditable, 180),
        first_button("button_card_cancel", "Cancel"), second_button("button_card_save", "&Save")}},
      {"dialog_card_batch",
       "Add Card Batch",
       wxSize(760, 620),
       [](wxWindow* parent) {
         auto r = load_card_batch_dialog(parent, true);
         // The response box differs from the prompt box by wxTE_PROCESS_TAB, which lets the
         // control receive the Tab key instead of leaving it to move the focus.
         return loaded(std::move(r), r.panel_card_batch_root, r.label_card_batch_status,
                       r.label_card_batch_prompt_heading, r.text_card_batch_prompt,
                       r.label_card_batch_response_heading, r.text_card_batch_response,
                       r.button_card_batch_close, r.button_card_batch_add);
       },
       {root_panel("panel_card_batch_root"),
        status("label_card_batch_status", "Ready to add cards."),
        heading("label_card_batch_prompt_heading", "Prompt"),
        text_box("text_card_batch_prompt", kEditable, 180),
        heading("label_card_batch_response_heading", "Response"),
        text_box("text_card_batch_response", kEditable | wxTE_PROCESS_TAB, 180),
        first_button("button_card_batch_close", "Close"),
        second_button("button_card_batch_add", "&Add")}},
      {"dialog_card_details",
       "Card Details",
       wxSize(900, 680),
       [](wxWindow* parent) {
         auto r = load_card_details_dialog(parent, true);
         // One read-only box fills the middle, so there is no heading between it and the status
         // line.
         return loaded(std::move(r), r.panel_card_details_root, r.label_card_details_status,
                       r.text_card_details, r.button_card_details_save_report,
                       r.button_card_details_close);
       },
       {root_panel("panel_card_details_root"),
        status("label_card_details_status", "Details for the selected card."),
        text_box("text_card_details", kReadOnly, 380),
        first_button("button_card_details_save_report", "Save Report"),
        report_second_button("button_card_details_close", "Close")}},
      {"dialog_stats",
       "Review Statistics",
       wxSize(820, 560),
       [](wxWindow* parent) {
         auto r = load_stats_dialog(parent, true);
         return loaded(std::move(r), r.panel_stats_root, r.label_stats_status, r.text_stats_summary,
                       r.button_save_report, r.button_continue);
       },
       {root_panel("panel_stats_root"),
        status("label_stats_status", "Statistics for the completed pass."),
        text_box("text_stats_summary", kReadOnly, 280),
        first_button("button_save_report", "Save Report"),
        report_second_button("button_continue", "Continue")}},
      {"dialog_exam_summary",
       "Exam Summary",
       wxSize(680, 500),
       [](wxWindow* parent) {
         auto r = load_exam_summary_dialog(parent, true);
         return loaded(std::move(r), r.panel_exam_summary_root, r.label_exam_summary_status,
                       r.text_exam_summary, r.button_exam_summary_save_report,
                       r.button_exam_summary_ok);
       },
       {root_panel("panel_exam_summary_root"), status("label_exam_summary_status", "Exam Summary"),
        text_box("text_exam_summary", kReadOnly, 340),
        first_button("button_exam_summary_save_report", "Save Report"),
        report_second_button("button_exam_summary_ok", "OK")}},
      {"dialog_exam_setup",
       "Start Exam",
       wxSize(520, 330),
       [](wxWindow* parent) {
         auto r = load_exam_setup_dialog(parent, true);
         // The choice and the check box have no helper of their own. Their rows are written out,
         // yet with the same kMiddle flags and border of 12 as the other middle items.
         return loaded(std::move(r), r.panel_exam_setup_root, r.label_exam_setup_status,
                       r.label_exam_size_mode, r.choice_exam_size_mode, r.label_exam_size_value,
                       r.text_exam_size_value, r.checkbox_exam_exact, r.button_exam_setup_cancel,
                       r.button_exam_setup_start);
       },
       {root_panel("panel_exam_setup_root"),
        status("label_exam_setup_status", "Choose how many active cards to include."),
        heading("label_exam_size_mode", "Exam size"),
        {"choice_exam_size_mode", "wxChoice", std::nullopt, 0, wxDefaultSize, kMiddle, 12},
        heading("label_exam_size_value", "Value"),
        line("text_exam_size_value", wxTE_PROCESS_ENTER),
        {"checkbox_exam_exact", "wxCheckBox", "Exact", 0, wxDefaultSize, kMiddle, 12},
        first_button("button_exam_setup_cancel", "Cancel"),
        second_button("button_exam_setup_start", "Start Exam")}},
      {"dialog_exam_question",
       "Exam Mode",
       wxSize(760, 520),
       [](wxWindow* parent) {
         auto r = load_exam_question_dialog(parent, true);
         // The audio button stands in the column between the prompt and the answer field, not in
         // the button row, so it has the middle items' flags rather than those of first_button.
         return loaded(std::move(r), r.panel_exam_question_root, r.label_exam_question_status,
                       r.label_exam_prompt_heading, r.text_exam_prompt,
                       r.button_exam_question_audio, r.text_exam_answer, r.button_exam_end,
                       r.button_exam_submit);
       },
       {root_panel("panel_exam_question_root"),
        status("label_exam_question_status", "Question."),
        heading("label_exam_prompt_heading", "Prompt"),
        text_box("text_exam_prompt", kReadOnly, 150),
        {"button_exam_question_audio", "wxButton", "Play/Stop Audio (Ctrl+P)", 0, wxDefaultSize,
         kMiddle, 12},
        line("text_exam_answer", wxTE_PROCESS_ENTER),
        first_button("button_exam_end", "End Exam"),
        second_button("button_exam_submit", "Submit Answer")}},
      {"dialog_exam_grade",
       "Grade Exam Answer",
       wxSize(760, 640),
       [](wxWindow* parent) {
         auto r = load_exam_grade_dialog(parent, true);
         // Three heading and box pairs share this dialog, so the boxes are lower than elsewhere:
         // 120 for the prompt and 90 for each of the other two, 300 together.
         return loaded(std::move(r), r.panel_exam_grade_root, r.label_exam_grade_status,
                       r.label_exam_grade_prompt_heading, r.text_exam_grade_prompt,
                       r.label_exam_grade_answer_heading, r.text_exam_grade_answer,
                       r.label_exam_grade_expected_heading, r.text_exam_grade_expected,
                       r.button_exam_grade_no, r.button_exam_grade_yes);
       },
       {root_panel("panel_exam_grade_root"),
        status("label_exam_grade_status", "Count this answer as correct?"),
        heading("label_exam_grade_prompt_heading", "Prompt"),
        text_box("text_exam_grade_prompt", kReadOnly, 120),
        heading("label_exam_grade_answer_heading", "Your answer"),
        text_box("text_exam_grade_answer", kReadOnly, 90),
        heading("label_exam_grade_expected_heading", "Expected response"),
        text_box("text_exam_grade_expected", kReadOnly, 90),
        first_button("button_exam_grade_no", "No"), second_button("button_exam_grade_yes", "Yes")}},
      {"dialog_deck_properties_editor",
       "Edit Deck Properties",
       wxSize(640, 360),
       [](wxWindow* parent) {
         auto r = load_deck_properties_dialog(parent, true);
         // Labels and fields alternate because a grid is filled row by row: four pairs make four
         // rows of two columns.
         return loaded(std::move(r), r.panel_deck_properties_editor_root,
                       r.label_deck_properties_editor_status, r.label_deck_properties_title,
                       r.text_deck_properties_title, r.label_deck_properties_author,
                       r.text_deck_properties_author, r.label_deck_properties_description,
                       r.text_deck_properties_description, r.label_deck_properties_url,
                       r.text_deck_properties_url, r.button_deck_properties_cancel,
                       r.button_deck_properties_save);
       },
       {root_panel("panel_deck_properties_editor_root"),
        status("label_deck_properties_editor_status", "Edit deck metadata."),
        grid_label("label_deck_properties_title", "Title"),
        grid_field("text_deck_properties_title", "wxTextCtrl"),
        grid_label("label_deck_properties_author", "Author"),
        grid_field("text_deck_properties_author", "wxTextCtrl"),
        grid_label("label_deck_properties_description", "Description"),
        grid_field("text_deck_properties_description", "wxTextCtrl"),
        grid_label("label_deck_properties_url", "URL"),
        grid_field("text_deck_properties_url", "wxTextCtrl"),
        first_button("button_deck_properties_cancel", "Cancel"),
        second_button("button_deck_properties_save", "&Save")}},
      {"dialog_options",
       "Options",
       wxSize(560, 420),
       [](wxWindow* parent) {
         auto r = load_options_dialog(parent, true);
         // Eight label and field pairs fill sixteen grid cells. The check box has its text on
         // itself, so the label beside it is empty, but it must stay: without it the check box
         // would move into the label column. The button for old backups is aligned left instead of
         // expanded and stands outside the button row.
         return loaded(
             std::move(r), r.panel_options_root, r.label_options_status, r.label_options_language,
             r.choice_options_language, r.label_options_minimum_cards, r.spin_options_minimum_cards,
             r.label_options_deck_backups, r.choice_options_deck_backups,
             r.label_options_review_db_backups, r.choice_options_review_db_backups,
             r.label_options_sound_notifications, r.choice_options_sound_notifications,
             r.label_options_review_audio, r.choice_options_review_audio,
             r.label_options_calibration_recall_rule, r.choice_options_calibration_recall_rule,
             r.label_options_minimize_to_tray, r.checkbox_options_minimize_to_tray,
             r.button_options_prune_backups, r.button_options_cancel, r.button_options_ok);
       },
       {root_panel("panel_options_root"),
        status("label_options_status", "Options."),
        grid_label("label_options_language", "Language"),
        grid_field("choice_options_language", "wxChoice"),
        grid_label("label_options_minimum_cards", "Minimum cards per session"),
        grid_field("spin_options_minimum_cards", "wxSpinCtrl"),
        grid_label("label_options_deck_backups", "Deck backups"),
        grid_field("choice_options_deck_backups", "wxChoice"),
        grid_label("label_options_review_db_backups", "Review database backups"),
        grid_field("choice_options_review_db_backups", "wxChoice"),
        grid_label("label_options_sound_notifications", "Sound notifications"),
        grid_field("choice_options_sound_notifications", "wxChoice"),
        grid_label("label_options_review_audio", "Audio during reviews"),
        grid_field("choice_options_review_audio", "wxChoice"),
        grid_label("label_options_calibration_recall_rule", "Calibration recall rule"),
        grid_field("choice_options_calibration_recall_rule", "wxChoice"),
        grid_label("label_options_minimize_to_tray", ""),
        grid_field("checkbox_options_minimize_to_tray", "wxCheckBox", "Minimise to system tray"),
        {"button_options_prune_backups", "wxButton", "Delete Old Backups", 0, wxDefaultSize,
         wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_LEFT, 12},
        first_button("button_options_cancel", "Cancel"),
        second_button("button_options_ok", "OK")}},
  };
}

// Gives every test a fresh frame to hang its dialogs on. The frame itself is never shown.
class DialogLayoutsTest : public ::testing::Test {
 protected:
  DialogLayoutsTest() : parent_(new wxFrame(nullptr, wxID_ANY, "parent")) {}
  ~DialogLayoutsTest() override {
    // Destroying a top-level window only schedules its deletion. The pending events are processed
    // afterwards so that the frame, and any dialog still under it, is gone before the next test
    // starts.
    parent_->Destroy();
    testing::process_pending_events();
  }
  // Not deleted here, because the toolkit frees the frame after Destroy().
  wxFrame* parent_;
};

// Checks what the dialogs have in common, from the outside in: the window, its single panel, the
// vertical sizer, and the button row at the end. The ASSERT lines guard pointers used right after
// them, and one that fails ends the test for the remaining dialogs too.
TEST_F(DialogLayoutsTest, EveryDialogHasTheCommonShape) {
  for (const ExpectedDialog& expected_dialog : expected_dialogs()) {
    SCOPED_TRACE(expected_dialog.root_name);
    LoadedDialog dialog = expected_dialog.load(parent_);
    wxDialog& window = *dialog.root.get();
    EXPECT_EQ(from_wx(window.GetName()), expected_dialog.root_name);
    EXPECT_EQ(from_wx(window.GetTitle()), expected_dialog.title);
    // The layout's size, or larger where GTK's controls need more room than it gives.
    EXPECT_GE(window.GetSize().x, expected_dialog.size.x);
    EXPECT_GE(window.GetSize().y, expected_dialog.size.y);
    // A dialog may differ from its layout only if its content explains it. For a layout of 760 by
    // 620, the panel's best size must be wider than 760 or taller than 620 - 40 = 580.
    if (window.GetSize() != expected_dialog.size) {
      const wxSize content = window.GetChildren().front()->GetBestSize();
      EXPECT_TRUE(content.x > expected_dialog.size.x || content.y > expected_dialog.size.y - 40);
    }
    EXPECT_TRUE(testing::has_every_style(
        window, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL));
    EXPECT_EQ(window.GetParent(), parent_);
    ASSERT_EQ(window.GetChildren().size(), 1u);
    wxWindow* const panel = window.GetChildren().front();
    EXPECT_EQ(from_wx(panel->GetName()), expected_dialog.objects.front().name);
    // The cast gives null for a missing sizer as well as for one of another class, so the check
    // below covers both.
    auto* const sizer = dynamic_cast<wxBoxSizer*>(panel->GetSizer());
    ASSERT_NE(sizer, nullptr);
    EXPECT_EQ(sizer->GetOrientation(), wxVERTICAL);
    // The button row: the last item, a horizontal row at the right holding the two buttons.
    wxSizerItem* const row = sizer->GetChildren().back();
    // An item holds a window, a sizer or a spacer. This must be known before the row's sizer is
    // used below.
    ASSERT_TRUE(row->IsSizer());
    EXPECT_EQ(row->GetFlag(), wxLEFT | wxRIGHT | wxBOTTOM | wxALIGN_RIGHT);
    EXPECT_EQ(row->GetBorder(), 12);
    EXPECT_EQ(row->GetSizer()->GetItemCount(), 2u);
    const auto* const row_box = dynamic_cast<const wxBoxSizer*>(row->GetSizer());
    ASSERT_NE(row_box, nullptr);
    EXPECT_EQ(row_box->GetOrientation(), wxHORIZONTAL);
    // With no proportions, spare height is not shared out among the items, so the fixed box
    // heights hold when a dialog grows.
    EXPECT_THAT(testing::items_with_proportion(window), IsEmpty());
  }
}

TEST_F(DialogLayoutsTest, EveryDialogShowsItsButtonRowInside) {
  for (const ExpectedDialog& expected_dialog : expected_dialogs()) {
    LoadedDialog dialog = expected_dialog.load(parent_);
    wxDialog& window = *dialog.root.get();
    // The dialog is shown without a modal loop, so the test carries on at once. The layout and the
    // pending events that follow give the controls their final places before they are measured.
    window.Show();
    window.GetChildren().front()->Layout();
    testing::process_pending_events();
    // The lists end with the right-hand button, the one nearest the bottom right corner. If it
    // fits, the row fits.
    wxWindow* const last_button = dialog.handles.back();
    // The rectangle is relative to the panel, while the limits below come from the dialog. The two
    // can be compared because a dialog's only child is stretched over its whole client area.
    const wxRect button = last_button->GetRect();
    // A button that was never laid out could have an empty rectangle, which would pass both limits
    // below without proving anything.
    EXPECT_GT(button.height, 0) << expected_dialog.root_name;
    EXPECT_LE(button.GetBottom(), window.GetClientSize().y) << expected_dialog.root_name;
    EXPECT_LE(button.GetRight(), window.GetClientSize().x) << expected_dialog.root_name;
  }
}

TEST_F(DialogLayoutsTest, EveryNamedObjectMatchesItsRow) {
  for (const ExpectedDialog& expected_dialog : expected_dialogs()) {
    LoadedDialog dialog = expected_dialog.load(parent_);
    // EXPECT rather than ASSERT, so one run reports every object that differs, in every dialog.
    for (const ObjectRow& row : expected_dialog.objects) {
      EXPECT_THAT(testing::mismatches(*dialog.root.get(), row), IsEmpty())
          << expected_dialog.root_name;
    }
  }
}

// Ties the record's members to the layout. Comparing whole lists catches a missing, an extra and a
// swapped handle alike, and shows where in the order it happened.
TEST_F(DialogLayoutsTest, RecordsHoldEveryNamedObjectInDocumentOrder) {
  for (const ExpectedDialog& expected_dialog : expected_dialogs()) {
    LoadedDialog dialog = expected_dialog.load(parent_);
    std::vector<std::string> names;
    for (wxWindow* handle : dialog.handles) {
      // A null handle becomes a visible entry instead of a crash, so the comparison still shows
      // which object is missing.
      names.push_back(handle == nullptr ? "(none)" : from_wx(handle->GetName()));
    }
    std::vector<std::string> expected;
    for (const ObjectRow& row : expected_dialog.objects)
      expected.emplace_back(row.name);
    EXPECT_EQ(names, expected) << expected_dialog.root_name;
  }
}

// Covers what the object rows leave out: the entries of the choices, the range of the spin
// control, and the values before any code fills the dialogs in.
TEST_F(DialogLayoutsTest, ChoicesSpinAndCheckBoxesStartAsTheLayoutsSay) {
  struct ChoiceCase {
    std::string_view name;
    std::vector<std::string> items;
    int selection;
  };
  const ChoiceCase choices[] = {
      {"choice_options_language", {"English", "Spanish"}, wxNOT_FOUND},
      {"choice_options_deck_backups", {"Full", "Last only", "None"}, wxNOT_FOUND},
      {"choice_options_review_db_backups", {"On session start", "Off"}, wxNOT_FOUND},
      {"choice_options_sound_notifications",
       {"Never", "Always", "When Velmor is visible", "When Velmor is in the system tray"},
       wxNOT_FOUND},
      {"choice_options_review_audio", {"No audio", "Manual", "Automatic"}, wxNOT_FOUND},
      {"choice_options_calibration_recall_rule",
       {"Lenient: Hard, Good, and Easy count as recalled",
        "Strict: Good and Easy count as recalled"},
       wxNOT_FOUND},
  };
  const OptionsDialog options = load_options_dialog(parent_, true);
  for (const ChoiceCase& c : choices) {
    // Looked up by name so that one table can drive the loop. The cast also fails if a window of
    // that name is not a choice, and the ASSERT stops before the null would be used.
    auto* const choice = dynamic_cast<wxChoice*>(options.dialog.get()->FindWindow(to_wx(c.name)));
    ASSERT_NE(choice, nullptr) << c.name;
    EXPECT_EQ(testing::choice_items(*choice), c.items) << c.name;
  }
  const wxSpinCtrl& spin = *options.spin_options_minimum_cards.get();
  EXPECT_EQ(spin.GetMin(), 0);
  EXPECT_EQ(spin.GetMax(), 100000);
  EXPECT_EQ(spin.GetValue(), 0);
  EXPECT_FALSE(options.checkbox_options_minimize_to_tray.get()->GetValue());

  const ExamSetupDialog setup = load_exam_setup_dialog(parent_, true);
  const wxChoice& mode = *setup.choice_exam_size_mode.get();
  // The count comes first, since asking for an entry past the end is an error in the toolkit.
  ASSERT_EQ(mode.GetCount(), 2u);
  EXPECT_EQ(from_wx(mode.GetString(0)), "Number of questions");
  EXPECT_EQ(from_wx(mode.GetString(1)), "Percentage of active cards");
  // The exam size starts on entry 0, "Number of questions".
  EXPECT_EQ(mode.GetSelection(), 0);
  EXPECT_FALSE(setup.checkbox_exam_exact.get()->GetValue());
}

TEST_F(DialogLayoutsTest, FlexGridsHaveTwoColumnsWithTheSecondGrowing) {
  const DeckPropertiesDialog deck = load_deck_properties_dialog(parent_, true);
  const OptionsDialog options = load_options_dialog(parent_, true);
  // The grids are reached through a label in each of them. The casts give the list one element
  // type, wxWindow*.
  for (wxWindow* label : {static_cast<wxWindow*>(deck.label_deck_properties_title.get()),
                          static_cast<wxWindow*>(options.label_options_language.get())}) {
    auto* const grid = dynamic_cast<wxFlexGridSizer*>(label->GetContainingSizer());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetCols(), 2);
    EXPECT_EQ(grid->GetVGap(), 12);
    EXPECT_EQ(grid->GetHGap(), 12);
    // Columns count from 0, so this is the second one, which holds the fields. It takes up the
    // extra width while the labels keep theirs.
    EXPECT_TRUE(grid->IsColGrowable(1));
    const std::string name = from_wx(label->GetName());
    // The row goes by the name of the label in the grid, and describes how the grid itself sits in
    // the panel: like any other middle item, with kMiddle and a border of 12.
    const testing::SizerRow item{name, "wxFlexGridSizer", 0, kMiddle, 12};
    EXPECT_THAT(testing::mismatches(*label->GetParent(), item), IsEmpty());
  }
}

TEST_F(DialogLayoutsTest, EachLoadGivesAnIndependentDialogThatItsDestroyerRemoves) {
  // Loaded with false, so neither record destroys its dialog and the test has to do it.
  CardEditorDialog first = load_card_editor_dialog(parent_, false);
  CardEditorDialog second = load_card_editor_dialog(parent_, false);
  ASSERT_NE(first.dialog.get(), second.dialog.get());
  // ChangeValue sets the text without sending a text event.
  first.text_card_prompt.get()->ChangeValue("only in the first");
  EXPECT_THAT(from_wx(second.text_card_prompt.get()->GetValue()), IsEmpty());

  first.dialog.get()->Destroy();  // what a runner does once the modal loop has ended
  // The dialog's handle must report it gone straight after Destroy(), although the toolkit may
  // free the window later. The prompt inside it is checked only after the pending events have run.
  EXPECT_FALSE(first.dialog.handle().exists());
  testing::process_pending_events();
  EXPECT_FALSE(first.text_card_prompt.exists());
  EXPECT_TRUE(second.text_card_prompt.exists());
  second.dialog.get()->Destroy();
}

TEST_F(DialogLayoutsTest, OwnedRecordsDestroyTheirDialogAndUnownedOnesLeaveIt) {
  // Declared outside the block so that they outlive both records. They only watch the dialogs and
  // keep neither alive.
  WindowHandle<wxDialog> owned_dialog;
  WindowHandle<wxDialog> unowned_dialog;
  {
    const StatsDialog owned = load_stats_dialog(parent_, true);
    const StatsDialog unowned = load_stats_dialog(parent_, false);
    owned_dialog = owned.dialog.handle();
    unowned_dialog = unowned.dialog.handle();
  }
  // The owned dialog was told to go when its record ended; this lets the toolkit finish the
  // deletion.
  testing::process_pending_events();
  EXPECT_FALSE(owned_dialog.exists());
  // ASSERT, because the next line uses the pointer. The unowned dialog is left to its holder, here
  // the test.
  ASSERT_TRUE(unowned_dialog.exists());
  unowned_dialog.get()->Destroy();
}

TEST_F(DialogLayoutsTest, AResizedDialogKeepsItsTextBoxHeights) {
  const CardEditorDialog editor = load_card_editor_dialog(parent_, true);
  wxDialog& dialog = *editor.dialog.get();
  dialog.SetSize(wxSize(900, 900));
  dialog.Layout();
  // The sizer belongs to the panel, not to the dialog, so the panel is laid out as well before
  // anything is measured.
  editor.panel_card_editor_root.get()->Layout();
  EXPECT_EQ(editor.text_card_prompt.get()->GetSize().y, 180);
  EXPECT_EQ(editor.text_card_response.get()->GetSize().y, 180);
  // The lower limit is 760 - 24 - 40 = 696, where 24 is the left and right border of 12 each. At a
  // width of 900 the borders leave at most 876 for the box.
  EXPECT_GT(editor.text_card_prompt.get()->GetSize().x, 760 - 2 * 12 - 40);
}

TEST(DialogLayoutLoading, BrokenLayoutsStopWithTheTextThatNamesTheProblem) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::string good(layout_text("dialog_stats"));
  // Returns a changed copy and leaves good as it was. The text to replace must occur in the
  // layout: otherwise find gives npos and replace throws. Only the first occurrence changes.
  const auto replaced = [&good](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // The three cases fail at different stages: a zero byte within the data, text that isn't XML,
  // and a valid layout without the wanted root. The length 22 is 10 + 1 + 11 characters; without
  // it the string would end at the zero byte, after 10.
  const Case cases[] = {
      {std::string("<resource>\0</resource>", 22), "Failed to load XRC data: Invalid XRC data"},
      {"not a layout", "Failed to load XRC data: Failed to load XRC from string"},
      {replaced("name=\"dialog_stats\"", "name=\"dialog_other\""),
       "Failed to load XRC root object: dialog_stats"},
  };
  for (const Case& c : cases) {
    try {
      load_dialog_root(c.text, "dialog_stats", nullptr, true);
      // Reached only when the load did not throw. An exception of another type isn't caught here
      // and fails the test through the framework.
      ADD_FAILURE() << "no failure for " << c.expected;
    } catch (const UiFatalError& failure) {
      EXPECT_EQ(std::string(failure.what()), c.expected);
    }
  }
  // The embedded layout still loads afterwards.
  EXPECT_TRUE(load_stats_dialog(nullptr, true).text_stats_summary.exists());
}

TEST(DialogLayoutLoading, EachLoadReplacesTheEarlierCopyWhateverTheWorkingFolderHolds) {
  // A file in the working folder named like a document must not keep an earlier copy in use.
  const testing::TempDir folder;
  testing::write_file(folder / "dialog_stats", "not a layout");
  // Remembers the working folder when it is built, before the change below, and restores it even
  // if the test leaves early. It is declared after the temporary folder and so destroyed before
  // it: the process has left the folder by the time that object ends.
  struct WorkingFolder {
    std::filesystem::path previous = std::filesystem::current_path();
    ~WorkingFolder() { std::filesystem::current_path(previous); }
  } const restore;
  std::filesystem::current_path(folder.path());
  EXPECT_TRUE(load_stats_dialog(nullptr, true).text_stats_summary.exists());
  std::string without_summary(layout_text("dialog_stats"));
  const std::string_view name = "name=\"text_stats_summary\"";
  // Renames one object, so the two versions of the document can be told apart by which name is
  // found.
  without_summary.replace(without_summary.find(name), name.size(), "name=\"text_other\"");
  const DialogRoot broken = load_dialog_root(without_summary, "dialog_stats", nullptr, true);
  // Finding the old name here would mean that the copy from the earlier load was still in use. The
  // last line checks the other direction: the changed copy must give way to the embedded one.
  EXPECT_EQ(find_named_window(*broken.get(), "text_stats_summary"), nullptr);
  EXPECT_NE(find_named_window(*broken.get(), "text_other"), nullptr);
  EXPECT_TRUE(load_stats_dialog(nullptr, true).text_stats_summary.exists());
}

}  // namespace
}  // namespace velmor
