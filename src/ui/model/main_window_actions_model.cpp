/*
 * Runs the user's actions on cards, review passes and decks. A typical flow copies what it needs
 * under a short read borrow, asks the window for a dialog with no borrow held, applies the answer
 * through change under one exclusive borrow, then redraws or refreshes. dispatch_review_action
 * routes review keys to the pass flows, and rating, deferring and ending a pass all lead to
 * show_pass_complete once there is a summary. List actions mostly end in card_operation, which
 * picks between refresh and error box. Because the state can change between two borrows, flows
 * with a dialog work from copies.
 */
#include "ui/model/main_window_actions_model.hpp"

#include <utility>
#include <variant>

#include "app/cards/card_edits.hpp"
#include "app/cards/card_switches.hpp"
#include "app/files/app_config.hpp"
#include "app/state/ready_rows.hpp"
#include "app/study/card_audio.hpp"
#include "app/study/dashboard_data.hpp"
#include "app/study/review_passes.hpp"
#include "texts/message_builders.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

std::string tr(Language language, std::string_view english) {
  return std::string(translate(language_code(language), english));
}

// The language is returned by value, so the borrow has ended before a caller opens a box with it.
Language language_of(const ActionContext& c) {
  return c.state->read()->language;
}

void redraw(const ActionContext& c) {
  c.window.redraw(*c.state->read());
}

// Only the caption is translated; the text is shown as it comes, usually an operation's own error
// message.
void error_then_redraw(const ActionContext& c, std::string_view caption, std::string_view text) {
  c.window.show_error_box(tr(language_of(c), caption), text);
  redraw(c);
}

// Unlike error_then_redraw, this translates the text as well, so callers pass both strings in
// English.
void information_then_redraw(const ActionContext& c, std::string_view caption,
                             std::string_view text) {
  const Language language = language_of(c);
  c.window.show_information_box(tr(language, caption), tr(language, text));
  redraw(c);
}

// One change of the state under the exclusive borrow, released before any box or refresh.
template <typename Operation>
auto change(const ActionContext& c, Operation operation) {
  // The write borrow is a temporary that lasts until the operation has returned. The operation
  // must therefore use the reference it is given and not borrow c.state again, open a box or
  // redraw. Its result outlives the borrow, so it should own its data and not point into the
  // state.
  return operation(*c.state->write());
}

// A card operation: the card-action refresh on success, else its text in a box and a redraw.
template <typename Operation>
void card_operation(const ActionContext& c, std::string_view caption, Operation operation) {
  const std::expected<void, std::string> done = change(c, operation);
  if (done) {
    c.window.refresh_after_card_action();
  } else {
    error_then_redraw(c, caption, done.error());
  }
}

// A read borrow of the state is enough, because the audio sits in a cell of its own that is
// borrowed for writing here.
void stop_card_audio(const ActionContext& c) {
  const auto read = c.state->read();
  stop_audio_playback(read->audio.write()->playing);
}

// None means that no pass is running. The phase is a copy, taken under a borrow that ends on
// return.
std::optional<std::uint8_t> pass_phase(const ActionContext& c) {
  const auto read = c.state->read();
  if (!read->session) {
    return std::nullopt;
  }
  return read->session->phase;
}

// The selection the user saw when the editor or the confirmation opened: the minute timer can
// move it to another card while the dialog runs.
template <typename Operation>
auto on_noted_selection(std::optional<DatumKey> noted, Operation operation) {
  // The selection is put back inside the same exclusive borrow as the operation, so no timer tick
  // can come between them. If the dialog opened on card A and a tick then selected B, the
  // operation still acts on A.
  return [noted = std::move(noted), operation](AppState& state) {
    state.selected_key = noted;
    return operation(state);
  };
}

constexpr std::string_view kEditCaption = "Could not edit card";
constexpr std::string_view kRemoveCaption = "Could not remove card";
constexpr std::string_view kOpenCaption = "Could not open deck";
constexpr std::string_view kNoSelectionCaption = "No Selected Card";

}  // namespace

// The result is a view into the prompt, so the prompt's owner must outlive it. "Sun\r\nMoon" gives
// "Sun"; a prompt without "\n" comes back whole, and one starting with "\n" gives an empty view.
std::string_view prompt_preview(std::string_view prompt) {
  const std::size_t line_end = prompt.find('\n');
  if (line_end == std::string_view::npos) {
    return prompt;
  }
  std::string_view line = prompt.substr(0, line_end);
  if (line.ends_with('\r')) {
    line.remove_suffix(1);
  }
  return line;
}

