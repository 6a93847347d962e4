/*
 * Turns the window layout into a frame and a record of handles, then prepares the controls for
 * use. Loading looks up each control and menu item by name and ends fatally on a missing one, so
 * later code can rely on the handles. build_main_window copies those handles into the record the
 * handlers keep, then adds the status bar and sets fonts, sizes and text fitting. It should run
 * once, while the card list is still empty, because the list's size is measured there.
 */
#include "ui/window/main_window.hpp"

#include <string>

#include <gtk/gtk.h>
#include <wx/xrc/xmlres.h>

#include "ui/toolkit/layout_documents.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

constexpr std::string_view kRootName = "window";
// Wide enough for any label the list shows; the list scrolls sideways beyond its own width.
constexpr gint kFixedColumnWidth = 4000;

// GetXRCID hands out a new id even for a name the layout lacks, so the id alone proves nothing;
// the search in the menu bar is the real check.
MenuItemRef find_menu_item(wxFrame& frame, wxMenuBar& menu_bar, std::string_view name) {
  const int id = wxXmlResource::GetXRCID(to_wx(name));
  if (menu_bar.FindItem(id) == nullptr) {
    fail_fatal("Failed to find menu item: " + std::string(name));
  }
  return MenuItemRef(&frame, id);
}

void find_menu_items(wxFrame& frame, wxMenuBar& menu_bar, MainWindowMenuItems& items) {
  const auto find = [&](std::string_view name) { return find_menu_item(frame, menu_bar, name); };
  items.menu_open_deck = find("menu_open_deck");
  for (std::size_t slot = 0; slot < kRecentDeckSlots; ++slot) {
    // The names count from 1 and the array from 0: slot 0 holds menu_recent_deck_1 and slot 7
    // holds menu_recent_deck_8.
    items.menu_recent_deck_slots[slot] = find("menu_recent_deck_" + std::to_string(slot + 1));
  }
  items.menu_deck_properties = find("menu_deck_properties");
  items.menu_edit_deck_properties = find("menu_edit_deck_properties");
  items.menu_options = find("menu_options");
  items.menu_learning_dashboard = find("menu_learning_dashboard");
  items.menu_scrub_review_database = find("menu_scrub_review_database");
  items.menu_reclaim_database_space = find("menu_reclaim_database_space");
  items.menu_quit = find("menu_quit");
  items.menu_add_card = find("menu_add_card");
  items.menu_add_card_batch = find("menu_add_card_batch");
  items.menu_edit_card = find("menu_edit_card");
  items.menu_remove_card = find("menu_remove_card");
  items.menu_toggle_card_suspension = find("menu_toggle_card_suspension");
  items.menu_toggle_card_flag = find("menu_toggle_card_flag");
  items.menu_review_flagged_cards = find("menu_review_flagged_cards");
  items.menu_toggle_card_deferral = find("menu_toggle_card_deferral");
  items.menu_toggle_card_reversal = find("menu_toggle_card_reversal");
  items.menu_toggle_card_reversal_exclusion = find("menu_toggle_card_reversal_exclusion");
  items.menu_make_eligible_cards_reversible = find("menu_make_eligible_cards_reversible");
  items.menu_undo_last_bulk_reversal = find("menu_undo_last_bulk_reversal");
  items.menu_sort_deck_order = find("menu_sort_deck_order");
  items.menu_sort_next_scheduled = find("menu_sort_next_scheduled");
  items.menu_sort_last_reviewed = find("menu_sort_last_reviewed");
  items.menu_sort_prompt_text = find("menu_sort_prompt_text");
  items.menu_sort_response_text = find("menu_sort_response_text");
  items.menu_sort_estimated_recall = find("menu_sort_estimated_recall");
  items.menu_sort_ascending = find("menu_sort_ascending");
  items.menu_sort_descending = find("menu_sort_descending");
  items.menu_user_guide = find("menu_user_guide");
  items.menu_report_bug = find("menu_report_bug");
  items.menu_project_wiki = find("menu_project_wiki");
  items.menu_about = find("menu_about");
}

