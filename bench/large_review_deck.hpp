// A deck of 100,000 cards (a tenth of them reversed) with 1,000,000 stored reviews and schedules
// for most items, in a folder of its own that also stands in for the executable's folder.
#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/state/app_state.hpp"
#include "platform/process.hpp"
#include "store/store.hpp"

namespace velmor::bench {

inline constexpr int kCards = 100'000;
inline constexpr int kEvents = 1'000'000;

// Construction does all the work: the folder is emptied, the deck written, then the database
// filled. The destructor deletes the folder, so the paths handed out are good only while the
// object lives.
class LargeDeck {
 public:
  // The process id keeps parallel runs apart. Within one process the names must differ, as a
  // second deck of the same name would empty the first one's folder.
  explicit LargeDeck(std::string_view name)
      : folder_(std::filesystem::temp_directory_path() /
                ("velmor-bench-" + std::to_string(getpid()) + "-" + std::string(name))),
        program_(folder_ / "program") {
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "program");
    write_deck();
    fill_database();
  }
  ~LargeDeck() { std::filesystem::remove_all(folder_); }
  // A copy's destructor would delete the folder under the original.
  LargeDeck(const LargeDeck&) = delete;
  LargeDeck& operator=(const LargeDeck&) = delete;

  std::filesystem::path deck() const { return folder_ / "bench.velmor-deck"; }
  std::filesystem::path database() const { return folder_ / "bench.reviews.sqlite3"; }
  std::filesystem::path folder() const { return folder_; }
  bool ready() const { return ready_; }

 private:
  void write_deck() const {
    std::ofstream out(deck(), std::ios::binary);
    out << "deck_version=2\n:::\n";
    // Ids start at 1 to match the database keys: "=7=" here is "card:7" there.
    for (int id = 1; id <= kCards; ++id) {
      out << "prompt " << id << "\n---\nresponse " << id << "\n=" << id << "=\n";
    }
  }

  // Every tenth card reversed; 9 in 10 items scheduled, a third of those due; the events spread
  // over all cards.
  void fill_database() {
    // The fill only inserts, so the tables must already stand after this call.
    if (!open_review_store(database())) {
      return;
    }
    sqlite3* db = nullptr;
    sqlite3_open_v2(database().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const std::string cards = std::to_string(kCards);
    // Due times follow i % 3: card 3 was due four days ago, card 10 falls due at the fill, card 5
    // in six days. Events 0 to 999,999 give each card ten reviews, 3,000,000 seconds apart, with
    // the same guess and grade each time, since 100,000 divides by both 5 and 4.
    const std::string fill =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        cards +
        ") INSERT INTO card_reversals (datum_key) SELECT 'card:' || i FROM n WHERE i % 10 = 0;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        cards +
        ") INSERT INTO card_schedules SELECT 'card:' || i, 'review', unixepoch() + (i % 3 - 1) * "
        "86400 * (1 + i % 7), 3.5, 5.25, 2, 4, 345600, 3, i % 3, unixepoch() - 86400, 1 + i % 4 "
        "FROM n WHERE i % 10 <> 9;"
        "INSERT INTO card_schedules SELECT datum_key || ':reverse', 'learning', unixepoch() - 60, "
        "0.5, 6.0, 0, 0, 600, 1, 0, unixepoch() - 660, 1 FROM card_reversals;"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < " +
        std::to_string(kEvents) +
        ") INSERT INTO review_events (datum_key, reviewed_at_unix_seconds, prompt_guess, "
        "recall_feedback) SELECT 'card:' || (1 + i % " +
        cards + "), unixepoch() - 86400 * 400 + i * 30, i % 5, 1 + i % 4 FROM n;" + "COMMIT;";
    // Execution stops at the first error, before COMMIT, and closing the connection then rolls the
    // whole fill back.
    ready_ = sqlite3_exec(db, fill.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
  }

  // Must stay declared before program_, whose initializer reads it.
  std::filesystem::path folder_;
  platform::ScopedExecutableFolderOverride program_;
  bool ready_ = false;
};

}  // namespace velmor::bench
