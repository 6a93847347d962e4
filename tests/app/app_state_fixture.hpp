// A deck and its review database in a temporary folder, with the executable's folder and the
// clock set, for tests of the application state.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/state/app_state.hpp"
#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "store/store.hpp"
#include "store/store_test_db.hpp"
#include "support/temp_dir.hpp"

namespace velmor::testing {

// The time the clock shows in a test unless the test sets another. kDay is a day in seconds, for
// stepping from it.
inline constexpr std::int64_t kNow = 1'700'000'000;
inline constexpr std::int64_t kDay = 86'400;

class AppStateTest : public ::testing::Test {
 public:
  AppStateTest() : executable_(dir_ / "program"), clock_(ClockReading{kNow, 0}) {
    // Gives files kept beside the executable, such as the backups folder, an existing parent.
    std::filesystem::create_directories(dir_ / "program");
  }

  Path deck() const { return dir_ / "deck.velmor-deck"; }
  Path database() const { return dir_ / "deck.reviews.sqlite3"; }
  Path backups() const { return dir_ / "program" / "backups"; }

  void write_deck(std::string_view text) const { write_file(deck(), text); }
  std::string deck_text() const { return read_file(deck()); }

  // The review database, created and migrated, for planting rows through the store itself.
  ReviewStore store() const {
    auto store = open_review_store(database());
    // The message is evaluated only when the check fails, so error() is read only when there is
    // one.
    EXPECT_TRUE(store.has_value()) << display_text(store.error());
    return std::move(*store);
  }
  void sql(std::string_view batch) const { run_sql(database(), batch); }
  std::vector<std::string> rows(std::string_view query) const {
    return query_rows(database(), query);
  }

  // Hands back the result as it is, so a test can look at a failed opening; opened() is for tests
  // that need the state itself.
  std::expected<AppState, std::string> open(
      EffectiveSettings settings = EffectiveSettings{}) const {
    return open_app_state(deck(), database(), Language::English, settings);
  }
  AppState opened(EffectiveSettings settings = EffectiveSettings{}) const {
    auto state = open(settings);
    EXPECT_TRUE(state.has_value()) << (state ? "" : state.error());
    return std::move(*state);
  }

  // Counts the entries of the backups folder except index.txt. A missing folder gives 0 and is
  // checked first, because directory_iterator throws on it.
  std::size_t backup_count() const {
    if (!std::filesystem::exists(backups())) {
      return 0;
    }
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(backups())) {
      count += entry.path().filename() != "index.txt" ? 1 : 0;
    }
    return count;
  }

  // Must stay the first member: the constructor builds the executable's folder from it, and
  // members are destroyed in reverse order, so both overrides end before the folder object does.
  TempDir dir_;
  platform::ScopedExecutableFolderOverride executable_;
  platform::ScopedClockOverride clock_;
};

}  // namespace velmor::testing
