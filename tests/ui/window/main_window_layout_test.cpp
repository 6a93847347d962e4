// The "window" layout as loaded: every named control with its class, label, style, size and
// sizer item; the menus with their items, labels, help strings and check marks; and the
// record's handles naming the right windows.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/xrc/xmlres.h>

#include "support/layout_checks.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/window/main_window.hpp"

namespace velmor {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::ObjectRow;

// Shared by the cycle summary, the prompt and the response, the three text boxes that only show
// text. Changing it changes what the layout must declare for all three at once.
const long kReadOnlyText = wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP;
// Leaves out wxTOP on purpose of spacing: a stacked item gets its upper gap from the bottom border
// of the item above. With the border of 12 used in the rows below, label_status (wxALL) and the
// panel under it stand 12 apart, where wxALL on both would give 24.
const int kMiddle = wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND;
// For items stacked inside a panel, which need no side borders of their own. In rows with a border
// of 0 the wxBOTTOM bit adds no space but is still part of the flags the row states;
// button_reveal_response pairs it with 6.
const int kBottomExpand = wxBOTTOM | wxEXPAND;

// Columns run: name, class, label, style, size, sizer flags, border. std::nullopt stands where a
// row states no label, and panel_root stops after its class. Labels keep the mnemonic mark, so
// "Fi&lter text" includes its ampersand. In wxSize(-1, 120) the -1 is the toolkit's default
// coordinate: only the height is fixed. A row added here also needs an entry in the handle list of
// RecordHandlesNameTheirOwnWindows, which compares the two counts.
const ObjectRow kControls[] = {
    {"panel_root", "wxPanel"},
    {"label_status", "wxStaticText", "Loading deck.", 0, wxDefaultSize, wxALL | wxEXPAND, 12},
    {"panel_start_cycle", "wxPanel", std::nullopt, 0, wxDefaultSize, kMiddle, 12},
    {"text_cycle_summary", "wxTextCtrl", std::nullopt, kReadOnlyText, wxSize(-1, 120),
     kBottomExpand, 0},
    {"label_ready_cards_heading", "wxStaticText", "Cards in this pass", 0, wxDefaultSize,
     kBottomExpand, 0},
    {"list_ready_cards", "wxListBox", std::nullopt, 0, wxSize(-1, 220), kBottomExpand, 0},
    {"label_ready_card_text_filter", "wxStaticText", "Fi&lter text", 0, wxDefaultSize,
     wxALIGN_CENTER_VERTICAL, 0},
    {"text_ready_card_filter", "wxTextCtrl", std::nullopt, 0, wxDefaultSize, wxEXPAND, 0},
    {"label_ready_card_filter", "wxStaticText", "Card filter", 0, wxDefaultSize,
     wxALIGN_CENTER_VERTICAL, 0},
    {"choice_ready_card_filter", "wxChoice", std::nullopt, 0, wxDefaultSize, wxEXPAND, 0},
    {"button_ready_add_card", "wxButton", "Add Card", 0, wxDefaultSize, wxRIGHT, 8},
    {"button_ready_edit_card", "wxButton", "Edit Selected", 0, wxDefaultSize, wxRIGHT, 8},
    {"button_ready_remove_card", "wxButton", "Remove Selected", 0, wxDefaultSize,
     wxALIGN_CENTER_VERTICAL, 0},
    {"button_start_cycle", "wxButton", "&Start", 0, wxDefaultSize, wxRIGHT, 8},
    {"button_force_start_cycle", "wxButton", "&Force Start", 0, wxDefaultSize, wxRIGHT, 8},
    {"button_review_flagged_cards", "wxButton", "Review Flagged", 0, wxDefaultSize, wxRIGHT, 8},
    {"button_start_exam", "wxButton", "Start Exam", 0, wxDefaultSize, wxRIGHT, 8},
    {"button_start_quit", "wxButton", "&Quit", 0, wxDefaultSize, wxALIGN_CENTER_VERTICAL, 0},
    {"label_prompt_heading", "wxStaticText", "Prompt", 0, wxDefaultSize, kMiddle, 12},
    {"text_prompt", "wxTextCtrl", std::nullopt, kReadOnlyText, wxSize(-1, 150), kMiddle, 12},
    {"panel_guess_ratings", "wxPanel", std::nullopt, 0, wxDefaultSize, kMiddle, 12},
    {"label_guess_instruction", "wxStaticText", "Guess before response.", 0, wxDefaultSize,
     kBottomExpand, 0},
    {"button_reveal_response", "wxButton", "Reveal Response", 0, wxDefaultSize, kBottomExpand, 6},
    {"button_guess_0", "wxButton", "0. End this pass now", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_guess_1", "wxButton", "1. Don't know", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_guess_2", "wxButton", "2. Probably don't know", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_guess_3", "wxButton", "3. Probably know", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_guess_4", "wxButton", "4. Certainly know", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_guess_flag_card", "wxButton", "Flag Card", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_guess_defer_card", "wxButton", "Defer Card until Tomorrow", 0, wxDefaultSize, wxEXPAND,
     0},
    {"label_response_heading", "wxStaticText", "Response", 0, wxDefaultSize, kMiddle, 12},
    {"text_response", "wxTextCtrl", std::nullopt, kReadOnlyText, wxSize(-1, 150), kMiddle, 12},
    {"button_review_audio", "wxButton", "Play/Stop Audio (Ctrl+P)", 0, wxDefaultSize, kMiddle, 12},
    {"panel_feedback_ratings", "wxPanel", std::nullopt, 0, wxDefaultSize, kMiddle, 12},
    {"label_feedback_instruction", "wxStaticText", "Recall feedback.", 0, wxDefaultSize,
     kBottomExpand, 0},
    {"button_feedback_0", "wxButton", "0. End this pass now", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_feedback_1", "wxButton", "1. Again", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_feedback_2", "wxButton", "2. Hard", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_feedback_3", "wxButton", "3. Good", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_feedback_4", "wxButton", "4. Easy", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_feedback_flag_card", "wxButton", "Flag Card", 0, wxDefaultSize, wxEXPAND, 0},
    {"button_feedback_edit_card", "wxButton", "Edit Card", 0, wxDefaultSize, wxTOP | wxEXPAND, 6},
};

// A sizer is not a window and has no name to find it by, so a row reaches it through a control
// laid out in it: button_start_cycle stands for the horizontal row of start buttons. Moving that
// control to another sizer therefore changes which sizer the row describes. The grid kinds have no
// orientation and carry 0 in that column. Rows that end after the orientation leave flags and
// border at their defaults.
const testing::SizerRow kSizers[] = {
    {"label_status", "wxBoxSizer", wxVERTICAL},
    {"text_cycle_summary", "wxBoxSizer", wxVERTICAL},
    {"label_ready_card_text_filter", "wxFlexGridSizer", 0, kBottomExpand, 0},
    {"button_ready_add_card", "wxBoxSizer", wxHORIZONTAL, wxBOTTOM | wxALIGN_LEFT, 0},
    {"button_start_cycle", "wxBoxSizer", wxHORIZONTAL, wxALIGN_LEFT, 0},
    {"label_guess_instruction", "wxBoxSizer", wxVERTICAL},
    {"button_guess_0", "wxGridBagSizer", 0, wxEXPAND, 0},
    {"label_feedback_instruction", "wxBoxSizer", wxVERTICAL},
    {"button_feedback_0", "wxGridBagSizer", 0, wxEXPAND, 0},
};

// Where one button must sit in a wxGridBagSizer. The test passes these numbers unchanged to
// wxGBPosition and wxGBSpan, which both take the row value before the column value.
struct GridCell {
  std::string_view name;
  // Row and column count from 0, spans count cells from 1. So {2, 1, 1, 2} for
  // button_guess_defer_card means the third row, starting in the second column, one row high and
  // two columns wide: it covers columns 1 and 2.
  int row, column, row_span, column_span;
};

// Two grids share this table, since a cell is looked up by its button and not by its grid. They
// differ after the fifth button: the guess grid puts its flag button on a third row beside the
// wide defer button, the feedback grid fills the free cell at row 1, column 2.
// button_feedback_edit_card has no cell here; only its row in kControls describes it.
const GridCell kGridCells[] = {
    {"button_guess_0", 0, 0, 1, 1},
    {"button_guess_1", 0, 1, 1, 1},
    {"button_guess_2", 0, 2, 1, 1},
    {"button_guess_3", 1, 0, 1, 1},
    {"button_guess_4", 1, 1, 1, 1},
    {"button_guess_flag_card", 2, 0, 1, 1},
    {"button_guess_defer_card", 2, 1, 1, 2},
    {"button_feedback_0", 0, 0, 1, 1},
    {"button_feedback_1", 0, 1, 1, 1},
    {"button_feedback_2", 0, 2, 1, 1},
    {"button_feedback_3", 1, 0, 1, 1},
    {"button_feedback_4", 1, 1, 1, 1},
    {"button_feedback_flag_card", 1, 2, 1, 1},
};

// The expected state of one menu entry. The views point at string literals, which live as long as
// the program, so rows can be copied freely.
struct MenuItemRow {
  // The XRC name, compared through its numeric id and not as text; see xrc_id.
  std::string_view name;
  // The full label with the mnemonic ampersand and, after a tab, the accelerator: "&Open
  // Deck\tCtrl-O". A change to either part shows up as a different label.
  std::string_view label;
  std::string_view help;
  // Tells the kind of item, not whether it is ticked now. The toolkit counts radio items as
  // checkable too.
  bool checkable;
};

// One top-level menu. The items sit in a vector because the menus differ in length.
struct MenuRow {
  std::string_view label;
  std::vector<MenuItemRow> items;
};

// Order matters at both levels: the index here is the position in the menu bar, and the items are
// compared one by one in menu order. A separator is an item in the toolkit's list as well, so
// adding one to the layout would break the count for its menu. Only the View items, which choose
// the sort key and direction, are checkable.
const MenuRow kMenus[] = {
    {"&File",
     {{"menu_open_deck", "&Open Deck\tCtrl-O", "Open a different deck file", false},
      {"menu_recent_decks", "&Recent Decks", "", false},
      {"menu_deck_properties", "Deck &Properties", "Show current deck metadata", false},
      {"menu_edit_deck_properties", "Edit Deck &Metadata", "Edit current deck metadata", false},
      {"menu_options", "&Options", "Change application settings", false},
      {"menu_learning_dashboard", "&Learning Dashboard\tCtrl-L", "Show deck learning summary",
       false},
      {"menu_scrub_review_database", "Scrub Review &Database",
       "Delete dormant review database data", false},
      {"menu_reclaim_database_space", "Reclaim Database &Space",
       "Vacuum the review database to reclaim unused space", false},
      {"menu_quit", "&Quit", "Close the application", false}}},
    {"&Cards",
     {{"menu_add_card", "&Add Card\tCtrl-N", "Add a new prompt and response pair", false},
      {"menu_add_card_batch", "Add Card &Batch", "Add several prompt and response pairs", false},
      {"menu_edit_card", "&Edit Selected Card\tCtrl-E",
       "Edit the selected prompt and response pair", false},
      {"menu_remove_card", "&Remove Selected Card\tDelete",
       "Remove the selected prompt and response pair", false},
      {"menu_toggle_card_suspension", "Su&spend Selected Card",
       "Suspend or unsuspend the selected card", false},
      {"menu_toggle_card_flag", "&Flag Selected Card\tCtrl-F", "Flag or unflag the selected card",
       false},
      {"menu_review_flagged_cards", "Review Flagged &Cards",
       "Review all flagged cards that are not suspended or deferred", false},
      {"menu_toggle_card_deferral", "&Defer Selected Card until Tomorrow\tCtrl-D",
       "Temporarily defer the selected card", false},
      {"menu_toggle_card_reversal", "Make Selected Card Re&versible\tCtrl-R",
       "Add or remove the generated reverse card", false},
      {"menu_toggle_card_reversal_exclusion", "Mark Selected Card &Non-Reversible",
       "Exclude or include the selected card in bulk reversal", false},
      {"menu_make_eligible_cards_reversible", "Make &Possible Cards Reversible",
       "Make every eligible card reversible", false},
      {"menu_undo_last_bulk_reversal", "Undo Last B&ulk Reversal",
       "Remove reverse cards created by the latest bulk reversal", false}}},
    {"&View",
     {{"menu_sort_deck_order", "&Deck Order", "Sort the ready list in deck order", true},
      {"menu_sort_next_scheduled", "&Next Scheduled Review",
       "Sort the ready list by next scheduled review", true},
      {"menu_sort_last_reviewed", "&Last Reviewed",
       "Sort the ready list by most recent review first", true},
      {"menu_sort_prompt_text", "&Prompt Text", "Sort the ready list by prompt text", true},
      {"menu_sort_response_text", "&Response Text", "Sort the ready list by response text", true},
      {"menu_sort_estimated_recall", "Estimated Re&call", "Sort the ready list by estimated recall",
       true},
      {"menu_sort_ascending", "&Ascending", "Sort the ready list in ascending order", true},
      {"menu_sort_descending", "Descendin&g", "Sort the ready list in descending order", true}}},
    {"&Help",
     {{"menu_user_guide", "&User Guide", "Open the user guide", false},
      {"menu_report_bug", "Report &Bug", "Open the Velmor new ticket page", false},
      {"menu_project_wiki", "Project &Wiki", "Open the Velmor project wiki", false},
      {"menu_about", "&About Velmor", "Show authorship and support information", false}}},
};

// GetXRCID gives the same number for the same name throughout a run, and makes up a new one for a
// name it has not met. A misspelled name thus raises no error here; it shows only as an id that
// differs from the item's.
int xrc_id(std::string_view name) {
  return wxXmlResource::GetXRCID(to_wx(name));
}

// GoogleTest builds a new fixture for each test, so each one examines a freshly loaded window and
// cannot be affected by another.
class MainWindowLayoutTest : public ::testing::Test {
 protected:
  // No parent is passed, so the frame stands alone. It is loaded with owned set to true and the
  // class has no teardown of its own; AcceleratorsFromEveryFocus passes false and destroys its
  // frame itself.
  MainWindowXrc loaded_ = load_main_window(nullptr, /*owned=*/true);
  // Initialised from loaded_, so it must stay declared after it: members are set up in declaration
  // order.
  wxFrame& frame_ = *loaded_.window.get();
};

TEST_F(MainWindowLayoutTest, FrameHasTitleSizeStyleAndOnePanel) {
  EXPECT_EQ(from_wx(frame_.GetTitle()), "Velmor Review");
  EXPECT_EQ(frame_.GetSize(), wxSize(820, 760));
  EXPECT_TRUE(testing::has_every_style(frame_, wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL));
  // An assertion that stops the test, because front() on the next line needs a list that is not
  // empty.
  ASSERT_EQ(frame_.GetChildren().size(), 1u);
  EXPECT_EQ(frame_.GetChildren().front()->GetName(), "panel_root");
  // Loading alone must leave the frame hidden, so that a caller can wire and fill it before
  // calling Show().
  EXPECT_FALSE(frame_.IsShown());
}

TEST_F(MainWindowLayoutTest, EveryNamedControlMatchesItsRow) {
  for (const ObjectRow& row : kControls) {
    // Matching against IsEmpty prints the returned differences on failure, and EXPECT lets the
    // loop go on, so one run reports the faults of all rows.
    EXPECT_THAT(testing::mismatches(frame_, row), IsEmpty());
  }
  // The rows have no column for a proportion, so one sweep over the whole frame covers it: the
  // list of items that have one must be empty.
  EXPECT_THAT(testing::items_with_proportion(frame_), IsEmpty());
}

TEST_F(MainWindowLayoutTest, UnnamedSizersHaveTheirKindAndItemFlags) {
  // Flags and border here belong to the sizer as an item of its parent sizer, not to the control
  // that names it.
  for (const testing::SizerRow& row : kSizers) {
    EXPECT_THAT(testing::mismatches(frame_, row), IsEmpty());
  }
}

TEST_F(MainWindowLayoutTest, RatingButtonsSitInTheirGridCells) {
  for (const GridCell& cell : kGridCells) {
    wxWindow* const window = frame_.FindWindow(to_wx(cell.name));
    ASSERT_NE(window, nullptr) << cell.name;
    // GetContainingSizer returns the base type. The cast gives null if the button sits in another
    // kind of sizer, and the assertion after it stops the test before the grid is used.
    auto* const grid = dynamic_cast<wxGridBagSizer*>(window->GetContainingSizer());
    ASSERT_NE(grid, nullptr) << cell.name;
    EXPECT_EQ(grid->GetItemPosition(window), wxGBPosition(cell.row, cell.column)) << cell.name;
    EXPECT_EQ(grid->GetItemSpan(window), wxGBSpan(cell.row_span, cell.column_span)) << cell.name;
    // The grid can be reached only through its buttons, so the gaps are checked again for each
    // cell. That repeats work but covers both grids without naming them.
    EXPECT_EQ(grid->GetVGap(), 8) << cell.name;
    EXPECT_EQ(grid->GetHGap(), 8) << cell.name;
  }
}

TEST_F(MainWindowLayoutTest, FilterRowIsATwoColumnGridGrowingItsSecondColumn) {
  wxWindow* const label = frame_.FindWindow("label_ready_card_text_filter");
  auto* const grid = dynamic_cast<wxFlexGridSizer*>(label->GetContainingSizer());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->GetCols(), 2);
  EXPECT_EQ(grid->GetHGap(), 8);
  EXPECT_EQ(grid->GetVGap(), 0);
  // Columns count from 0. Column 1 takes the spare width when the window grows, while column 0
  // keeps the width its widest item needs.
  EXPECT_TRUE(grid->IsColGrowable(1));
  EXPECT_FALSE(grid->IsColGrowable(0));
  auto* const choice = dynamic_cast<wxChoice*>(frame_.FindWindow("choice_ready_card_filter"));
  ASSERT_NE(choice, nullptr);
  // The choices must match in number and in order, not just be present.
  EXPECT_THAT(testing::choice_items(*choice),
              ElementsAreArray(
                  {"All cards", "Due cards", "New cards", "Not due cards", "Suspended cards"}));
}

TEST_F(MainWindowLayoutTest, MenusHoldTheirItemsInOrder) {
  wxMenuBar* const bar = frame_.GetMenuBar();
  ASSERT_NE(bar, nullptr);
  // Must hold before the loop, which uses one index for both the bar and kMenus.
  ASSERT_EQ(bar->GetMenuCount(), std::size(kMenus));
  for (std::size_t m = 0; m < std::size(kMenus); ++m) {
    const MenuRow& menu_row = kMenus[m];
    EXPECT_EQ(from_wx(bar->GetMenuLabel(m)), menu_row.label);
    const wxMenuItemList& items = bar->GetMenu(m)->GetMenuItems();
    // Stops the test on a different count, since the loop below steps through menu_row.items by
    // position and would otherwise run past its end.
    ASSERT_EQ(items.size(), menu_row.items.size()) << menu_row.label;
    std::size_t position = 0;
    for (const wxMenuItem* item : items) {
      const MenuItemRow& row = menu_row.items[position++];
      EXPECT_EQ(item->GetId(), xrc_id(row.name)) << row.name;
      // GetItemLabel returns the raw label with ampersand and accelerator, as kMenus writes it;
      // GetItemLabelText would strip both.
      EXPECT_EQ(from_wx(item->GetItemLabel()), row.label) << row.name;
      EXPECT_EQ(from_wx(item->GetHelp()), row.help) << row.name;
      EXPECT_EQ(item->IsCheckable(), row.checkable) << row.name;
    }
  }
}

TEST_F(MainWindowLayoutTest, RecentDecksSubmenuHoldsEightPlaceholders) {
  // FindItem works by id and also searches submenus. The item found is the entry in the File menu
  // that opens the submenu, hence the IsSubMenu check before GetSubMenu is used.
  wxMenuItem* const submenu_item = frame_.GetMenuBar()->FindItem(xrc_id("menu_recent_decks"));
  ASSERT_NE(submenu_item, nullptr);
  ASSERT_TRUE(submenu_item->IsSubMenu());
  const wxMenuItemList& items = submenu_item->GetSubMenu()->GetMenuItems();
  ASSERT_EQ(items.size(), kRecentDeckSlots);
  // Names and labels count from 1: the first item must be "menu_recent_deck_1" with the label
  // "Recent deck 1".
  int slot = 1;
  for (const wxMenuItem* item : items) {
    const std::string name = "menu_recent_deck_" + std::to_string(slot);
    EXPECT_EQ(item->GetId(), xrc_id(name));
    EXPECT_EQ(from_wx(item->GetItemLabel()), "Recent deck " + std::to_string(slot));
    EXPECT_EQ(from_wx(item->GetHelp()), "Open a recently used deck");
    ++slot;
  }
}

TEST_F(MainWindowLayoutTest, RecordHandlesNameTheirOwnWindows) {
  const MainWindowControls& c = loaded_;
  // Pairs each name with the handle that should hold it. The rating arrays start at the button for
  // 1, as the button for 0 ends the pass and has its own handle: button_guess_1 is
  // button_guess_ratings[0] and button_guess_4 is button_guess_ratings[3].
  const std::vector<std::pair<std::string_view, wxWindow*>> handles = {
      {"panel_root", c.panel_root.get()},
      {"label_status", c.label_status.get()},
      {"panel_start_cycle", c.panel_start_cycle.get()},
      {"text_cycle_summary", c.text_cycle_summary.get()},
      {"label_ready_cards_heading", c.label_ready_cards_heading.get()},
      {"list_ready_cards", c.list_ready_cards.get()},
      {"label_ready_card_text_filter", c.label_ready_card_text_filter.get()},
      {"text_ready_card_filter", c.text_ready_card_filter.get()},
      {"label_ready_card_filter", c.label_ready_card_filter.get()},
      {"choice_ready_card_filter", c.choice_ready_card_filter.get()},
      {"button_ready_add_card", c.button_ready_add_card.get()},
      {"button_ready_edit_card", c.button_ready_edit_card.get()},
      {"button_ready_remove_card", c.button_ready_remove_card.get()},
      {"button_start_cycle", c.button_start_cycle.get()},
      {"button_force_start_cycle", c.button_force_start_cycle.get()},
      {"button_review_flagged_cards", c.button_review_flagged_cards.get()},
      {"button_start_exam", c.button_start_exam.get()},
      {"button_start_quit", c.button_start_quit.get()},
      {"label_prompt_heading", c.label_prompt_heading.get()},
      {"text_prompt", c.text_prompt.get()},
      {"panel_guess_ratings", c.panel_guess_ratings.get()},
      {"label_guess_instruction", c.label_guess_instruction.get()},
      {"button_reveal_response", c.button_reveal_response.get()},
      {"button_guess_0", c.button_guess_0.get()},
      {"button_guess_1", c.button_guess_ratings[0].get()},
      {"button_guess_2", c.button_guess_ratings[1].get()},
      {"button_guess_3", c.button_guess_ratings[2].get()},
      {"button_guess_4", c.button_guess_ratings[3].get()},
      {"button_guess_flag_card", c.button_guess_flag_card.get()},
      {"button_guess_defer_card", c.button_guess_defer_card.get()},
      {"label_response_heading", c.label_response_heading.get()},
      {"text_response", c.text_response.get()},
      {"button_review_audio", c.button_review_audio.get()},
      {"panel_feedback_ratings", c.panel_feedback_ratings.get()},
      {"label_feedback_instruction", c.label_feedback_instruction.get()},
      {"button_feedback_0", c.button_feedback_0.get()},
      {"button_feedback_1", c.button_feedback_ratings[0].get()},
      {"button_feedback_2", c.button_feedback_ratings[1].get()},
      {"button_feedback_3", c.button_feedback_ratings[2].get()},
      {"button_feedback_4", c.button_feedback_ratings[3].get()},
      {"button_feedback_flag_card", c.button_feedback_flag_card.get()},
      {"button_feedback_edit_card", c.button_feedback_edit_card.get()},
  };
  // Catches a control added to one list and forgotten in the other. It compares counts only; the
  // loop below checks the names.
  ASSERT_EQ(handles.size(), std::size(kControls));
  for (const auto& [name, window] : handles) {
    ASSERT_NE(window, nullptr) << name;
    // Asks the window itself for its name. Two handles of the same type could be swapped without a
    // compile error, and this comparison is what would reveal it.
    EXPECT_EQ(from_wx(window->GetName()), name);
  }
}

TEST_F(MainWindowLayoutTest, MenuItemReferencesCarryTheItemsXrcIds) {
  const MainWindowMenuItems& m = loaded_;
  // The pointers refer to members of loaded_, which outlives this local list. menu_recent_decks is
  // not among them; the slots of its submenu are checked after the loop.
  const std::vector<std::pair<std::string_view, const MenuItemRef*>> refs = {
      {"menu_open_deck", &m.menu_open_deck},
      {"menu_options", &m.menu_options},
      {"menu_deck_properties", &m.menu_deck_properties},
      {"menu_edit_deck_properties", &m.menu_edit_deck_properties},
      {"menu_learning_dashboard", &m.menu_learning_dashboard},
      {"menu_scrub_review_database", &m.menu_scrub_review_database},
      {"menu_reclaim_database_space", &m.menu_reclaim_database_space},
      {"menu_quit", &m.menu_quit},
      {"menu_add_card", &m.menu_add_card},
      {"menu_add_card_batch", &m.menu_add_card_batch},
      {"menu_edit_card", &m.menu_edit_card},
      {"menu_remove_card", &m.menu_remove_card},
      {"menu_toggle_card_suspension", &m.menu_toggle_card_suspension},
      {"menu_toggle_card_flag", &m.menu_toggle_card_flag},
      {"menu_review_flagged_cards", &m.menu_review_flagged_cards},
      {"menu_toggle_card_deferral", &m.menu_toggle_card_deferral},
      {"menu_toggle_card_reversal", &m.menu_toggle_card_reversal},
      {"menu_toggle_card_reversal_exclusion", &m.menu_toggle_card_reversal_exclusion},
      {"menu_make_eligible_cards_reversible", &m.menu_make_eligible_cards_reversible},
      {"menu_undo_last_bulk_reversal", &m.menu_undo_last_bulk_reversal},
      {"menu_sort_deck_order", &m.menu_sort_deck_order},
      {"menu_sort_next_scheduled", &m.menu_sort_next_scheduled},
      {"menu_sort_last_reviewed", &m.menu_sort_last_reviewed},
      {"menu_sort_prompt_text", &m.menu_sort_prompt_text},
      {"menu_sort_response_text", &m.menu_sort_response_text},
      {"menu_sort_estimated_recall", &m.menu_sort_estimated_recall},
      {"menu_sort_ascending", &m.menu_sort_ascending},
      {"menu_sort_descending", &m.menu_sort_descending},
      {"menu_user_guide", &m.menu_user_guide},
      {"menu_report_bug", &m.menu_report_bug},
      {"menu_project_wiki", &m.menu_project_wiki},
      {"menu_about", &m.menu_about},
  };
  for (const auto& [name, ref] : refs) {
    EXPECT_EQ(ref->id(), xrc_id(name)) << name;
    // Equal ids alone do not prove that the item exists, because xrc_id yields a number for any
    // name. find() must also return an item.
    ASSERT_NE(ref->find(), nullptr) << name;
    EXPECT_EQ(ref->frame(), &frame_) << name;
  }
  for (std::size_t slot = 0; slot < kRecentDeckSlots; ++slot) {
    // The array counts from 0 and the XRC names from 1, so slot 0 must carry the id of
    // "menu_recent_deck_1".
    EXPECT_EQ(m.menu_recent_deck_slots[slot].id(),
              xrc_id("menu_recent_deck_" + std::to_string(slot + 1)));
  }
}

}  // namespace
}  // namespace velmor
