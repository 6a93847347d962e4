#include "cardlist/ready_list_filters.hpp"

#include <deque>

#include "cardlist/ready_list_item_facts.hpp"
#include "cardlist/ready_list_key_facts.hpp"
#include "cardlist/ready_list_text.hpp"
#include "cardlist/ready_list_text_table.hpp"
#include "platform/text.hpp"

namespace velmor {
namespace {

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

// Every source of the context: for a single test and for the counts, which test every kind.
KeyFactSources all_sources(const ReadyFilterContext& context) {
  return {&context.schedules,
          &context.suspended_keys,
          &context.flagged_keys,
          &context.deferred_keys,
          &context.non_reversible_keys,
          &context.duplicate_prompt_keys,
          &context.duplicate_response_keys};
}

// Only what one kind reads, so that a list test builds no more than it needs: the schedules,
// by far the largest source, only for the scheduling kinds.
KeyFactSources sources_read_by(ReadyCardFilter filter, const ReadyFilterContext& context) {
  KeyFactSources sources;
  switch (filter) {
    case ReadyCardFilter::All:
    case ReadyCardFilter::Reverse:
      break;
    case ReadyCardFilter::Due:
    case ReadyCardFilter::New:
    case ReadyCardFilter::NotDue:
      sources.schedules = &context.schedules;
      sources.suspended_keys = &context.suspended_keys;
      sources.deferred_keys = &context.deferred_keys;
      break;
    case ReadyCardFilter::Suspended:
      sources.suspended_keys = &context.suspended_keys;
      break;
    case ReadyCardFilter::Flagged:
      sources.flagged_keys = &context.flagged_keys;
      break;
    case ReadyCardFilter::Deferred:
      sources.deferred_keys = &context.deferred_keys;
      break;
    case ReadyCardFilter::NonReversible:
      sources.non_reversible_keys = &context.non_reversible_keys;
      break;
    case ReadyCardFilter::DuplicatePrompts:
      sources.duplicate_prompt_keys = &context.duplicate_prompt_keys;
      break;
    case ReadyCardFilter::DuplicateResponses:
      sources.duplicate_response_keys = &context.duplicate_response_keys;
      break;
  }
  return sources;
}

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
  return kind_passes(filter, key_facts(item.datum_key, all_sources(context)), item.reversed,
                     context.now);
}

bool matches_text_filter(const StudyItem& item, std::string_view search_text) {
  return TextMatcher(search_text).matches(item);
}

std::vector<std::size_t> filter_ready_rows(std::span<const StudyItem> items,
                                           std::string_view search_text, ReadyCardFilter filter,
                                           const ReadyFilterContext& context) {
  TextMatcher matcher(search_text);
  const KeyFactsIndex index(sources_read_by(filter, context));
  std::vector<std::size_t> rows;
  index.for_each_facts(
      items.size(), [&](std::size_t i) -> std::string_view { return items[i].datum_key; },
      [&](std::size_t i, const KeyFacts& facts) {
        const StudyItem& item = items[i];
        if (matcher.matches(item) && kind_passes(filter, facts, item.reversed, context.now)) {
          rows.push_back(i);
        }
      });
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
  const KeyFactsIndex index(all_sources(filter_context));
  ReadyFilterCounts counts{};
  index.for_each_facts(
      items.size(), [&](std::size_t i) -> std::string_view { return items[i].datum_key; },
      [&](std::size_t i, const KeyFacts& facts) {
        const StudyItem& item = items[i];
        if (!matcher.matches(item)) {
          return;
        }
        for (const ReadyCardFilter filter : kReadyCardFilters) {
          if (kind_passes(filter, facts, item.reversed, context.now)) {
            ++counts[static_cast<std::size_t>(filter)];
          }
        }
      });
  return counts;
}

std::vector<std::size_t> filter_ready_rows(const ReadyItemTable& table,
                                           std::string_view search_text, ReadyCardFilter filter,
                                           std::int64_t now) {
  const std::string needle = search_needle(search_text);
  std::vector<std::size_t> rows;
  for (std::size_t i = 0; i < table.items.size(); ++i) {
    if (item_matches_needle(table, i, needle) &&
        kind_passes(filter, key_facts_at(table.facts[i], now), table.items[i].reversed, now)) {
      rows.push_back(i);
    }
  }
  return rows;
}

ReadyFilterCounts count_ready_filter_matches(const ReadyItemTable& table,
                                             std::string_view search_text, std::int64_t now) {
  const std::string needle = search_needle(search_text);
  ReadyFilterCounts counts{};
  for (std::size_t i = 0; i < table.items.size(); ++i) {
    if (!item_matches_needle(table, i, needle)) {
      continue;
    }
    const KeyFacts facts = key_facts_at(table.facts[i], now);
    for (const ReadyCardFilter filter : kReadyCardFilters) {
      if (kind_passes(filter, facts, table.items[i].reversed, now)) {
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
  groups.add_each(
      items, [&](const StudyItem& item) { return sides.of(item, field); },
      [&](const StudyItem& item, TextGroup& group) {
        const auto i = static_cast<std::size_t>(&item - items.data());
        if (!group.seen) {
          group = {i, true, false};
          return;
        }
        if (!group.shared) {
          keys.insert(items[group.first_item].datum_key);
          group.shared = true;
        }
        keys.insert(items[i].datum_key);
      });
  return keys;
}

void mark_shared_sides(std::span<const StudyItem> items, DatumField field,
                       std::span<const std::string> forms,
                       const std::function<bool(const StudyItem&)>& takes_part,
                       const std::function<void(std::size_t, bool)>& mark) {
  if (forms.empty()) {
    return;
  }
  TextTable<std::uint32_t> groups(forms.size());  // form -> its count's place + 1
  std::vector<std::string_view> distinct;
  std::vector<bool> lengths;  // whether some form has that length
  for (const std::string& form : forms) {
    std::uint32_t& group = groups[form];
    if (group == 0) {
      distinct.push_back(form);
      group = static_cast<std::uint32_t>(distinct.size());
      lengths.resize(std::max(lengths.size(), form.size() + 1), false);
      lengths[form.size()] = true;
    }
  }
  // A few forms are compared directly, most sides being turned away by their length alone;
  // more are looked up in the table.
  constexpr std::size_t kComparedDirectly = 8;
  const auto group_of = [&](std::string_view side) -> std::optional<std::uint32_t> {
    if (side.size() >= lengths.size() || !lengths[side.size()]) {
      return std::nullopt;
    }
    if (distinct.size() > kComparedDirectly) {
      const std::uint32_t* group = groups.find(side);
      return group ? std::optional(*group - 1) : std::nullopt;
    }
    const auto found = std::ranges::find(distinct, side);
    return found == distinct.end()
               ? std::nullopt
               : std::optional(static_cast<std::uint32_t>(found - distinct.begin()));
  };
  std::vector<std::uint32_t> counts(distinct.size(), 0);
  NormalizedSides sides;
  std::vector<std::pair<std::size_t, std::uint32_t>> members;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!takes_part(items[i])) {
      continue;
    }
    if (const auto group = group_of(sides.of(items[i], field))) {
      ++counts[*group];
      members.emplace_back(i, *group);
    }
  }
  for (const auto& [item, group] : members) {
    mark(item, counts[group] > 1);
  }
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
