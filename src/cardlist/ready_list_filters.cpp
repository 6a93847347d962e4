#include "cardlist/ready_list_filters.hpp"

#include <deque>

#include "cardlist/ready_list_text.hpp"
#include "cardlist/ready_list_text_table.hpp"

namespace velmor {
namespace {

// What the kinds read of one datum key: its stored schedule and its set memberships.
struct KeyFacts {
  const CardSchedule* schedule = nullptr;
  bool suspended = false;
  bool flagged = false;
  bool deferred = false;
  bool non_reversible = false;
  bool duplicate_prompt = false;
  bool duplicate_response = false;
};

bool kind_passes(ReadyCardFilter filter, const KeyFacts& facts, bool reversed, std::int64_t now) {
  // Only the scheduling kinds leave out suspended and deferred items.
  const bool available = !facts.suspended && !facts.deferred;
  const CardSchedule* schedule = facts.schedule;
  switch (filter) {
    case ReadyCardFilter::All:
      return true;
    case ReadyCardFilter::Due:
      return available && (schedule == nullptr || schedule->due_at_unix_seconds <= now);
    case ReadyCardFilter::New:
      return available && (schedule == nullptr || schedule->memory_state == MemoryState::New);
    case ReadyCardFilter::NotDue:
      return available && schedule != nullptr && schedule->due_at_unix_seconds > now;
    case ReadyCardFilter::Suspended:
      return facts.suspended;
    case ReadyCardFilter::Flagged:
      return facts.flagged;
    case ReadyCardFilter::Deferred:
      return facts.deferred;
    case ReadyCardFilter::NonReversible:
      // The key set decides, not the item's own flag, as for the row marker.
      return facts.non_reversible;
    case ReadyCardFilter::Reverse:
      return reversed;
    case ReadyCardFilter::DuplicatePrompts:
      return facts.duplicate_prompt;
    case ReadyCardFilter::DuplicateResponses:
      return facts.duplicate_response;
  }
  return false;
}

const CardSchedule* find_schedule(const CardScheduleMap& schedules, const std::string& key) {
  const auto found = schedules.find(key);
  return found == schedules.end() ? nullptr : &found->second;
}

// The facts of one key looked up in the context's own sets, for a single test.
KeyFacts facts_from_context(const std::string& key, const ReadyFilterContext& context) {
  return {find_schedule(context.schedules, key),
          contains_datum_key(context.suspended_keys, key),
          contains_datum_key(context.flagged_keys, key),
          contains_datum_key(context.deferred_keys, key),
          contains_datum_key(context.non_reversible_keys, key),
          contains_datum_key(context.duplicate_prompt_keys, key),
          contains_datum_key(context.duplicate_response_keys, key)};
}

// The sources of facts, as bits: a kind names the ones it reads, so that a list test builds
// only what it needs (the schedules, by far the largest part, only for the scheduling kinds).
enum FactSource : unsigned {
  kSchedules = 1u << 0,
  kSuspended = 1u << 1,
  kFlagged = 1u << 2,
  kDeferred = 1u << 3,
  kNonReversible = 1u << 4,
  kDuplicatePrompts = 1u << 5,
  kDuplicateResponses = 1u << 6,
  kAllSources = (1u << 7) - 1,
};

unsigned sources_read_by(ReadyCardFilter filter) {
  switch (filter) {
    case ReadyCardFilter::All:
    case ReadyCardFilter::Reverse:
      return 0;
    case ReadyCardFilter::Due:
    case ReadyCardFilter::New:
    case ReadyCardFilter::NotDue:
      return kSchedules | kSuspended | kDeferred;
    case ReadyCardFilter::Suspended:
      return kSuspended;
    case ReadyCardFilter::Flagged:
      return kFlagged;
    case ReadyCardFilter::Deferred:
      return kDeferred;
    case ReadyCardFilter::NonReversible:
      return kNonReversible;
    case ReadyCardFilter::DuplicatePrompts:
      return kDuplicatePrompts;
    case ReadyCardFilter::DuplicateResponses:
      return kDuplicateResponses;
  }
  return kAllSources;
}

// The facts of the context's keys in one table, for tests over a whole list: one probe per
// item instead of one hash-set lookup per set. Facts from sources left out stay false.
class KeyFactsIndex {
 public:
  KeyFactsIndex(const ReadyFilterContext& context, unsigned sources)
      : sources_(sources), table_(expected_size(context, sources)) {
    if (sources & kSchedules) {
      for (const auto& [key, schedule] : context.schedules) {
        table_[key].schedule = &schedule;
      }
    }
    mark(sources & kSuspended, context.suspended_keys, &KeyFacts::suspended);
    mark(sources & kFlagged, context.flagged_keys, &KeyFacts::flagged);
    mark(sources & kDeferred, context.deferred_keys, &KeyFacts::deferred);
    mark(sources & kNonReversible, context.non_reversible_keys, &KeyFacts::non_reversible);
    mark(sources & kDuplicatePrompts, context.duplicate_prompt_keys, &KeyFacts::duplicate_prompt);
    mark(sources & kDuplicateResponses, context.duplicate_response_keys,
         &KeyFacts::duplicate_response);
  }

