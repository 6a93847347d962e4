// The main window: its record of handles (every named control and menu item of the "window"
// layout), the loader that turns the layout into a frame, and the build step that adds the
// status bar, the larger fonts and the minimum button sizes.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "ui/toolkit/layout_loader.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

inline constexpr std::size_t kRecentDeckSlots = 8;
inline constexpr std::size_t kRatingButtons = 4;

// The 40 menu items of the layout, each found in the frame's menu bar by its XRC id.
struct MainWindowMenuItems {
  MenuItemRef menu_open_deck;
  std::array<MenuItemRef, kRecentDeckSlots> menu_recent_deck_slots;  // menu_recent_deck_1..8
  MenuItemRef menu_options;
  MenuItemRef menu_deck_properties;
  MenuItemRef menu_edit_deck_properties;
  MenuItemRef menu_learning_dashboard;
  MenuItemRef menu_scrub_review_database;
  MenuItemRef menu_reclaim_database_space;
  MenuItemRef menu_quit;
  MenuItemRef menu_add_card;
  MenuItemRef menu_add_card_batch;
  MenuItemRef menu_edit_card;
  MenuItemRef menu_remove_card;
  MenuItemRef menu_toggle_card_suspension;
  MenuItemRef menu_toggle_card_flag;
  MenuItemRef menu_review_flagged_cards;
  MenuItemRef menu_toggle_card_deferral;
  MenuItemRef menu_toggle_card_reversal;
  MenuItemRef menu_toggle_card_reversal_exclusion;
  MenuItemRef menu_make_eligible_cards_reversible;
  MenuItemRef menu_undo_last_bulk_reversal;
  MenuItemRef menu_sort_deck_order;
  MenuItemRef menu_sort_next_scheduled;
  MenuItemRef menu_sort_last_reviewed;
  MenuItemRef menu_sort_prompt_text;
  MenuItemRef menu_sort_response_text;
  MenuItemRef menu_sort_estimated_recall;
  MenuItemRef menu_sort_ascending;
  MenuItemRef menu_sort_descending;
  MenuItemRef menu_user_guide;
  MenuItemRef menu_report_bug;
  MenuItemRef menu_project_wiki;
  MenuItemRef menu_about;
};

// The 42 named controls of the layout.
struct MainWindowControls {
  WindowHandle<wxPanel> panel_root;
  WindowHandle<wxStaticText> label_status;
  WindowHandle<wxPanel> panel_start_cycle;
  WindowHandle<wxTextCtrl> text_cycle_summary;
  WindowHandle<wxStaticText> label_ready_cards_heading;
  WindowHandle<wxListBox> list_ready_cards;
  WindowHandle<wxStaticText> label_ready_card_text_filter;
  WindowHandle<wxTextCtrl> text_ready_card_filter;
  WindowHandle<wxStaticText> label_ready_card_filter;
  WindowHandle<wxChoice> choice_ready_card_filter;
  WindowHandle<wxButton> button_ready_add_card;
  WindowHandle<wxButton> button_ready_edit_card;
  WindowHandle<wxButton> button_ready_remove_card;
  WindowHandle<wxButton> button_start_cycle;
  WindowHandle<wxButton> button_force_start_cycle;
  WindowHandle<wxButton> button_review_flagged_cards;
  WindowHandle<wxButton> button_start_exam;
  WindowHandle<wxButton> button_start_quit;
  WindowHandle<wxStaticText> label_prompt_heading;
  WindowHandle<wxTextCtrl> text_prompt;
  WindowHandle<wxPanel> panel_guess_ratings;
  WindowHandle<wxStaticText> label_guess_instruction;
  WindowHandle<wxButton> button_reveal_response;
  WindowHandle<wxButton> button_guess_0;
  // button_guess_1..4, indexed by the guess minus one.
  std::array<WindowHandle<wxButton>, kRatingButtons> button_guess_ratings;
  WindowHandle<wxButton> button_guess_flag_card;
  WindowHandle<wxButton> button_guess_defer_card;
  WindowHandle<wxStaticText> label_response_heading;
  WindowHandle<wxTextCtrl> text_response;
  WindowHandle<wxButton> button_review_audio;
  WindowHandle<wxPanel> panel_feedback_ratings;
  WindowHandle<wxStaticText> label_feedback_instruction;
  WindowHandle<wxButton> button_feedback_0;
  // button_feedback_1..4, indexed by the grade minus one.
  std::array<WindowHandle<wxButton>, kRatingButtons> button_feedback_ratings;
  WindowHandle<wxButton> button_feedback_flag_card;
  WindowHandle<wxButton> button_feedback_edit_card;
};

// What load_main_window gives: the frame (destroyed with the record only when owned), its menu
// bar, every handle, and the XRC resource.
struct MainWindowXrc : MainWindowMenuItems, MainWindowControls {
  LayoutRoot<wxFrame> window;
  WindowHandle<wxMenuBar> menu_main;
};

// The record every handler keeps a copy of. It owns nothing: copies name the same windows.
struct MainWindow : MainWindowMenuItems, MainWindowControls {
  WindowHandle<wxFrame> window;
  WindowHandle<wxStatusBar> status_bar;
};

// Loads the embedded "window" layout as a frame, not shown. Fatal when the layout, a named
// control, the menu bar or a menu item is missing.
MainWindowXrc load_main_window(wxWindow* parent, bool owned);
// The same from a given layout text.
MainWindowXrc load_main_window_from_text(std::string_view text, wxWindow* parent, bool owned);

// The eight buttons of the ready screen and the sixteen of the review panels.
std::vector<WindowHandle<wxButton>> ready_screen_buttons(const MainWindowControls& controls);
std::vector<WindowHandle<wxButton>> review_buttons(const MainWindowControls& controls);

// The review buttons' minimum, and the layout's height of the summary box.
inline const wxSize kReviewButtonMinimum{250, 40};
inline constexpr int kSummaryLayoutHeight = 120;
// The status line's border at each side.
inline constexpr int kStatusLineSideBorders = 24;

// Each review button at least its minimum, and wider or higher where its label needs it.
void fit_review_buttons_to_labels(const MainWindowControls& controls);

// Adds the status bar, enlarges the fonts, sets the minimum button sizes and copies the handles.
MainWindow build_main_window(const MainWindowXrc& loaded);

}  // namespace velmor
