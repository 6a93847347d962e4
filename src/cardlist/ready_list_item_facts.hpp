// The ready list over facts gathered per study item by their keeper and kept between rebuilds:
// one record per item, indexed like the items, and the items' lower-case texts. Rows and counts
// equal those of the key-based functions given the same facts; these skip the per-call key
// lookups and lower-casing, which dominate a rebuild of a large deck.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_filters.hpp"
#include "cardlist/ready_list_key_facts.hpp"
#include "cardlist/ready_list_names.hpp"
#include "cardlist/ready_list_sort.hpp"
#include "engine/card_schedule.hpp"
#include "engine/study_item.hpp"

namespace velmor {

inline constexpr std::int64_t kNotDeferred = std::numeric_limits<std::int64_t>::min();

// What the list reads of one item. The deferral is kept by its end, so that the facts stay
// right as time passes.
struct ItemFacts {
  const CardSchedule* schedule = nullptr;
  std::int64_t deferred_until = kNotDeferred;  // deferred while now is before this
  bool suspended = false;
  bool flagged = false;
  bool non_reversible = false;
  bool duplicate_prompt = false;
  bool duplicate_response = false;
};

// The facts as the key-based functions see them at `now`.
KeyFacts key_facts_at(const ItemFacts& facts, std::int64_t now);

// One text per item, all in one buffer, so that a pass over every item reads memory in order.
class TextColumn {
 public:
  void reserve(std::size_t count, std::size_t bytes);
  void push_back(std::string_view text);
  void clear();
  // The texts [first, first + count) replaced by every text of `texts`.
  void replace(std::size_t first, std::size_t count, const TextColumn& texts);

  std::string_view operator[](std::size_t index) const {
    const std::size_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(bytes_).substr(begin, ends_[index] - begin);
  }
  std::size_t size() const { return ends_.size(); }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;
};

// An item list with its facts and its lower-case prompts and responses, all indexed alike.
struct ReadyItemTable {
  std::span<const StudyItem> items;
  std::span<const ItemFacts> facts;
  const TextColumn& lower_prompts;
  const TextColumn& lower_responses;
  // text_ranks of the two columns, when their keeper has them; the text sorts then order
  // numbers instead of comparing texts.
  std::span<const std::uint32_t> prompt_ranks = {};
  std::span<const std::uint32_t> response_ranks = {};
};

// The place of each text in the byte order of the column's texts, equal texts sharing one: the
// text sorts' order as one number per item.
std::vector<std::uint32_t> text_ranks(const TextColumn& texts);

// The lower-case texts of the items, as the text filter and the text sorts compare them.
TextColumn lower_case_sides(std::span<const StudyItem> items, DatumField field);

// Whether the lower-case sides of item `index` hold the prepared needle (the trimmed,
// lower-cased search text; an empty needle matches every item).
bool item_matches_needle(const ReadyItemTable& table, std::size_t index, std::string_view needle);
// The search text as item_matches_needle expects it.
std::string search_needle(std::string_view search_text);

// Positions of the items that match the search text and pass the kind, ascending.
std::vector<std::size_t> filter_ready_rows(const ReadyItemTable& table,
                                           std::string_view search_text, ReadyCardFilter filter,
                                           std::int64_t now);

ReadyRows build_sorted_ready_rows(const ReadyItemTable& table, ReadyCardFilter filter,
                                  std::string_view text_filter, ReadyCardSort sort,
                                  ReadyCardSortDirection direction, std::int64_t now);

ReadyFilterCounts count_ready_filter_matches(const ReadyItemTable& table,
                                             std::string_view search_text, std::int64_t now);

}  // namespace velmor