// A reversed item is settled first, without a look at the keys. For the others the set is searched
// by the forward key: strip_reverse_suffix yields it when there is a suffix to strip, else the
// item's own key is used.
RemoveKind remove_kind_of(const StudyItem& item, const DatumKeySet& reversal_keys) {
  if (item.reversed) {
    return RemoveKind::ReverseCard;
  }
  const DatumKey forward = strip_reverse_suffix(item.datum_key).value_or(item.datum_key);
  return reversal_keys.contains(forward) ? RemoveKind::CardWithReverse : RemoveKind::Card;
}

// ---- Pass actions ---------------------------------------------------------------------------

void show_pass_complete(const ActionContext& c, const ReviewPassSummary& summary) {
  stop_card_audio(c);
  Language language;
  Path deck_path;
  Path review_db_path;
  {
    // Copied in a scope of its own, so the read borrow is gone before the statistics dialog opens.
    const auto read = c.state->read();
    language = read->language;
    deck_path = read->deck_path;
    review_db_path = read->review_db_path;
  }
  // Leaving other than with Continue asks the frame to close and skips the reset below, so the
  // finished session stays in the state.
  if (!c.window.run_review_statistics(language, summary, deck_path, review_db_path)) {
    c.window.close_frame();
    return;
  }
  // The session goes before the rows are rebuilt, so the refresh sees a state without a pass.
  // Clearing last_due_count keeps decide_reminder silent until a count has been stored again, as
  // it needs an earlier one to compare with.
  change(c, [](AppState& state) {
    state.session.reset();
    refresh_rows_and_selection(state);
    state.last_due_count.reset();
    state.status_message = msg_ready_to_start_pass(state.language, state.cards.size());
  });
  const auto read = c.state->read();
  c.window.redraw(*read);
  // The list gets the focus only when there are study items; otherwise the summary does, the same
  // fallback as in focus_destination.
  if (deck_has_study_items(*read)) {
    c.window.focus_ready_list();
  } else {
    c.window.focus_cycle_summary();
  }
}

// The grade is cast unchecked, so callers must pass a valid one; dispatch_review_action sends 1 to
// 4. No summary means that the pass goes on, and a redraw is enough.
void record_feedback_rating(const ActionContext& c, std::uint8_t grade) {
  const std::optional<ReviewPassSummary> summary = change(c, [grade](AppState& state) {
    return record_current_feedback(state, static_cast<RecallFeedback>(grade));
  });
  if (summary) {
    show_pass_complete(c, *summary);
  } else {
    redraw(c);
  }
}

// The audio stops even when no summary comes back. The result tells dispatch_review_action whether
// the key did anything.
bool end_review_pass(const ActionContext& c) {
  stop_card_audio(c);
  const std::optional<ReviewPassSummary> summary = change(c, end_pass_early);
  if (summary) {
    show_pass_complete(c, *summary);
  } else {
    redraw(c);
  }
  return summary.has_value();
}

bool reveal_response_without_guess(const ActionContext& c) {
  // With no pass the phase is none, which also compares unequal, so this one test covers both a
  // missing pass and a response already shown.
  if (pass_phase(c) != kPromptShownPhase) {
    return false;
  }
  change(c, [](AppState& state) { show_response_after_guess(state, PromptGuess::NoGuess); });
  redraw(c);
  return true;
}

void defer_current_card(const ActionContext& c) {
  const DeferOutcome outcome = change(c, defer_current_review_card);
  if (std::holds_alternative<defer_outcome::EndedWithoutAnswers>(outcome)) {
    // The redraw comes before the box here, so the window behind it already shows the state after
    // the pass.
    redraw(c);
    const Language language = language_of(c);
    c.window.show_information_box(tr(language, "No Cards Reviewed"),
                                  tr(language, "No cards were reviewed in this pass."));
    c.window.focus_cycle_summary();
  } else if (std::holds_alternative<defer_outcome::Continues>(outcome)) {
    redraw(c);
  } else if (const auto* refused = std::get_if<defer_outcome::Refused>(&outcome)) {
    error_then_redraw(c, kEditCaption, refused->text);
  } else {
    show_pass_complete(c, std::get<defer_outcome::Completed>(outcome).summary);
  }
}

// The focus is noted before anything else, since the editor and the redraw can both move it, and
// is restored at the end whether the edit was saved, failed or cancelled.
void edit_current_card(const ActionContext& c) {
  const ReviewFocusTarget focus = c.window.focused_review_control();
  std::optional<DeckCard> card;
  Language language;
  {
    const auto read = c.state->read();
    language = read->language;
    // A card is editable only once its response is shown. While the prompt awaits a guess, or
    // without a pass, card stays empty and the flow ends in a plain redraw.
    if (read->session && read->session->phase != kPromptShownPhase) {
      card = clone_current_review_item(*read);
    }
  }
  if (!card) {
    redraw(c);
    return;
  }
  const std::optional<DeckCard> edited = c.window.run_card_editor(language, card);
  if (edited) {
    const std::expected<void, std::string> saved =
        change(c, [&edited](AppState& state) { return save_edited_card(state, *edited); });
    if (!saved) {
      c.window.show_error_box(tr(language, kEditCaption), saved.error());
    }
  }
  redraw(c);
  c.window.restore_review_focus(focus);
}

