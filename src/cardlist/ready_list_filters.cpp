#include "cardlist/ready_list_filters.hpp"

#include <deque>
#include <optional>

#include "cardlist/ready_list_text.hpp"

namespace velmor {
namespace {

bool contains_key(const DatumKeySet& keys, const std::string& key) {
  // Most decks have no suspended, deferred or flagged cards: skip hashing for an empty set.
  return !keys.empty() && keys.contains(key);
}

// The facts of one item that the kinds read, each looked up at most once and only when a kind
// asks for it: the counts test all eleven kinds on every item.
class ItemFacts {
 public:
  ItemFacts(const StudyItem& item, const ReadyFilterContext& context)
      : item_(item), context_(context) {}

  bool passes(ReadyCardFilter filter) {
    switch (filter) {
      case ReadyCardFilter::All:
        return true;
      case ReadyCardFilter::Due:
        return available() && (schedule() == nullptr || schedule()->due_at_unix_seconds <= now());
      case ReadyCardFilter::New:
        return available() &&
               (schedule() == nullptr || schedule()->memory_state == MemoryState::New);
      case ReadyCardFilter::NotDue:
        return available() && schedule() != nullptr && schedule()->due_at_unix_seconds > now();
      case ReadyCardFilter::Suspended:
        return suspended();
      case ReadyCardFilter::Flagged:
        return contains_key(context_.flagged_keys, item_.datum_key);
      case ReadyCardFilter::Deferred:
        return deferred();
      case ReadyCardFilter::NonReversible:
        // The key set decides, not the item's own flag, as for the row marker.
        return contains_key(context_.non_reversible_keys, item_.datum_key);
      case ReadyCardFilter::Reverse:
        return item_.reversed;
      case ReadyCardFilter::DuplicatePrompts:
        return contains_key(context_.duplicate_prompt_keys, item_.datum_key);
      case ReadyCardFilter::DuplicateResponses:
        return contains_key(context_.duplicate_response_keys, item_.datum_key);
    }
    return false;
  }

 private:
  std::int64_t now() const { return context_.now; }

  bool suspended() {
    if (!suspended_) {
      suspended_ = contains_key(context_.suspended_keys, item_.datum_key);
    }
    return *suspended_;
  }

  bool deferred() {
    if (!deferred_) {
      deferred_ = contains_key(context_.deferred_keys, item_.datum_key);
    }
    return *deferred_;
  }

  bool available() { return !suspended() && !deferred(); }

  const CardSchedule* schedule() {
    if (!schedule_looked_up_) {
      const auto found = context_.schedules.find(item_.datum_key);
      schedule_ = found == context_.schedules.end() ? nullptr : &found->second;
      schedule_looked_up_ = true;
    }
    return schedule_;
  }

  const StudyItem& item_;
  const ReadyFilterContext& context_;
  std::optional<bool> suspended_;
  std::optional<bool> deferred_;
  bool schedule_looked_up_ = false;
  const CardSchedule* schedule_ = nullptr;
};

// The search text prepared once for a whole list: trimmed and lower-cased, with one buffer that
// every item's lower-case text is written into.
class TextMatcher {
 public:
  explicit TextMatcher(std::string_view search_text) {
    const std::string_view trimmed = trim_white_space(search_text);
    if (!trimmed.empty()) {
      needle_ = lower_case_text(trimmed);
    }
  }

  bool matches(const StudyItem& item) {
    if (needle_.empty()) {
      return true;
    }
    return side_contains_needle(item.prompt) || side_contains_needle(item.response);
  }

 private:
  bool side_contains_needle(std::string_view side) {
    lower_case_text_into(side, lowered_);
    return lowered_.find(needle_) != std::string::npos;
  }

  std::string needle_;
  std::string lowered_;
};

std::string_view side_of(const StudyItem& item, DatumField field) {
  return field == DatumField::Prompt ? std::string_view(item.prompt)
                                     : std::string_view(item.response);
}

// Normalised side texts of a whole list, without a copy where normalising only trims (the usual
// case): then the text is a view into the item itself. The rest is kept in owned storage.
class NormalizedSides {
 public:
  std::string_view of(const StudyItem& item, DatumField field) {
    const std::string_view side = side_of(item, field);
    if (side.find('\r') == std::string_view::npos) {
      return trim_white_space(side);
    }
    return owned_.emplace_back(normalize_card_text(side));
  }

 private:
  // A deque never moves its elements, so the views handed out stay valid.
  std::deque<std::string> owned_;
};

using NormalizedTextCounts = std::unordered_map<std::string_view, std::size_t>;

DatumKeySet collect_duplicate_text_keys(std::span<const StudyItem> items,
                                        std::span<const std::string_view> normalized,
                                        const NormalizedTextCounts& counts) {
  DatumKeySet keys;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (counts.at(normalized[i]) > 1) {
      keys.insert(items[i].datum_key);
    }
  }
  return keys;
}

}  // namespace

ReadyFilterContext ready_filter_context(const ReadyListContext& context,
                                        const DatumKeySet& duplicate_prompt_keys,
                                        const DatumKeySet& duplicate_response_keys) {
  return {context.schedules,           context.suspended_keys,
          context.flagged_keys,        context.deferred_keys,
          context.non_reversible_keys, duplicate_prompt_keys,
          duplicate_response_keys,     context.now};
}

bool passes_ready_card_filter(const StudyItem& item, ReadyCardFilter filter,
                              const ReadyFilterContext& context) {
  return ItemFacts(item, context).passes(filter);
}

bool matches_text_filter(const StudyItem& item, std::string_view search_text) {
  return TextMatcher(search_text).matches(item);
}

std::vector<std::size_t> filter_ready_rows(std::span<const StudyItem> items,
                                           std::string_view search_text, ReadyCardFilter filter,
                                           const ReadyFilterContext& context) {
  TextMatcher matcher(search_text);
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (matcher.matches(items[i]) && passes_ready_card_filter(items[i], filter, context)) {
      rows.push_back(i);
    }
  }
  return rows;
}

ReadyFilterCounts count_ready_filter_matches(std::span<const StudyItem> items,
                                             std::string_view search_text,
                                             const ReadyListContext& context) {
  const DatumKeySet duplicate_prompts = duplicate_side_keys(items, DatumField::Prompt);
  const DatumKeySet duplicate_responses = duplicate_side_keys(items, DatumField::Response);
  const ReadyFilterContext filter_context =
      ready_filter_context(context, duplicate_prompts, duplicate_responses);
  TextMatcher matcher(search_text);
  ReadyFilterCounts counts{};
  for (const StudyItem& item : items) {
    if (!matcher.matches(item)) {
      continue;
    }
    ItemFacts facts(item, filter_context);
    for (const ReadyCardFilter filter : kReadyCardFilters) {
      if (facts.passes(filter)) {
        ++counts[static_cast<std::size_t>(filter)];
      }
    }
  }
  return counts;
}

DatumKeySet duplicate_side_keys(std::span<const StudyItem> items, DatumField field) {
  NormalizedSides sides;
  std::vector<std::string_view> normalized;
  normalized.reserve(items.size());
  NormalizedTextCounts counts;
  counts.reserve(items.size());
  for (const StudyItem& item : items) {
    normalized.push_back(sides.of(item, field));
    ++counts[normalized.back()];
  }
  return collect_duplicate_text_keys(items, normalized, counts);
}

std::string normalized_card_side_text(const StudyItem& item, DatumField field) {
  return normalize_card_text(side_of(item, field));
}

std::string replace_crlf_with_lf(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    }
    result.push_back(text[i]);
  }
  return result;
}

}  // namespace velmor