// The names must match the layout's exactly. A control added to the record needs its line here
// too, or its handle stays unset.
void find_controls(wxFrame& frame, MainWindowControls& c) {
  const LayoutChildFinder find(frame);
  find(c.panel_root, "panel_root");
  find(c.label_status, "label_status");
  find(c.panel_start_cycle, "panel_start_cycle");
  find(c.text_cycle_summary, "text_cycle_summary");
  find(c.label_ready_cards_heading, "label_ready_cards_heading");
  find(c.list_ready_cards, "list_ready_cards");
  find(c.label_ready_card_text_filter, "label_ready_card_text_filter");
  find(c.text_ready_card_filter, "text_ready_card_filter");
  find(c.label_ready_card_filter, "label_ready_card_filter");
  find(c.choice_ready_card_filter, "choice_ready_card_filter");
  find(c.button_ready_add_card, "button_ready_add_card");
  find(c.button_ready_edit_card, "button_ready_edit_card");
  find(c.button_ready_remove_card, "button_ready_remove_card");
  find(c.button_start_cycle, "button_start_cycle");
  find(c.button_force_start_cycle, "button_force_start_cycle");
  find(c.button_review_flagged_cards, "button_review_flagged_cards");
  find(c.button_start_exam, "button_start_exam");
  find(c.button_start_quit, "button_start_quit");
  find(c.label_prompt_heading, "label_prompt_heading");
  find(c.text_prompt, "text_prompt");
  find(c.panel_guess_ratings, "panel_guess_ratings");
  find(c.label_guess_instruction, "label_guess_instruction");
  find(c.button_reveal_response, "button_reveal_response");
  find(c.button_guess_0, "button_guess_0");
  // The 0 button has a field of its own, so index 0 of the array holds button_guess_1.
  for (std::size_t i = 0; i < kRatingButtons; ++i) {
    find(c.button_guess_ratings[i], "button_guess_" + std::to_string(i + 1));
  }
  find(c.button_guess_flag_card, "button_guess_flag_card");
  find(c.button_guess_defer_card, "button_guess_defer_card");
  find(c.label_response_heading, "label_response_heading");
  find(c.text_response, "text_response");
  find(c.button_review_audio, "button_review_audio");
  find(c.panel_feedback_ratings, "panel_feedback_ratings");
  find(c.label_feedback_instruction, "label_feedback_instruction");
  find(c.button_feedback_0, "button_feedback_0");
  for (std::size_t i = 0; i < kRatingButtons; ++i) {
    find(c.button_feedback_ratings[i], "button_feedback_" + std::to_string(i + 1));
  }
  find(c.button_feedback_flag_card, "button_feedback_flag_card");
  find(c.button_feedback_edit_card, "button_feedback_edit_card");
}

// Raises a control's font to the target size; a font already that large, or without a point
// size, stays as it is.
template <typename Window>
void enlarge_font(const WindowHandle<Window>& handle, int target_points) {
  handle.with([target_points](Window& window) {
    wxFont font = window.GetFont();
    const int points = font.GetPointSize();
    // With a target of 11, a 10 point font becomes 11 and a 14 point font stays 14. GetFont
    // returns a separate font object, so the change takes effect only through SetFont.
    if (points >= 1 && points < target_points) {
      font.SetPointSize(target_points);
      window.SetFont(font);
    }
  });
}

// Rows of one height, in a column of fixed width: the toolkit then measures no row on its own,
// which after a large change of the list would freeze the window for seconds.
void use_uniform_row_height(wxListBox& list) {
  GtkTreeView* const view = list.m_treeview;
  if (view == nullptr) {
    return;
  }
  // GTK returns null for an index past the last column, which ends the loop.
  for (guint i = 0;; ++i) {
    GtkTreeViewColumn* const column = gtk_tree_view_get_column(view, static_cast<gint>(i));
    if (column == nullptr) {
      break;
    }
    gtk_tree_view_column_set_sizing(column, GTK_TREE_VIEW_COLUMN_FIXED);
    gtk_tree_view_column_set_fixed_width(column, kFixedColumnWidth);
  }
  // GTK accepts fixed height mode only when every column has fixed sizing, so this must follow the
  // loop above.
  gtk_tree_view_set_fixed_height_mode(view, TRUE);
  // A full minimum size, taken while the list is empty: otherwise every layout asks for the
  // list's best size, which measures the text of every item.
  const wxSize best = list.GetBestSize();
  const wxSize minimum = list.GetMinSize();
  // A dimension the layout already sets is kept, and only an unset one comes from the best size. A
  // minimum of (300, -1) with a best size of (180, 90) gives (300, 90).
  list.SetMinSize(wxSize(minimum.x > 0 ? minimum.x : best.x, minimum.y > 0 ? minimum.y : best.y));
}

void set_minimum_size(const WindowHandle<wxButton>& handle, wxSize size) {
  handle.with([size](wxButton& button) { button.SetMinSize(size); });
}

void attach_status_bar(MainWindow& window) {
  window.window.with([&window](wxFrame& frame) {
    // The frame is the parent and destroys the bar with itself, so the plain new leaks nothing.
    // Style 0 drops the default style's extras, such as the size grip.
    auto* const status_bar = new wxStatusBar(&frame, wxID_ANY, 0);
    status_bar->SetFieldsCount(1);
    status_bar->SetStatusText(wxString(), 0);
    frame.SetStatusBar(status_bar);
    // Until this line the record's status bar handle is empty, so copies of the record must be
    // taken afterwards.
    window.status_bar = WindowHandle<wxStatusBar>(status_bar);
  });
}