// The result says whether the action was handled. Flag, defer and edit count as handled even if
// they end in an error box; the others report whether they acted.
bool dispatch_review_action(const ActionContext& c, ReviewKeyAction action) {
  switch (action.action) {
    case ReviewAction::ToggleFlag:
      toggle_card_flag(c);
      return true;
    case ReviewAction::DeferCard:
      defer_current_card(c);
      return true;
    case ReviewAction::ToggleAudio:
      return c.window.toggle_card_audio(*c.state->read());
    case ReviewAction::EditCard:
      edit_current_card(c);
      return true;
    case ReviewAction::RevealResponse:
      return reveal_response_without_guess(c);
    case ReviewAction::EndPass:
      return end_review_pass(c);
    case ReviewAction::Rate: {
      const std::optional<std::uint8_t> phase = pass_phase(c);
      if (!phase || action.argument > 3) {
        return false;
      }
      // Arguments 0 to 3 become ratings 1 to 4. The phase decides their meaning: argument 2 is
      // rating 3, taken as a PromptGuess while the prompt is shown and as a RecallFeedback in any
      // other phase.
      const auto rating = static_cast<std::uint8_t>(action.argument + 1);
      if (*phase == kPromptShownPhase) {
        change(c, [rating](AppState& state) {
          show_response_after_guess(state, static_cast<PromptGuess>(rating));
        });
        redraw(c);
      } else {
        record_feedback_rating(c, rating);
      }
      return true;
    }
    case ReviewAction::None:
      return false;
  }
  return false;
}

// ---- Card actions ---------------------------------------------------------------------------

void run_add_card(const ActionContext& c) {
  const std::optional<DeckCard> card = c.window.run_card_editor(language_of(c), std::nullopt);
  // A cancelled editor changed nothing, so neither a redraw nor a refresh is needed.
  if (!card) {
    return;
  }
  card_operation(c, "Could not add card",
                 [&card](AppState& state) { return add_card_to_deck(state, *card); });
}

// The item, its key and the language come from one borrow, so they belong together. The key is
// noted for the save, which runs after the editor has closed.
void run_edit_selected_card(const ActionContext& c) {
  std::expected<std::optional<StudyItem>, std::string> item;
  std::optional<DatumKey> noted;
  Language language;
  {
    const auto read = c.state->read();
    item = selected_study_item(*read);
    noted = read->selected_key;
    language = read->language;
  }
  // The order of the tests matters: an error must be ruled out before *item is read, and an empty
  // selection before its fields are.
  if (!item) {
    return error_then_redraw(c, kEditCaption, item.error());
  }
  if (!*item) {
    return information_then_redraw(c, kNoSelectionCaption, "There is no selected card to edit.");
  }
  if ((*item)->reversed) {
    return information_then_redraw(c, kEditCaption,
                                   "Generated reverse cards cannot be edited yet.");
  }
  const StudyItem& selected = **item;
  const DeckCard card{selected.card_id, selected.prompt, selected.response,
                      selected.non_reversible};
  const std::optional<DeckCard> edited = c.window.run_card_editor(language, card);
  if (!edited) {
    return;
  }
  card_operation(c, kEditCaption, on_noted_selection(noted, [&edited](AppState& state) {
                   return save_selected_card_edit(state, *edited);
                 }));
}

void remove_selected_card(const ActionContext& c) {
  std::expected<std::optional<StudyItem>, std::string> item;
  // Starts out as a success holding an empty set, so when the load is skipped for a reverse card
  // the error test below passes and remove_kind_of still gets a set.
  std::expected<DatumKeySet, std::string> reversal_keys;
  std::optional<DatumKey> noted;
  Language language;
  {
    const auto read = c.state->read();
    item = selected_study_item(*read);
    noted = read->selected_key;
    language = read->language;
    if (item && *item && !(*item)->reversed) {
      reversal_keys = load_reversal_keys(*read);
    }
  }
  if (!item) {
    return error_then_redraw(c, kRemoveCaption, item.error());
  }
  if (!*item) {
    return information_then_redraw(c, kNoSelectionCaption, "There is no selected card to remove.");
  }
  if (!reversal_keys) {
    return error_then_redraw(c, kRemoveCaption, reversal_keys.error());
  }
  const RemoveKind kind = remove_kind_of(**item, *reversal_keys);
  // The preview points into item, a local copy that lives through the dialog.
  if (!c.window.confirm_remove_card(language, prompt_preview((*item)->prompt), kind)) {
    return;
  }
  card_operation(c, kRemoveCaption, on_noted_selection(noted, remove_selected_card_from_deck));
}

