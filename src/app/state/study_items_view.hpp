// The state's study items for one operation: lent from its fresh cached facts when it has them,
// else built now from the cards and the stored reversal keys.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/state/review_cache.hpp"
#include "engine/study_item.hpp"

namespace velmor {

struct AppState;

class StudyItemsView {
 public:
  // Fails with the store's text when the reversal keys cannot be read, or at once when another
  // program holds the database locked (a second read would only wait for the lock again).
  [[nodiscard]] static std::expected<StudyItemsView, std::string> load(const AppState& state);
  // The cards alone (no reverse items) when the reversal keys cannot be read.
  static StudyItemsView load_or_cards(const AppState& state);

  std::span<const StudyItem> items() const;
  // The facts the items came with; none when they were built now.
  const ReviewFacts* facts() const { return cached_ ? (*cached_)->facts() : nullptr; }
  // The cache the facts are lent from; none when the items were built now.
  const ReviewCache* cache() const { return cached_ ? &**cached_ : nullptr; }
  // False for the fallback list of the cards alone.
  bool with_reversals() const { return with_reversals_; }

 private:
  std::optional<FactsGuard> cached_;
  std::vector<StudyItem> built_;
  bool with_reversals_ = true;
};

}  // namespace velmor