  KeyFacts facts_of(std::string_view key) const {
    if (sources_ == 0) {
      return {};
    }
    const KeyFacts* facts = table_.find(key);
    return facts == nullptr ? KeyFacts{} : *facts;
  }

 private:
  static std::size_t expected_size(const ReadyFilterContext& context, unsigned sources) {
    const auto size_if = [sources](unsigned source, std::size_t size) {
      return (sources & source) ? size : 0;
    };
    return size_if(kSchedules, context.schedules.size()) +
           size_if(kSuspended, context.suspended_keys.size()) +
           size_if(kFlagged, context.flagged_keys.size()) +
           size_if(kDeferred, context.deferred_keys.size()) +
           size_if(kNonReversible, context.non_reversible_keys.size()) +
           size_if(kDuplicatePrompts, context.duplicate_prompt_keys.size()) +
           size_if(kDuplicateResponses, context.duplicate_response_keys.size());
  }

  void mark(bool wanted, const DatumKeySet& keys, bool KeyFacts::*member) {
    if (!wanted) {
      return;
    }
    for (const std::string& key : keys) {
      table_[key].*member = true;
    }
  }

  unsigned sources_;
  TextTable<KeyFacts> table_;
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

// One group of equal normalised texts while the items are walked: its first item, and whether
// a second one has been seen.
struct TextGroup {
  std::size_t first_item = 0;
  bool seen = false;
  bool shared = false;
};

}  // namespace

bool contains_datum_key(const DatumKeySet& keys, const std::string& key) {
  return !keys.empty() && keys.contains(key);
}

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
  return kind_passes(filter, facts_from_context(item.datum_key, context), item.reversed,
                     context.now);
}

bool matches_text_filter(const StudyItem& item, std::string_view search_text) {
  return TextMatcher(search_text).matches(item);
}

std::vector<std::size_t> filter_ready_rows(std::span<const StudyItem> items,
                                           std::string_view search_text, ReadyCardFilter filter,
                                           const ReadyFilterContext& context) {
  TextMatcher matcher(search_text);
  const KeyFactsIndex index(context, sources_read_by(filter));
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const StudyItem& item = items[i];
    if (matcher.matches(item) &&
        kind_passes(filter, index.facts_of(item.datum_key), item.reversed, context.now)) {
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
  const KeyFactsIndex index(filter_context, kAllSources);
  ReadyFilterCounts counts{};
  for (const StudyItem& item : items) {
    if (!matcher.matches(item)) {
      continue;
    }
    const KeyFacts facts = index.facts_of(item.datum_key);
    for (const ReadyCardFilter filter : kReadyCardFilters) {
      if (kind_passes(filter, facts, item.reversed, context.now)) {
        ++counts[static_cast<std::size_t>(filter)];
      }
    }
  }
  return counts;
}

// Adds the key of every item whose text another item shares: the first member of a group
// when the second one arrives, every later member as it comes.
DatumKeySet duplicate_side_keys(std::span<const StudyItem> items, DatumField field) {
  NormalizedSides sides;
  TextTable<TextGroup> groups(items.size());
  DatumKeySet keys;
  for (std::size_t i = 0; i < items.size(); ++i) {
    TextGroup& group = groups[sides.of(items[i], field)];
    if (!group.seen) {
      group = {i, true, false};
      continue;
    }
    if (!group.shared) {
      keys.insert(items[group.first_item].datum_key);
      group.shared = true;
    }
    keys.insert(items[i].datum_key);
  }
  return keys;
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