// Nothing is changed here, so no path redraws. The outer level of details is failure or success,
// the inner one whether a card is selected.
void show_card_details(const ActionContext& c) {
  std::expected<std::optional<std::string>, std::string> details;
  Language language;
  {
    const auto read = c.state->read();
    details = compose_card_details(*read);
    language = read->language;
  }
  if (!details) {
    c.window.show_error_box(tr(language, "Could not show card details"), details.error());
  } else if (!*details) {
    c.window.show_error_box(tr(language, kNoSelectionCaption),
                            tr(language, "No card is selected."));
  } else {
    c.window.show_text_report(tr(language, "Card Details"),
                              tr(language, "Details for the selected card."), tr(language, "Close"),
                              **details);
  }
}

// No dialog comes before this toggle or the three after it, so they act on the current selection
// without on_noted_selection.
void toggle_selected_card_deferral(const ActionContext& c) {
  card_operation(c, kEditCaption, flip_selected_card_deferral);
}

void toggle_selected_card_reversal(const ActionContext& c) {
  card_operation(c, kEditCaption, flip_selected_card_reversal);
}

void toggle_selected_card_suspension(const ActionContext& c) {
  card_operation(c, kEditCaption, flip_selected_card_suspension);
}

void toggle_selected_card_reversal_exclusion(const ActionContext& c) {
  card_operation(c, kEditCaption, flip_selected_card_non_reversible);
}

// Outside a pass this is an ordinary card operation with the full refresh. During a pass only a
// redraw follows, and the flag button that had the focus is noted first so that it can get it
// back.
void toggle_card_flag(const ActionContext& c) {
  if (!pass_phase(c)) {
    return card_operation(c, kEditCaption, flip_selected_card_flag);
  }
  const FlagButtonFocus focus = c.window.focused_flag_button();
  const std::expected<void, std::string> flipped = change(c, flip_selected_card_flag);
  if (!flipped) {
    return error_then_redraw(c, kEditCaption, flipped.error());
  }
  redraw(c);
  if (focus != FlagButtonFocus::None) {
    c.window.focus_flag_button(focus);
  }
}

// ---- Decks ----------------------------------------------------------------------------------

void finish_open_deck(const ActionContext& c, Language language,
                      std::expected<AppState, std::string> result) {
  if (!result) {
    c.window.show_error_box(tr(language, kOpenCaption), result.error());
    redraw(c);
    return;
  }
  AppState& opened = *result;
  {
    // The new deck takes over the filters and sort order in use. They must be in place before the
    // rows are rebuilt below, or the list would not reflect them.
    const auto old = c.state->read();
    opened.ready_card_filter = old->ready_card_filter;
    opened.ready_card_sort = old->ready_card_sort;
    opened.ready_card_sort_direction = old->ready_card_sort_direction;
    opened.ready_text_filter = old->ready_text_filter;
  }
  opened.selected_key.reset();
  refresh_rows_and_selection(opened);
  // Copied now because opened is moved from below, while the path is still needed for the settings
  // and the menu.
  const Path deck_path = opened.deck_path;
  change(c, [&opened](AppState& old) {
    // Audio and pass belong to the old state, so both are dealt with before the assignment
    // replaces it. record_pass_in_store also needs the old state, while its note goes into the new
    // deck's status message, the one the user will see.
    stop_audio_playback(old.audio.write()->playing);
    // A pass its last answer completed is already stored; any other is stored as ended early
    // rather than dropped with the old deck.
    if (old.session && !review_pass_completed(*old.session)) {
      const std::int64_t now = now_unix_time().value_or(UnixTime{}).secs;
      if (const std::optional<ReviewPassSummary> summary = close_running_pass(old.session, now)) {
        opened.status_message = append_status_note(std::move(opened.status_message),
                                                   record_pass_in_store(old, *summary));
      }
    }
    old = std::move(opened);
  });
  // A failure here is only reported; the new deck is already in place and stays open. The menu is
  // rebuilt afterwards because it reads the settings file written here.
  if (auto remembered = remember_open_deck(c.settings_file, deck_path); !remembered) {
    c.window.show_error_box(tr(language, "Could Not Save Startup Deck"),
                            display_text(remembered.error(), language));
  }
  c.window.rebuild_recent_decks_menu(language, deck_path);
  c.window.refresh_after_card_action();
}

}  // namespace velmor