void enlarge_fonts(const MainWindow& w) {
  // Grouped by handle type, since one braced list can hold pointers of a single type only; the
  // list and the choice therefore get calls of their own. Buttons are handled in size_buttons.
  for (const auto* label :
       {&w.label_status, &w.label_ready_cards_heading, &w.label_ready_card_text_filter,
        &w.label_ready_card_filter, &w.label_prompt_heading, &w.label_response_heading,
        &w.label_guess_instruction, &w.label_feedback_instruction}) {
    enlarge_font(*label, 11);
  }
  for (const auto* text :
       {&w.text_cycle_summary, &w.text_ready_card_filter, &w.text_prompt, &w.text_response}) {
    enlarge_font(*text, 12);
  }
  enlarge_font(w.list_ready_cards, 12);
  enlarge_font(w.choice_ready_card_filter, 11);
}

void size_buttons(const MainWindow& w) {
  const auto ready = ready_screen_buttons(w);
  const auto review = review_buttons(w);
  for (const auto& buttons : {ready, review}) {
    for (const auto& button : buttons) {
      enlarge_font(button, 11);
      // A width of -1 sets no minimum width, so a ready screen button stays as narrow as the
      // layout lets it.
      set_minimum_size(button, wxSize(-1, 40));
    }
  }
  // Replaces the (-1, 40) minimum just given to these buttons with their wider one, so this loop
  // must come second.
  for (const auto& button : review) {
    set_minimum_size(button, kReviewButtonMinimum);
  }
}

// The status line wraps to the window's width; the summary box is as high as its lines.
void keep_texts_whole(const MainWindow& w) {
  w.panel_root.with([&w](wxPanel& panel) {
    w.label_status.with([&panel](wxStaticText& label) {
      keep_label_wrapped(label, panel, kStatusLineSideBorders);
    });
  });
  w.text_cycle_summary.with(
      [](wxTextCtrl& box) { keep_text_box_fitted_to_lines(box, kSummaryLayoutHeight); });
}

}  // namespace

// The parent may be null, as it is at start-up, which makes the frame a top-level window of its
// own.
MainWindowXrc load_main_window(wxWindow* parent, bool owned) {
  return load_main_window_from_text(layout_text(kRootName), parent, owned);
}

MainWindowXrc load_main_window_from_text(std::string_view text, wxWindow* parent, bool owned) {
  wxXmlResource& resource = load_layout_text(kRootName, text);
  wxFrame* const frame = load_layout_frame(resource, parent, kRootName);
  // The frame goes into its LayoutRoot before any lookup, so an owned frame is already held by the
  // record if a later lookup fails. The braces follow the order of bases and members: menu items,
  // controls, frame, menu bar.
  MainWindowXrc loaded{{}, {}, LayoutRoot<wxFrame>(frame, &resource, owned), {}};
  find_controls(*frame, loaded);
  wxMenuBar* const menu_bar = frame->GetMenuBar();
  if (menu_bar == nullptr) {
    fail_fatal("Failed to get MenuBar from Frame");
  }
  loaded.menu_main = WindowHandle<wxMenuBar>(menu_bar);
  // Menu items are not child windows, so find_controls cannot reach them; they are searched for
  // through the menu bar instead.
  find_menu_items(*frame, *menu_bar, loaded);
  return loaded;
}

// Returns copies of the handles, which still name the same buttons. A new ready screen button must
// be listed here to get its font and minimum height.
std::vector<WindowHandle<wxButton>> ready_screen_buttons(const MainWindowControls& w) {
  return {w.button_ready_add_card, w.button_ready_edit_card,   w.button_ready_remove_card,
          w.button_start_cycle,    w.button_force_start_cycle, w.button_review_flagged_cards,
          w.button_start_exam,     w.button_start_quit};
}

std::vector<WindowHandle<wxButton>> review_buttons(const MainWindowControls& w) {
  std::vector<WindowHandle<wxButton>> buttons = {
      w.button_review_audio,       w.button_reveal_response,   w.button_guess_0,
      w.button_guess_flag_card,    w.button_guess_defer_card,  w.button_feedback_0,
      w.button_feedback_flag_card, w.button_feedback_edit_card};
  // The eight single buttons plus four guess and four feedback ratings make sixteen. The order
  // follows this list, not the screen.
  buttons.insert(buttons.end(), w.button_guess_ratings.begin(), w.button_guess_ratings.end());
  buttons.insert(buttons.end(), w.button_feedback_ratings.begin(), w.button_feedback_ratings.end());
  return buttons;
}

// The fit uses the labels as they are at the time of the call, so it has to run again after the
// labels change, for example with the language.
void fit_review_buttons_to_labels(const MainWindowControls& w) {
  for (const auto& button : review_buttons(w)) {
    button.with([](wxButton& control) { fit_button_to_label(control, kReviewButtonMinimum); });
  }
}

MainWindow build_main_window(const MainWindowXrc& loaded) {
  // Each base is copied from the matching part of the loaded record. The LayoutRoot stays behind
  // and only its handle is taken, so the new record has no say in the frame's lifetime.
  MainWindow window{loaded, loaded, loaded.window.handle(), {}};
  attach_status_bar(window);
  enlarge_fonts(window);
  size_buttons(window);
  keep_texts_whole(window);
  // Comes after enlarge_fonts so that the list's best size is measured with its final font.
  window.list_ready_cards.with(use_uniform_row_height);
  return window;
}

}  // namespace velmor
