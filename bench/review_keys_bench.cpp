// Answers from the keyboard on a deck of 100,000 cards with 1,000,000 stored reviews: a guess
// and a grade through the key mapping, the action dispatcher and the recorded grade on the real
// state with a window that draws nothing; and opening that deck into the window's cell.
#include <benchmark/benchmark.h>

#include <optional>

#include "app/study/review_passes.hpp"
#include "large_deck.hpp"
#include "ui/model/main_window_actions_model.hpp"

namespace velmor {
namespace {

// The window interface with nothing behind it: every box and dialog answers as Cancel would.
class NullWindow final : public ActionWindow {
 public:
  // The empty bodies here and below keep widget work out of the timings, and no box can halt a run
  // to wait for a click.
  void show_error_box(std::string_view, std::string_view) override {}
  void show_information_box(std::string_view, std::string_view) override {}
  void redraw(const AppState&) override {}
  void refresh_after_card_action() override {}
  void refresh_after_menu_action(FocusTarget) override {}
  FocusTarget focused_ready_control() override { return FocusTarget::None; }
  ReviewFocusTarget focused_review_control() override { return {}; }
  void restore_review_focus(ReviewFocusTarget) override {}
  FlagButtonFocus focused_flag_button() override { return FlagButtonFocus::None; }
  void focus_flag_button(FlagButtonFocus) override {}
  void focus_cycle_summary() override {}
  void focus_ready_list() override {}
  void close_frame() override {}
  bool toggle_card_audio(const AppState&) override { return false; }
  // An empty optional stands for a closed editor; a default DeckCard would count as a card
  // entered.
  std::optional<DeckCard> run_card_editor(Language, const std::optional<DeckCard>&) override {
    return std::nullopt;
  }
  bool confirm_remove_card(Language, std::string_view, RemoveKind) override { return false; }
  void show_text_report(std::string_view, std::string_view, std::string_view,
                        std::string_view) override {}
  // The one yes-or-no answer in this class that is true.
  bool run_review_statistics(Language, const ReviewPassSummary&, const Path&,
                             const Path&) override {
    return true;
  }
  std::optional<Path> choose_deck_file(Language, const Path&) override { return std::nullopt; }
  bool confirm_create_deck(Language, const Path&) override { return false; }
  std::optional<EffectiveSettings> run_options(Language, const EffectiveSettings&) override {
    return std::nullopt;
  }
  void apply_ui_language(Language) override {}
  std::optional<EditedDeckHeader> run_deck_properties(Language, const EditedDeckHeader&) override {
    return std::nullopt;
  }
  void run_learning_dashboard(Language, std::string_view, const Path&, const Path&,
                              std::int64_t) override {}
  bool run_card_batch(Language) override { return false; }
  void open_user_guide() override {}
  void open_bug_report_page() override {}
  void open_project_wiki() override {}
  void show_about(Language) override {}
  bool confirm_make_reversible(Language, std::uint64_t, bool) override { return false; }
  bool confirm_undo_bulk_reversal(Language, std::uint64_t, bool) override { return false; }
  bool confirm_scrub_review_database(Language, bool, bool) override { return false; }
  bool confirm_reclaim_space(Language, bool) override { return false; }
  void rebuild_recent_decks_menu(Language, const std::optional<Path>&) override {}
  std::vector<Path> shown_recent_decks() override { return {}; }
};

// Both backups are off so that the cases do not time copies of the database or deck file; the
// other settings keep their defaults.
EffectiveSettings bench_settings() {
  EffectiveSettings settings;
  settings.review_db_backup_policy = ReviewDbBackupPolicy::Off;
  settings.deck_backup_policy = DeckBackupPolicy::None;
  return settings;
}

// Handed out by reference, since a LargeDeck cannot be copied and its folder goes when it is
// destroyed.
const bench::LargeDeck& large_deck() {
  return bench::shared_large_deck();
}

// The key "3" as the window hands it over, in the phase the state is in.
bool press_three(const ActionContext& context) {
  // Read afresh for each press, because the same key means a guess in one phase and a grade in the
  // next. The read access ends with this statement, so none is held while the action is
  // dispatched.
  const ReviewKeyContext phase = review_key_context(*context.state->read());
  return dispatch_review_action(context, map_review_key(phase, U'3', '3', false));
}

// Opening the deck and starting the pass come before the loop and are not timed. One iteration is
// one whole answer, made of two presses that each go through the mapping and the dispatcher.
void BM_AnswerFromKeys(benchmark::State& state) {
  auto opened = open_deck_at_path(large_deck().deck(), Language::English, bench_settings());
  if (!opened) {
    state.SkipWithError(opened.error().c_str());
    return;
  }
  // The opened state is moved into the shared cell, so from here on it is reached only through
  // shared.
  const SharedAppState shared = make_shared_app_state(std::move(*opened));
  NullWindow window;
  // The settings path lies in the deck's own program folder, which keeps the bench away from a
  // user's settings file.
  const ActionContext context{shared, window, large_deck().program_folder() / "velmor.ini"};
  // The keys are mapped by the state's phase, so a pass must be running before the first press.
  // The write access is released at the end of this statement, before press_three asks for read
  // access.
  start_unscheduled_pass(*shared->write());
  for (auto _ : state) {
    // The guess, then the grade.
    if (!press_three(context) || !press_three(context)) {
      // A guess that is not taken lands here without the grade being sent. SkipWithError does not
      // leave the loop by itself, hence the break.
      state.SkipWithError("the key was not taken");
      break;
    }
  }
  // One item is a guess and its grade together, so the reported rate is answers per second, not
  // key presses.
  state.SetItemsProcessed(state.iterations());
}
// Wall time rather than processor time, so that waits for the disk while a grade is stored are
// counted.
BENCHMARK(BM_AnswerFromKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenAndFinishOpenDeck(benchmark::State& state) {
  // This untimed open fills the cell, so that even the first iteration replaces a deck that is
  // already open, as the later ones do.
  auto first = open_deck_at_path(large_deck().deck(), Language::English, bench_settings());
  if (!first) {
    state.SkipWithError(first.error().c_str());
    return;
  }
  const SharedAppState shared = make_shared_app_state(std::move(*first));
  NullWindow window;
  const ActionContext context{shared, window, large_deck().program_folder() / "velmor.ini"};
  for (auto _ : state) {
    // The argument is evaluated first: the deck is opened in full while the cell still holds the
    // previous state, and only then does the finishing step run. Both parts are timed.
    finish_open_deck(context, Language::English,
                     open_deck_at_path(large_deck().deck(), Language::English, bench_settings()));
  }
}
// Opening reads files, so wall time is the measure here too.
BENCHMARK(BM_OpenAndFinishOpenDeck)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmor
