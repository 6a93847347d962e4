#include "ui/window/main_window_refresh.hpp"

#include <memory>
#include <utility>

#include <gtk/gtk.h>
#include <wx/menu.h>

#include "app/study/review_audio.hpp"
#include "ui/model/ready_list_fill_model.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/ui_language.hpp"
#include "ui/window/card_audio_status.hpp"
#include "ui/window/ready_filter_choice.hpp"

namespace velmor {
namespace {

// The labels the list shows and the item of each row, kept beside it: reading 100,000 items back
// from the toolkit costs more than the whole comparison.
class ShownLabels : public wxClientData {
 public:
  std::vector<std::size_t> items;
  std::vector<std::string> labels;
};

ShownLabels& shown_labels_of(wxListBox& list) {
  wxEvtHandler& handler = list;
  if (auto* shown = dynamic_cast<ShownLabels*>(handler.GetClientObject())) {
    return *shown;
  }
  auto* shown = new ShownLabels;
  handler.SetClientObject(shown);
  return *shown;
}

// The list's store taken from its view while many of its rows change: an attached view handles
// every inserted, deleted or moved row on its own. Given back at the end of the scope, the view
// shows the rows from the top with nothing selected and no cursor, as after clearing the list
// and appending every row; the selection that follows scrolls as it would then. No selection
// event reaches the list meanwhile.
class DetachedListStore {
 public:
  explicit DetachedListStore(wxListBox& list)
      : list_(list),
        store_(GTK_TREE_MODEL(g_object_ref(list.m_liststore))),
        search_column_(gtk_tree_view_get_search_column(list.m_treeview)) {
    list_.GTKDisableEvents();
    gtk_tree_view_set_model(list_.m_treeview, nullptr);
  }
  ~DetachedListStore() {
    gtk_tree_view_set_model(list_.m_treeview, store_);
    gtk_tree_view_set_search_column(list_.m_treeview, search_column_);
    // Rows measured now and a layout pending, as after appending to an attached view: a
    // selection made before the next layout then brings its row into view there, instead of
    // being dropped by the new rows' first measuring or scrolled against the old row count.
    gint width = 0;
    gtk_widget_get_preferred_width(GTK_WIDGET(list_.m_treeview), &width, nullptr);
    gtk_widget_queue_resize(GTK_WIDGET(list_.m_treeview));
    g_object_unref(store_);
    list_.GTKEnableEvents();
  }
  DetachedListStore(const DetachedListStore&) = delete;
  DetachedListStore& operator=(const DetachedListStore&) = delete;

  GtkListStore* store() const { return GTK_LIST_STORE(store_); }

