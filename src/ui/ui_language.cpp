/*
 * Writes the fixed texts of the main window in a chosen language, sets which card commands are
 * enabled, and strips the window down when start-up fails. Each English text, with its "&" and any
 * shortcut after a tab, is the key passed to translate, so rewording one here also changes the key
 * that is looked up. Controls are reached through handles and menu items through MenuItemRef; both
 * do nothing when their target is gone. The message boxes at the end use the interface language
 * that apply_ui_language last recorded.
 */
#include "ui/ui_language.hpp"

#include <string>
#include <utility>

#include <wx/xrc/xmlres.h>

#include "ui/toolkit/message_boxes.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/window/ready_filter_choice.hpp"
#include "ui/window/recent_decks_menu.hpp"

namespace velmor {
namespace {

// The translation of a fixed English text, as the toolkit's string.
class Translator {
 public:
  // Keeps only a view of the code, so the text behind language_code must outlive the translator.
  explicit Translator(Language language) : code_(language_code(language)) {}
  wxString operator()(std::string_view english) const { return to_wx(translate(code_, english)); }

 private:
  std::string_view code_;
};

// An "&" in the label marks a mnemonic, as in "Fi&lter text". Texts that may hold a literal "&",
// such as paths, belong in set_wrapped_label_text instead.
template <typename Window>
void set_label(const WindowHandle<Window>& handle, const wxString& label) {
  handle.with([&label](Window& window) { window.SetLabel(label); });
}

// Changes the window's name, not its visible text. A later wxWindow::FindWindowByName would have
// to use the translated name; lookups by XRC id are not affected.
template <typename Window>
void set_window_name(const WindowHandle<Window>& handle, const wxString& name) {
  handle.with([&name](Window& window) { window.SetName(name); });
}

void apply_menu_language(const MainWindow& w, const Translator& t) {
  wxFrame* const frame = w.window.get();
  wxMenuBar* const bar = frame == nullptr ? nullptr : frame->GetMenuBar();
  if (bar == nullptr) {
    return;
  }
  // Top-level menus are addressed by position, so this order must match the menu bar's. Inserting
  // a menu in the layout means inserting its text at the same place here.
  const std::string_view top_menus[] = {"&File", "&Cards", "&View", "&Help"};
  for (std::size_t position = 0; position < std::size(top_menus); ++position) {
    // SetMenuLabel needs an existing position; with a bar of two menus, only "&File" and "&Cards"
    // are set.
    if (position < bar->GetMenuCount()) {
      bar->SetMenuLabel(position, t(top_menus[position]));
    }
  }
  // The part after the tab is the keyboard shortcut, which SetItemLabel sets along with the text.
  // A translation must therefore keep it: "&Open Deck\tCtrl-O" without its tab part would leave
  // the item with no Ctrl-O.
  const std::pair<const MenuItemRef*, std::string_view> items[] = {
      {&w.menu_open_deck, "&Open Deck\tCtrl-O"},
      {&w.menu_options, "Opt&ions"},
      {&w.menu_deck_properties, "Deck &Properties"},
      {&w.menu_edit_deck_properties, "Edit Deck &Metadata"},
      {&w.menu_learning_dashboard, "&Learning Dashboard\tCtrl-L"},
      {&w.menu_scrub_review_database, "Scrub Review &Database"},
      {&w.menu_reclaim_database_space, "Reclaim Database &Space"},
      {&w.menu_quit, "&Quit"},
      {&w.menu_add_card, "&Add Card\tCtrl-N"},
      {&w.menu_add_card_batch, "Add Card &Batch"},
      {&w.menu_edit_card, "&Edit Selected Card\tCtrl-E"},
      {&w.menu_remove_card, "&Remove Selected Card\tDelete"},
      {&w.menu_toggle_card_suspension, "Su&spend Selected Card"},
      {&w.menu_toggle_card_flag, "&Flag Selected Card\tCtrl-F"},
      {&w.menu_review_flagged_cards, "Review Flagged &Cards"},
      {&w.menu_toggle_card_deferral, "&Defer Selected Card until Tomorrow\tCtrl-D"},
      {&w.menu_toggle_card_reversal, "Make Selected Card Re&versible\tCtrl-R"},
      {&w.menu_toggle_card_reversal_exclusion, "Mark Selected Card &Non-Reversible"},
      {&w.menu_make_eligible_cards_reversible, "Make &Possible Cards Reversible"},
      {&w.menu_undo_last_bulk_reversal, "Undo Last B&ulk Reversal"},
      {&w.menu_sort_deck_order, "&Deck Order"},
      {&w.menu_sort_next_scheduled, "&Next Scheduled Review"},
      {&w.menu_sort_last_reviewed, "&Last Reviewed"},
      {&w.menu_sort_prompt_text, "&Prompt Text"},
      {&w.menu_sort_response_text, "&Response Text"},
      {&w.menu_sort_estimated_recall, "Estimated Re&call"},
      {&w.menu_sort_ascending, "&Ascending"},
      {&w.menu_sort_descending, "Descendin&g"},
      {&w.menu_user_guide, "&User Guide"},
      {&w.menu_report_bug, "Report &Bug"},
      {&w.menu_project_wiki, "Project &Wiki"},
      {&w.menu_about, "&About Velmor"},
  };
  for (const auto& [item, english] : items) {
    item->set_label(t(english));
  }
  // The submenu's own title, found by its XRC name because the table above has no field for it.
  // Its entries are rebuilt separately in apply_ui_language.
  MenuItemRef(frame, wxXmlResource::GetXRCID("menu_recent_decks")).set_label(t("&Recent Decks"));
}

void apply_ready_screen_language(const MainWindow& w, const Translator& t, Language language) {
  set_label(w.label_ready_cards_heading, t("Cards in this pass"));
  set_window_name(w.list_ready_cards, t("Cards in this pass"));
  set_label(w.label_ready_card_text_filter, t("Fi&lter text"));
  set_window_name(w.text_ready_card_filter, t("Filter text"));
  set_label(w.label_ready_card_filter, t("Card filter"));
  // The entries of the choice are themselves translated texts, so it is filled again rather than
  // relabelled.
  fill_ready_filter_choice(w.choice_ready_card_filter, language, std::nullopt);
  set_label(w.button_ready_add_card, t("&Add Card"));
  // The mnemonic is the program's, not the catalogue's.
  set_label(w.button_ready_edit_card, "&" + t("Edit Selected"));
  set_label(w.button_ready_remove_card, t("Remove Selected"));
  set_label(w.button_start_cycle, t("&Start"));
  set_label(w.button_force_start_cycle, t("Force S&tart"));
  set_label(w.button_review_flagged_cards, t("Review Flagged"));
  set_label(w.button_start_exam, t("Start E&xam"));
  set_label(w.button_start_quit, t("&Quit"));
}

void apply_review_language(const MainWindow& w, const Translator& t) {
  set_label(w.label_prompt_heading, t("Prompt"));
  set_label(w.label_response_heading, t("Response"));
  set_label(w.button_review_audio, t("Play/Stop Audio (Ctrl+P)"));
  set_label(w.label_guess_instruction, t("Guess before response."));
  set_label(w.button_reveal_response, t("Reveal Response"));
  set_label(w.button_guess_flag_card, t("Flag Card"));
  set_label(w.button_guess_defer_card, t("Defer Card until Tomorrow"));
  set_label(w.label_feedback_instruction, t("Recall feedback."));
  set_label(w.button_feedback_edit_card, t("Edit Card"));
  set_label(w.button_feedback_flag_card, t("Flag Card"));
  // The "0" buttons are fields of their own, outside the rating arrays, so index 0 of those arrays
  // is rating 1.
  set_label(w.button_guess_0, t("0. End this pass now"));
  set_label(w.button_feedback_0, t("0. End this pass now"));
  const std::string_view guesses[] = {"1. Don't know", "2. Probably don't know", "3. Probably know",
                                      "4. Certainly know"};
  const std::string_view grades[] = {"1. Again", "2. Hard", "3. Good", "4. Easy"};
  // Text and button share an index: i = 2 gives "3. Probably know" on the guess button and "3.
  // Good" on the feedback button. Both tables hold four texts, so kRatingButtons must not exceed
  // 4.
  for (std::size_t i = 0; i < kRatingButtons; ++i) {
    set_label(w.button_guess_ratings[i], t(guesses[i]));
    set_label(w.button_feedback_ratings[i], t(grades[i]));
  }
}

template <typename Window>
void hide(const WindowHandle<Window>& handle) {
  handle.show(false);
}

// ChangeValue, unlike SetValue, sends no text event, so emptying the filter box does not run a
// handler bound to its changes.
void clear_text(const WindowHandle<wxTextCtrl>& handle) {
  handle.with([](wxTextCtrl& text) { text.ChangeValue(wxString()); });
}

}  // namespace

// Records the language first, so that a message box shown from here on already speaks it. The
// status label and the prompt and response texts are not rewritten here; they keep what they last
// showed.
void apply_ui_language(const MainWindow& window, Language language) {
  set_interface_language(language);
  const Translator t(language);
  window.window.with([&t](wxFrame& frame) { frame.SetTitle(t("Velmor Review")); });
  apply_menu_language(window, t);
  window.window.with(
      [language](wxFrame& frame) { rebuild_recent_decks_menu(frame, language, std::nullopt); });
  apply_ready_screen_language(window, t, language);
  apply_review_language(window, t);
}

// Items missing from the table, such as opening a deck, the options, sorting and help, keep their
// present state. The deck_editable flag alone drives five items; the others have a flag each.
void set_card_menu_enablement(const MainWindow& w, const MenuEnablement& flags) {
  wxFrame* const frame = w.window.get();
  if (frame == nullptr || frame->GetMenuBar() == nullptr) {
    return;
  }
  const std::pair<const MenuItemRef*, bool> items[] = {
      {&w.menu_add_card, flags.deck_editable},
      {&w.menu_add_card_batch, flags.deck_editable},
      {&w.menu_scrub_review_database, flags.deck_editable},
      {&w.menu_reclaim_database_space, flags.deck_editable},
      {&w.menu_edit_deck_properties, flags.deck_editable},
      {&w.menu_make_eligible_cards_reversible, flags.make_eligible_cards_reversible},
      {&w.menu_undo_last_bulk_reversal, flags.undo_last_bulk_reversal},
      {&w.menu_edit_card, flags.edit_card},
      {&w.menu_remove_card, flags.remove_card},
      {&w.menu_toggle_card_suspension, flags.toggle_suspension},
      {&w.menu_toggle_card_flag, flags.toggle_flag},
      {&w.menu_review_flagged_cards, flags.review_flagged_cards},
      {&w.menu_toggle_card_deferral, flags.toggle_deferral},
      {&w.menu_toggle_card_reversal, flags.toggle_reversal},
      {&w.menu_toggle_card_reversal_exclusion, flags.toggle_reversal_exclusion},
  };
  for (const auto& [item, enabled] : items) {
    item->enable(enabled);
  }
}

// Leaves the frame open with the failure in its status label. Texts are emptied as well as hidden,
// so nothing old reappears if a control is shown again later.
void show_startup_failure(const MainWindow& w, std::string_view message) {
  // A path in the message may hold "&", which must show as itself, not as a mnemonic.
  set_wrapped_label_text(w.label_status, message);
  set_card_menu_enablement(w, MenuEnablement{});
  hide(w.panel_start_cycle);
  clear_text(w.text_cycle_summary);
  hide(w.label_ready_cards_heading);
  // The list is emptied but not hidden by this function, and the same goes for the cycle summary
  // above.
  w.list_ready_cards.with([](wxListBox& list) { list.Clear(); });
  hide(w.label_ready_card_text_filter);
  hide(w.text_ready_card_filter);
  clear_text(w.text_ready_card_filter);
  hide(w.label_ready_card_filter);
  hide(w.choice_ready_card_filter);
  hide(w.label_prompt_heading);
  hide(w.text_prompt);
  clear_text(w.text_prompt);
  clear_text(w.text_response);
  hide(w.label_response_heading);
  hide(w.text_response);
  hide(w.button_review_audio);
  // Visibility and enablement are separate states: code that shows this button again must also
  // enable it.
  w.button_review_audio.enable(false);
  hide(w.panel_guess_ratings);
  // The braced list of pointers compiles only while these five fields have the same handle type.
  for (const auto* button :
       {&w.button_reveal_response, &w.button_guess_flag_card, &w.button_guess_defer_card,
        &w.button_review_flagged_cards, &w.button_start_exam}) {
    button->enable(false);
  }
  hide(w.panel_feedback_ratings);
  w.button_feedback_edit_card.enable(false);
  w.button_feedback_flag_card.enable(false);
  // Comes last because hiding a control does not move its neighbours; only a new layout gives its
  // space to what is still visible.
  w.panel_root.with([](wxPanel& panel) { panel.Layout(); });
}

// The caption and message are shown as given, so the caller translates them; only the button
// follows the interface language. The result is dropped because OK is the only button.
void show_error_box(wxWindow* parent, std::string_view caption, std::string_view message) {
  show_message_box(parent, interface_language(), caption, message, wxOK | wxICON_ERROR);
}

void show_information_box(wxWindow* parent, std::string_view caption, std::string_view message) {
  show_message_box(parent, interface_language(), caption, message, wxOK | wxICON_INFORMATION);
}

}  // namespace velmor
