// A real deck file and review database in a temporary folder, opened into an application state,
// with the few changes the window tests need: card states, reviews, a running pass.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/cards/card_switches.hpp"
#include "app/state/app_state.hpp"
#include "app/state/study_items_view.hpp"
#include "support/temp_dir.hpp"

namespace velmor::testing {

inline std::string deck_text(const std::vector<std::string>& prompts) {
  std::string text;
  for (const std::string& prompt : prompts) {
    text += prompt + "\n---\nanswer to " + prompt + "\n===\n";
  }
  return text;
}

class DeckFolder {
 public:
  explicit DeckFolder(const std::vector<std::string>& prompts,
                      EffectiveSettings settings = EffectiveSettings{}) {
    write_file(deck_path(), deck_text(prompts));
    auto opened = open_deck_at_path(deck_path(), Language::English, settings);
    if (!opened) {
      ADD_FAILURE() << opened.error();
      return;
    }
    state_.emplace(std::move(*opened));
  }

  Path deck_path() const { return dir_ / "cards.velmor-deck"; }
  Path review_db_path() const { return dir_ / "cards.reviews.sqlite3"; }
  AppState& state() { return *state_; }

  std::size_t item_index(std::string_view key) {
    const auto items = load_study_items_or_cards(state());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].datum_key == key) {
        return i;
      }
    }
    ADD_FAILURE() << "no item " << key;
    return 0;
  }

  // Selects the item at that index and runs the switch on it.
  template <typename Switch>
  void switch_item(std::size_t index, Switch flip) {
    select_item_at(state(), index);
    const auto done = flip(state());
    ASSERT_TRUE(done) << done.error();
    refresh_rows_and_selection(state());
  }

  void review(std::string_view key, RecallFeedback grade = RecallFeedback::Good) {
    ASSERT_TRUE(record_review_in_state(state(), key, grade, PromptGuess::CertainlyKnow));
  }

  // A pass over the first items in deck order, waiting for the guess (or the grade after it).
  void start_pass(std::size_t entries, std::optional<std::uint8_t> guess = std::nullopt) {
    std::vector<std::size_t> queue;
    for (std::size_t i = 0; i < entries; ++i) {
      queue.push_back(i);
    }
    const auto items = load_study_items_or_cards(state());
    auto pass = start_review_pass(queue, items.size(), true, 7, 0);
    ASSERT_TRUE(pass);
    state().session = std::move(*pass);
    if (guess) {
      state().session->phase = *guess;
    }
  }

 private:
  TempDir dir_;
  std::optional<AppState> state_;
};

}  // namespace velmor::testing
