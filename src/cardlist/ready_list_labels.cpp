/*
 * Builds the row labels from an item's prompt and marks, and translates the filter names. Each
 * label is put together by label_of; the public functions differ in where its KeyFacts come from:
 * key_facts for one item, a KeyFactsIndex for a list of rows, or key_facts_at for facts kept per
 * item. The language code is worked out once per call and handed down to the translation of each
 * marker.
 */
#include "cardlist/ready_list_labels.hpp"

#include <array>

#include "cardlist/ready_list_key_facts.hpp"
#include "platform/text.hpp"

namespace velmor {
namespace {

// Indexed by the filter kind's byte; also the catalogue keys.
constexpr std::array<std::string_view, kReadyCardFilterCount> kFilterDisplayNames = {
    "All cards",
    "Due cards",
    "New cards",
    "Not due cards",
    "Suspended cards",
    "Flagged cards",
    "Deferred cards",
    "Non-reversible cards",
    "Reverse cards",
    "Duplicated prompts",
    "Duplicated responses",
};

// The first line that is not blank, trimmed; empty when every line is blank. Lines end at
// "\n"; the "\r" of a "\r\n" ending is white space, so trimming the line drops it.
std::string_view head_text(std::string_view prompt) {
  // The result is a view into the prompt, so the prompt must outlive it. For " \r\n Hello \nmore"
  // the first line trims to nothing and the second gives "Hello".
  std::string_view rest = prompt;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = trim_white_space(rest.substr(0, end));
    if (!line.empty()) {
      return line;
    }
    // This test must come before the removal: npos + 1 wraps to 0, so nothing would be removed and
    // the loop would never end.
    if (end == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(end + 1);
  }
  return trim_white_space(prompt);
}

// A line break anywhere but at the very end starts a further line, even a blank one.
bool has_further_lines(std::string_view prompt) {
  const std::size_t first_break = prompt.find('\n');
  // In "a\n" the break is at 1 and 2 < 2 fails, so nothing follows; in "a\n\n" 2 < 3 holds.
  return first_break != std::string_view::npos && first_break + 1 < prompt.size();
}

// The label of an item whose marks are known.
std::string label_of(const StudyItem& item, const KeyFacts& facts, std::string_view code) {
  std::string label(head_text(item.prompt));
  if (has_further_lines(item.prompt)) {
    label += " ...";
  }
  // The blank goes in together with its marker, so a label without markers has no trailing blank.
  // The order of the calls below is the order of the markers in the label.
  const auto append_marker = [&](bool applies, std::string_view marker) {
    if (applies) {
      label += ' ';
      label += translate(code, marker);
    }
  };
  append_marker(item.reversed, "(reverse)");
  append_marker(facts.suspended, "(suspended)");
  append_marker(facts.flagged, "(flagged)");
  append_marker(facts.deferred, "(deferred)");
  append_marker(facts.non_reversible, "(non-reversible)");
  return label;
}

// The schedules and duplicate sets stay null because label_of reads neither. The result holds the
// addresses of the arguments, so the sets must outlive it.
KeyFactSources marker_sources(const DatumKeySet& suspended_keys, const DatumKeySet& flagged_keys,
                              const DatumKeySet& deferred_keys,
                              const DatumKeySet& non_reversible_keys) {
  KeyFactSources sources;
  sources.suspended_keys = &suspended_keys;
  sources.flagged_keys = &flagged_keys;
  sources.deferred_keys = &deferred_keys;
  sources.non_reversible_keys = &non_reversible_keys;
  return sources;
}

}  // namespace

std::string_view localized_filter_name(ReadyCardFilter filter, Language language) {
  // The at() call throws std::out_of_range for a filter byte beyond the table.
  return translate(language_code(language),
                   kFilterDisplayNames.at(static_cast<std::size_t>(filter)));
}

std::string ready_row_label(const StudyItem& item, const DatumKeySet& suspended_keys,
                            const DatumKeySet& flagged_keys, const DatumKeySet& deferred_keys,
                            const DatumKeySet& non_reversible_keys, Language language) {
  const KeyFactSources sources =
      marker_sources(suspended_keys, flagged_keys, deferred_keys, non_reversible_keys);
  return label_of(item, key_facts(item.datum_key, sources), language_code(language));
}

std::vector<std::string> ready_row_labels(
    std::span<const std::size_t> rows, std::span<const StudyItem> items,
    const DatumKeySet& suspended_keys, const DatumKeySet& flagged_keys,
    const DatumKeySet& deferred_keys, const DatumKeySet& non_reversible_keys, Language language) {
  const KeyFactsIndex index(
      marker_sources(suspended_keys, flagged_keys, deferred_keys, non_reversible_keys));
  const std::string_view code = language_code(language);
  std::vector<std::string> labels;
  labels.reserve(rows.size());
  for (const std::size_t row : rows) {
    // A skipped row leaves no gap: rows 0, 9, 1 over five items give two labels, the second for
    // row 1. Labels line up with rows by position only when every row is in range.
    if (row < items.size()) {
      const StudyItem& item = items[row];
      labels.push_back(label_of(item, index.facts_of(item.datum_key), code));
    }
  }
  return labels;
}

std::vector<std::string> ready_row_labels(std::span<const std::size_t> rows,
                                          std::span<const StudyItem> items,
                                          std::span<const ItemFacts> facts, std::int64_t now,
                                          Language language) {
  const std::string_view code = language_code(language);
  std::vector<std::string> labels;
  labels.reserve(rows.size());
  for (const std::size_t row : rows) {
    // The row must lie within both spans, so a facts span shorter than the items drops the rows
    // past its end.
    if (row < items.size() && row < facts.size()) {
      labels.push_back(label_of(items[row], key_facts_at(facts[row], now), code));
    }
  }
  return labels;
}

}  // namespace velmor