 private:
  wxListBox& list_;
  GtkTreeModel* store_;
  gint search_column_;
};

// Whether anything follows the store's rows: a handler of its row signals (blocked or not), or a
// row reference, which the model's own signals move along with its row.
bool rows_observed(GtkListStore* store) {
  for (const char* signal : {"row-changed", "row-inserted", "row-deleted", "rows-reordered"}) {
    if (g_signal_has_handler_pending(store, g_signal_lookup(signal, GTK_TYPE_TREE_MODEL), 0,
                                     TRUE)) {
      return true;
    }
  }
  return g_object_get_data(G_OBJECT(store), "gtk-tree-row-refs") != nullptr;
}

// The rows of a plain, unsorted list store that nothing observes, as the sequence that holds
// them: GTK 3's list store keeps one element per row holding that row's values, points each row
// iterator at its element, and frees a row's values itself, never through the sequence. None for
// any other store, or when the first row and the row count do not show such a sequence.
GSequence* unobserved_rows_of(GtkListStore* store) {
  GtkTreeModel* const model = GTK_TREE_MODEL(store);
  gint sort_column = 0;
  GtkSortType sort_order = GTK_SORT_ASCENDING;
  GtkTreeIter first;
  if (G_OBJECT_TYPE(store) != GTK_TYPE_LIST_STORE ||
      gtk_tree_sortable_get_sort_column_id(GTK_TREE_SORTABLE(store), &sort_column, &sort_order) ||
      rows_observed(store) || !gtk_tree_model_get_iter_first(model, &first)) {
    return nullptr;
  }
  auto* const element = static_cast<GSequenceIter*>(first.user_data);
  GSequence* const rows = g_sequence_iter_get_sequence(element);
  if (g_sequence_get_begin_iter(rows) != element ||
      g_sequence_get_length(rows) != gtk_tree_model_iter_n_children(model, nullptr)) {
    return nullptr;
  }
  return rows;
}

// Puts the list's rows in the new order, row i taking the row now at order[i], while no view
// shows the store. With nothing observing the rows, each row's values move whole from one
// element of the store's sequence to another: nothing copied, nothing freed, and no signal
// raised that anything would hear. Setting every row through the store costs a signal and two
// copies of its values per row, and the store's own reorder sorts its rows through two hash
// lookups per comparison; that reorder is still the way for a store observed or not as expected.
void move_list_items(wxListBox& list, const std::vector<std::int32_t>& order) {
  const DetachedListStore detached(list);
  GSequence* const rows = unobserved_rows_of(detached.store());
  if (rows == nullptr) {
    std::vector<gint> new_order(order.begin(), order.end());
    gtk_list_store_reorder(detached.store(), new_order.data());
    return;
  }
  std::vector<gpointer> values;
  values.reserve(order.size());
  for (GSequenceIter* row = g_sequence_get_begin_iter(rows); !g_sequence_iter_is_end(row);
       row = g_sequence_iter_next(row)) {
    values.push_back(g_sequence_get(row));
  }
  std::size_t position = 0;
  for (GSequenceIter* row = g_sequence_get_begin_iter(rows); !g_sequence_iter_is_end(row);
       row = g_sequence_iter_next(row)) {
    g_sequence_set(row, values[static_cast<std::size_t>(order[position++])]);
  }
}

template <typename Window>
void set_label_text(const WindowHandle<Window>& handle, const std::string& text) {
  handle.with([&text](Window& window) {
    const wxString label = to_wx(text);
    if (window.GetLabelText() != label) {
      window.SetLabelText(label);
    }
  });
}

void set_button_label(const WindowHandle<wxButton>& handle, const std::string& text) {
  handle.with([&text](wxButton& button) {
    const wxString label = to_wx(text);
    if (button.GetLabel() != label) {
      button.SetLabel(label);
    }
  });
}

// Sets the value without raising the text event, caret at the start.
void set_text_value(const WindowHandle<wxTextCtrl>& handle, const std::string& text) {
  handle.with([&text](wxTextCtrl& control) {
    const wxString value = to_wx(text);
    if (control.GetValue() != value) {
      control.ChangeValue(value);
    }
    control.SetInsertionPoint(0);
  });
}

void enable_all(std::initializer_list<const WindowHandle<wxButton>*> buttons, bool enabled) {
  for (const auto* button : buttons) {
    button->enable(enabled);
  }
}

void set_status_bar(const MainWindow& w, const std::string& text) {
  w.status_bar.with([&text](wxStatusBar& bar) {
    const wxString value = to_wx(text);
    if (bar.GetStatusText(0) != value) {
      bar.SetStatusText(value, 0);
    }
  });
}

void set_sort_checks(const MainWindow& w, const SortChecks& checks) {
  const MenuItemRef* items[] = {&w.menu_sort_deck_order,    &w.menu_sort_next_scheduled,
                                &w.menu_sort_last_reviewed, &w.menu_sort_prompt_text,
                                &w.menu_sort_response_text, &w.menu_sort_estimated_recall,
                                &w.menu_sort_ascending,     &w.menu_sort_descending};
  for (std::size_t i = 0; i < checks.size(); ++i) {
    items[i]->check(checks[i]);
  }
}

void apply_summary(const MainWindow& w, const std::string& text) {
  w.text_cycle_summary.with([&text](wxTextCtrl& control) {
    const bool focused = control.HasFocus();
    const auto caret = static_cast<std::size_t>(std::max<long>(0, control.GetInsertionPoint()));
    const SummaryUpdate update =
        plan_summary_update(from_wx(control.GetValue()), text, focused, caret);
    if (update.set) {
      control.ChangeValue(to_wx(text));
      control.SetInsertionPoint(static_cast<long>(update.caret));
      fit_text_box_to_lines(control, kSummaryLayoutHeight);
    }
  });
}

void select_row(const MainWindow& w, std::optional<std::size_t> row) {
  w.list_ready_cards.with([row](wxListBox& list) {
    const int current = list.GetSelection();
    if (row && current == static_cast<int>(*row)) {
      return;
    }
    if (current != wxNOT_FOUND) {
      list.Deselect(current);
    }
    if (row && *row < list.GetCount()) {
      list.SetSelection(static_cast<int>(*row));
    }
  });
}

void apply_filter_choice(const MainWindow& w, const ReadyScreenView& ready) {
  w.choice_ready_card_filter.with([&ready](wxChoice& choice) {
    bool same = choice.GetCount() == ready.choice_entries.size();
    for (std::size_t i = 0; same && i < ready.choice_entries.size(); ++i) {
      same = choice.GetString(static_cast<unsigned>(i)) == to_wx(ready.choice_entries[i]);
    }
    if (!same) {
      choice.Clear();
      for (const std::string& entry : ready.choice_entries) {
        choice.Append(to_wx(entry));
      }
    }
    if (choice.GetSelection() != static_cast<int>(ready.choice_selection)) {
      choice.SetSelection(static_cast<int>(ready.choice_selection));
    }
  });
}

void hide_review_controls(const MainWindow& w, const AppState& state) {
  const std::string_view code = language_code(state.language);
  w.label_prompt_heading.show(false);
  set_label_text(w.label_prompt_heading, std::string(translate(code, "Prompt")));
  w.text_prompt.show(false);
  set_text_value(w.text_prompt, {});
  w.label_response_heading.show(false);
  set_label_text(w.label_response_heading, std::string(translate(code, "Response")));
  w.text_response.show(false);
  set_text_value(w.text_response, {});
  w.button_review_audio.show(false);
  w.button_review_audio.enable(false);
  w.panel_guess_ratings.show(false);
  w.label_ready_card_text_filter.show(true);
  w.text_ready_card_filter.show(true);
  w.label_ready_card_filter.show(true);
  w.choice_ready_card_filter.show(true);
  w.panel_feedback_ratings.show(false);
  for (std::size_t i = 0; i < kRatingButtons; ++i) {
    w.button_guess_ratings[i].enable(false);
    w.button_feedback_ratings[i].enable(false);
  }
  enable_all({&w.button_reveal_response, &w.button_guess_flag_card, &w.button_guess_defer_card,
              &w.button_guess_0, &w.button_feedback_0, &w.button_feedback_flag_card,
              &w.button_feedback_edit_card},
             false);
}

void apply_ready_screen(const MainWindow& w, const AppState& state, ReadyScreenView& ready) {
  w.panel_start_cycle.show(true);
  w.label_ready_cards_heading.show(false);
  apply_summary(w, ready.summary);
  {
    // Selection events that the refill raises must not move the state's selection; the scope
    // lowers the flag again however the refill ends.
    const auto refilling = state.list_refresh_in_progress.raise();
    const ReadyRows items = ready.rows;
    *state.visible_rows.write() = std::move(ready.rows);
    fill_ready_list_rows(w, items, std::move(ready.labels));
    select_row(w, ready.selected_row);
  }
  w.text_ready_card_filter.with([&ready](wxTextCtrl& control) {
    if (from_wx(control.GetValue()) != ready.text_filter) {
      control.ChangeValue(to_wx(ready.text_filter));
    }
  });
  apply_filter_choice(w, ready);
  w.button_ready_edit_card.enable(ready.edit_remove_enabled);
  w.button_ready_remove_card.enable(ready.edit_remove_enabled);
  w.button_start_cycle.enable(ready.start_enabled);
  w.button_force_start_cycle.enable(ready.force_start_enabled);
  w.button_review_flagged_cards.enable(ready.review_flagged_enabled);
  w.button_start_exam.enable(ready.exam_enabled);
  hide_review_controls(w, state);
}

void apply_review(const MainWindow& w, MainWindowMode mode, const ReviewView& review) {
  const bool guess = mode == MainWindowMode::Guess;
  w.panel_start_cycle.show(false);
  w.label_ready_cards_heading.show(false);
  w.label_ready_card_text_filter.show(false);
  w.text_ready_card_filter.show(false);
  w.button_start_exam.enable(false);
  w.label_prompt_heading.show(true);
  set_label_text(w.label_prompt_heading, review.prompt_heading);
  w.text_prompt.show(true);
  set_text_value(w.text_prompt, review.prompt);
  set_label_text(w.label_response_heading, review.response_heading);
  w.label_response_heading.show(!guess);
  set_text_value(w.text_response, review.response);
  w.text_response.show(!guess);
  set_button_label(w.button_review_audio, review.audio_label);
  w.button_review_audio.show(review.audio_available);
  w.button_review_audio.enable(review.audio_available);
  w.panel_guess_ratings.show(guess);
  w.panel_feedback_ratings.show(!guess);
  for (std::size_t i = 0; i < kRatingButtons; ++i) {
    w.button_guess_ratings[i].enable(guess);
    w.button_feedback_ratings[i].enable(!guess);
  }
  enable_all({&w.button_reveal_response, &w.button_guess_flag_card, &w.button_guess_defer_card,
              &w.button_guess_0},
             guess);
  enable_all({&w.button_feedback_0, &w.button_feedback_flag_card, &w.button_feedback_edit_card},
             !guess);
  set_button_label(guess ? w.button_guess_flag_card : w.button_feedback_flag_card,
                   review.flag_label);
  (guess ? w.text_prompt : w.text_response).with([](wxTextCtrl& text) { text.SetFocus(); });
}

// Nothing to bring in line without a pass and without a playback: the common ready-screen case
// skips the audio work.
bool audio_needs_refresh(const AppState& state) {
  const auto audio = state.audio.read();
  return state.session != nullptr || audio->playing.has_value() || audio->current.has_value();
}

}  // namespace

void fill_ready_list_rows(const MainWindow& window, std::span<const std::size_t> row_items,
                          std::vector<std::string> labels) {
  window.list_ready_cards.with([row_items, &labels](wxListBox& list) {
    ShownLabels& shown = shown_labels_of(list);
    if (shown.labels.size() != list.GetCount()) {
      // Changed behind the refresh's back: start again from an empty list.
      list.Clear();
      shown.items.clear();
      shown.labels.clear();
    }
    ReadyListFill plan = plan_ready_list_fill(shown.items, shown.labels, row_items, labels);
    switch (plan.kind) {
      case ReadyListFill::Kind::Unchanged:
        // Equal labels may still stand for other items.
        shown.items.assign(row_items.begin(), row_items.end());
        return;
      case ReadyListFill::Kind::Append:
        list.Append(to_wx(labels.back()));
        break;
      case ReadyListFill::Kind::DeleteAt:
        list.Delete(static_cast<unsigned>(plan.position));
        break;
      case ReadyListFill::Kind::SetDiffering:
        for (const std::size_t i : plan.differing) {
          list.SetString(static_cast<unsigned>(i), to_wx(labels[i]));
        }
        break;
      case ReadyListFill::Kind::Reorder:
        move_list_items(list, plan.new_order);
        break;
      case ReadyListFill::Kind::Refill: {
        wxArrayString items;
        items.reserve(labels.size());
        for (const std::string& label : labels) {
          items.push_back(to_wx(label));
        }
        const DetachedListStore detached(list);
        list.Clear();
        list.Append(items);
        break;
      }
    }
    shown.items.assign(row_items.begin(), row_items.end());
    shown.labels = std::move(labels);
  });
}

void apply_card_menu(const MainWindow& w, const CardMenuView& menu) {
  const auto relabel = [](const MenuItemRef& item, const std::string& label) {
    if (wxMenuItem* const found = item.find()) {
      const wxString text = to_wx(label);
      if (found->GetItemLabel() != text) {
        found->SetItemLabel(text);
      }
    }
  };
  relabel(w.menu_edit_card, menu.labels.edit);
  relabel(w.menu_toggle_card_suspension, menu.labels.suspension);
  relabel(w.menu_toggle_card_flag, menu.labels.flag);
  relabel(w.menu_toggle_card_deferral, menu.labels.deferral);
  relabel(w.menu_toggle_card_reversal, menu.labels.reversal);
  relabel(w.menu_toggle_card_reversal_exclusion, menu.labels.non_reversible);
  set_card_menu_enablement(w, menu.enablement);
}

void update_card_menu_items(const MainWindow& window, const AppState& state) {
  apply_card_menu(window, compose_card_menu_view(state));
}

void update_selection_controls(const MainWindow& window, const AppState& state) {
  const CardMenuView menu = compose_card_menu_view(state);
  window.button_ready_edit_card.enable(menu.selected_listed);
  window.button_ready_remove_card.enable(menu.selected_listed);
  apply_card_menu(window, menu);
}

MainWindowView compose_refresh_view(const AppState& state) {
  ViewInputs inputs;
  if (state.session) {
    inputs.current_side_has_audio = current_card_has_audio(state).has_value();
  }
  return compose_main_window_view(state, inputs);
}

void apply_main_window_view(const MainWindow& window, const AppState& state, MainWindowView view) {
  set_wrapped_label_text(window.label_status, view.status_line);
  set_status_bar(window, view.status_bar);
  apply_card_menu(window, view.card_menu);
  // Every mode: a sort item chosen during a pass has its check toggled by the toolkit.
  set_sort_checks(window, view.sort);
  if (view.ready) {
    apply_ready_screen(window, state, *view.ready);
  } else {
    apply_review(window, view.mode, *view.review);
  }
  fit_review_buttons_to_labels(window);
  window.panel_root.with([](wxPanel& panel) { panel.Layout(); });
  if (audio_needs_refresh(state)) {
    refresh_card_audio_state(*state.audio.write(), window, state);
  }
}

void refresh_main_window(const MainWindow& window, const AppState& state) {
  apply_main_window_view(window, state, compose_refresh_view(state));
}

void refresh_main_window_and_card_buttons(const MainWindow& window, const AppState& state) {
  MainWindowView view = compose_refresh_view(state);
  const bool listed = view.card_menu.selected_listed;
  apply_main_window_view(window, state, std::move(view));
  window.button_ready_edit_card.enable(listed);
  window.button_ready_remove_card.enable(listed);
}

void show_ready_list_context_menu(const MainWindow& window, const SharedAppState& state,
                                  std::optional<wxPoint> position) {
  std::vector<ContextMenuEntry> entries;
  {
    const auto read = state->read();
    entries = ready_list_context_menu_entries(*read);
  }
  if (entries.empty()) {
    return;
  }
  const MenuItemRef* items[] = {&window.menu_edit_card,
                                &window.menu_remove_card,
                                &window.menu_toggle_card_suspension,
                                &window.menu_toggle_card_flag,
                                &window.menu_toggle_card_deferral,
                                &window.menu_toggle_card_reversal,
                                &window.menu_toggle_card_reversal_exclusion};
  window.list_ready_cards.with([&](wxListBox& list) {
    wxMenu menu;
    for (const ContextMenuEntry& entry : entries) {
      menu.Append(items[static_cast<std::size_t>(entry.item)]->id(), to_wx(entry.label));
    }
    list.PopupMenu(&menu, position.value_or(wxDefaultPosition));
  });
}

FocusTarget focused_ready_control(const MainWindow& w) {
  const bool focused[] = {
      has_focus(w.text_cycle_summary),       has_focus(w.list_ready_cards),
      has_focus(w.text_ready_card_filter),   has_focus(w.choice_ready_card_filter),
      has_focus(w.button_ready_add_card),    has_focus(w.button_ready_edit_card),
      has_focus(w.button_ready_remove_card), has_focus(w.button_start_cycle),
      has_focus(w.button_force_start_cycle), has_focus(w.button_review_flagged_cards),
      has_focus(w.button_start_exam),        has_focus(w.button_start_quit)};
  for (std::uint8_t i = 0; i < kFocusTargetControls; ++i) {
    if (focused[i]) {
      return static_cast<FocusTarget>(i);
    }
  }
  return FocusTarget::None;
}

void focus_main_window_control(const MainWindow& w, FocusTarget target, bool has_items) {
  const std::optional<FocusTarget> destination = focus_destination(target, has_items);
  if (!destination) {
    return;
  }
  switch (*destination) {
    case FocusTarget::CycleSummary:
      return give_focus(w.text_cycle_summary);
    case FocusTarget::ReadyList:
      return give_focus(w.list_ready_cards);
    case FocusTarget::TextFilter:
      return give_focus(w.text_ready_card_filter);
    case FocusTarget::FilterChoice:
      return give_focus(w.choice_ready_card_filter);
    case FocusTarget::AddCard:
      return give_focus(w.button_ready_add_card);
    case FocusTarget::EditCard:
      return give_focus(w.button_ready_edit_card);
    case FocusTarget::RemoveCard:
      return give_focus(w.button_ready_remove_card);
    case FocusTarget::StartCycle:
      return give_focus(w.button_start_cycle);
    case FocusTarget::ForceStartCycle:
      return give_focus(w.button_force_start_cycle);
    case FocusTarget::ReviewFlagged:
      return give_focus(w.button_review_flagged_cards);
    case FocusTarget::StartExam:
      return give_focus(w.button_start_exam);
    case FocusTarget::Quit:
      return give_focus(w.button_start_quit);
    case FocusTarget::None:
      return;
  }
}

ReviewFocusTarget focused_review_control(const MainWindow& w) {
  using Kind = ReviewFocusTarget::Kind;
  if (has_focus(w.text_response))
    return {Kind::Response, 0};
  if (has_focus(w.button_review_audio))
    return {Kind::Audio, 0};
  if (has_focus(w.button_feedback_0))
    return {Kind::EndPass, 0};
  for (std::uint8_t i = 0; i < kRatingButtons; ++i) {
    if (has_focus(w.button_feedback_ratings[i]))
      return {Kind::Grade, i};
  }
  if (has_focus(w.button_feedback_flag_card))
    return {Kind::Flag, 0};
  if (has_focus(w.button_feedback_edit_card))
    return {Kind::Edit, 0};
  return {Kind::None, 0};
}

void restore_review_focus(const MainWindow& w, ReviewFocusTarget target) {
  using Kind = ReviewFocusTarget::Kind;
  switch (target.kind) {
    case Kind::Response:
      return give_focus(w.text_response);
    case Kind::Audio:
      return give_focus(w.button_review_audio);
    case Kind::EndPass:
      return give_focus(w.button_feedback_0);
    case Kind::Grade:
      if (target.index < kRatingButtons)
        give_focus(w.button_feedback_ratings[target.index]);
      return;
    case Kind::Flag:
      return give_focus(w.button_feedback_flag_card);
    case Kind::Edit:
      return give_focus(w.button_feedback_edit_card);
    case Kind::None:
      return;
  }
}

}  // namespace velmor
