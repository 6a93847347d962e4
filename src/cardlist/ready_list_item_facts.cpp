/*
 * Keeps lower-case card texts packed in columns and matches them against a search needle that is
 * lower-cased once beforehand, so each test is a plain substring search.
 */
#include "cardlist/ready_list_item_facts.hpp"

#include "cardlist/ready_list_text.hpp"
#include "engine/deck_format.hpp"
#include "platform/text.hpp"

namespace velmor {

// The comparison is strict: a deferral ending exactly at now is over, and kNotDeferred, the
// smallest value, is never after now.
KeyFacts key_facts_at(const ItemFacts& facts, std::int64_t now) {
  return {facts.schedule,          facts.suspended,
          facts.flagged,           now < facts.deferred_until,
          facts.non_reversible,    facts.duplicate_prompt,
          facts.duplicate_response};
}

void TextColumn::reserve(std::size_t count, std::size_t bytes) {
  ends_.reserve(count);
  bytes_.reserve(bytes);
}

void TextColumn::push_back(std::string_view text) {
  bytes_ += text;
  ends_.push_back(bytes_.size());
}

void TextColumn::clear() {
  bytes_.clear();
  ends_.clear();
}

// Needs first + count <= size() and a `texts` other than this column. With ends {2, 3, 6},
// replacing text 1 by one of 3 bytes gives {2, 5, 8}.
void TextColumn::replace(std::size_t first, std::size_t count, const TextColumn& texts) {
  const std::size_t begin = first == 0 ? 0 : ends_[first - 1];
  const std::size_t end = count == 0 ? begin : ends_[first + count - 1];
  bytes_.replace(begin, end - begin, texts.bytes_);
  const auto at = ends_.begin() + static_cast<std::ptrdiff_t>(first);
  const auto after = ends_.erase(at, at + static_cast<std::ptrdiff_t>(count));
  const auto inserted = ends_.insert(after, texts.ends_.begin(), texts.ends_.end());
  // The copied ends count from the start of `texts`, so they shift by begin.
  for (auto it = inserted; it != inserted + static_cast<std::ptrdiff_t>(texts.size()); ++it) {
    *it += begin;
  }
  // The texts after the run move by the difference in bytes.
  const std::size_t new_end = begin + texts.bytes_.size();
  // Subtracting end first keeps the unsigned value from wrapping when the run shrinks.
  for (auto it = inserted + static_cast<std::ptrdiff_t>(texts.size()); it != ends_.end(); ++it) {
    *it = *it - end + new_end;
  }
}

TextColumn lower_case_sides(std::span<const StudyItem> items, DatumField field) {
  TextColumn column;
  std::size_t bytes = 0;
  for (const StudyItem& item : items) {
    bytes += field == DatumField::Prompt ? item.prompt.size() : item.response.size();
  }
  // Only a capacity hint; the column still grows if lower-casing lengthens a text.
  column.reserve(items.size(), bytes);
  std::string lowered;
  for (const StudyItem& item : items) {
    lower_case_text_into(field == DatumField::Prompt ? item.prompt : item.response, lowered);
    column.push_back(lowered);
  }
  return column;
}

std::string search_needle(std::string_view search_text) {
  const std::string_view trimmed = trim_white_space(search_text);
  return trimmed.empty() ? std::string() : lower_case_text(trimmed);
}

// The sides are searched separately, so no match spans prompt and response.
bool item_matches_needle(const ReadyItemTable& table, std::size_t index, std::string_view needle) {
  return needle.empty() || table.lower_prompts[index].find(needle) != std::string_view::npos ||
         table.lower_responses[index].find(needle) != std::string_view::npos;
}

}  // namespace velmor
