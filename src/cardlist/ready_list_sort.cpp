#include "cardlist/ready_list_sort.hpp"

#include <algorithm>
#include <bit>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "cardlist/ready_list_item_facts.hpp"
#include "cardlist/ready_list_key_facts.hpp"
#include "cardlist/ready_list_text.hpp"
#include "engine/recall_estimate.hpp"

namespace velmor {
namespace {

// The stored schedule of each row, in row order, found in one batch (see for_each_facts).
std::vector<const CardSchedule*> row_schedules(std::span<const StudyItem> items,
                                               const ReadyRows& rows,
                                               const ReadyListContext& context) {
  KeyFactSources sources;
  sources.schedules = &context.schedules;
  const KeyFactsIndex index(sources);
  std::vector<const CardSchedule*> schedules(rows.size());
  index.for_each_facts(
      rows.size(), [&](std::size_t i) -> std::string_view { return items[rows[i]].datum_key; },
      [&](std::size_t i, const KeyFacts& facts) { schedules[i] = facts.schedule; });
  return schedules;
}

// The IEEE 754 totalOrder of a double as a signed integer: negative values have every bit but
// the sign inverted, so the integers order like the values (infinities and NaNs included).
std::int64_t total_order_bits(double value) {
  const auto bits = std::bit_cast<std::int64_t>(value);
  return bits < 0 ? bits ^ std::numeric_limits<std::int64_t>::max() : bits;
}

// A numeric sort value turned so that plain ascending order of the pair lists the rows as the
// direction asks: rows without a value after all others in both directions, and a descending
// value as its complement (~v orders exactly opposite to v and never overflows).
using OrderedValue = std::pair<bool, std::int64_t>;

OrderedValue ordered_value(std::optional<std::int64_t> value, ReadyCardSortDirection direction) {
  if (!value) {
    return {true, 0};
  }
  return {false, direction == ReadyCardSortDirection::Descending ? ~*value : *value};
}

OrderedValue recall_order_value(const CardSchedule* schedule, ReadyCardSortDirection direction,
                                std::int64_t now) {
  std::optional<std::int64_t> value;
  if (schedule != nullptr) {
    if (const std::optional<double> recall = estimated_recall(*schedule, now)) {
      value = total_order_bits(*recall);
    }
  }
  return ordered_value(value, direction);
}

template <typename Key>
struct KeyedRow {
  Key key;
  std::size_t index;
};

// Sorts the rows by a key computed once per row, key_of(position) for rows[position], ties in
// item order whatever KeyLess says. The comparison is a strict total order, so an unstable sort
// gives the same result as a stable one.
template <typename Key, typename KeyLess = std::less<>, typename KeyOf>
ReadyRows sort_by_key(const ReadyRows& rows, KeyOf key_of, KeyLess key_less = {}) {
  std::vector<KeyedRow<Key>> keyed;
  keyed.reserve(rows.size());
  for (std::size_t position = 0; position < rows.size(); ++position) {
    keyed.push_back({key_of(position), rows[position]});
  }
  std::ranges::sort(keyed, [&key_less](const KeyedRow<Key>& a, const KeyedRow<Key>& b) {
    if (key_less(a.key, b.key)) {
      return true;
    }
    if (key_less(b.key, a.key)) {
      return false;
    }
    return a.index < b.index;
  });
  ReadyRows sorted;
  sorted.reserve(keyed.size());
  for (const auto& row : keyed) {
    sorted.push_back(row.index);
  }
  return sorted;
}

// The numeric sorts read one schedule per row, in row order (nullptr for none).
using RowSchedules = std::vector<const CardSchedule*>;

ReadyRows sort_by_due(const ReadyRows& rows, const RowSchedules& schedules,
                      ReadyCardSortDirection direction) {
  return sort_by_key<OrderedValue>(rows, [&](std::size_t position) {
    // An item without a schedule sorts as due at the epoch.
    const CardSchedule* schedule = schedules[position];
    return ordered_value(schedule == nullptr ? 0 : schedule->due_at_unix_seconds, direction);
  });
}

ReadyRows sort_by_last_review(const ReadyRows& rows, const RowSchedules& schedules,
                              ReadyCardSortDirection direction) {
  return sort_by_key<OrderedValue>(rows, [&](std::size_t position) {
    const CardSchedule* schedule = schedules[position];
    return ordered_value(
        schedule == nullptr ? std::nullopt : schedule->last_reviewed_at_unix_seconds, direction);
  });
}

ReadyRows sort_by_estimated_recall(const ReadyRows& rows, const RowSchedules& schedules,
                                   ReadyCardSortDirection direction, std::int64_t now) {
  return sort_by_key<OrderedValue>(rows, [&](std::size_t position) {
    return recall_order_value(schedules[position], direction, now);
  });
}

// A lower-case text with its first eight bytes as one big-endian number (zero-padded), which
// decides most comparisons without touching the text. Both parts order bytes as unsigned
// values, which for UTF-8 is code point order; a text that is a prefix of another comes first.
struct TextKey {
  std::uint64_t head = 0;
  std::string_view text;

  explicit TextKey(std::string_view lowered) : text(lowered) {
    for (std::size_t i = 0; i < 8; ++i) {
      const auto byte = i < lowered.size() ? static_cast<unsigned char>(lowered[i]) : 0u;
      head = (head << 8) | byte;
    }
  }

  friend bool operator==(const TextKey& a, const TextKey& b) { return a.text == b.text; }
  friend std::strong_ordering operator<=>(const TextKey& a, const TextKey& b) {
    if (a.head != b.head) {
      return a.head <=> b.head;
    }
    return a.text <=> b.text;
  }
};

// Sorts by lower-case text, lowered_of(item index) giving a view that lives through the sort.
template <typename LoweredOf>
ReadyRows sort_by_lowered_text(const ReadyRows& rows, ReadyCardSortDirection direction,
                               LoweredOf lowered_of) {
  const auto key_of = [&](std::size_t position) { return TextKey(lowered_of(rows[position])); };
  if (direction == ReadyCardSortDirection::Descending) {
    return sort_by_key<TextKey>(rows, key_of, std::greater<>{});
  }
  return sort_by_key<TextKey>(rows, key_of);
}

// The lower-case texts of the rows are written into one buffer; each row's key views its part.
ReadyRows sort_by_text(std::span<const StudyItem> items, const ReadyRows& rows,
                       ReadyCardSortDirection direction, DatumField field) {
  std::string buffer;
  std::string lowered;
  std::vector<std::pair<std::size_t, std::size_t>> parts(items.size());
  for (const std::size_t index : rows) {
    const StudyItem& item = items[index];
    lower_case_text_into(field == DatumField::Prompt ? item.prompt : item.response, lowered);
    parts[index] = {buffer.size(), lowered.size()};
    buffer += lowered;
  }
  return sort_by_lowered_text(rows, direction, [&](std::size_t index) {
    const auto [offset, length] = parts[index];
    return std::string_view(buffer).substr(offset, length);
  });
}

// The one dispatch on the sort key, for both sources of schedules and texts: schedules_of(rows)
// gives the row schedules, sort_text(rows, direction, field) a text sort.
template <typename SchedulesOf, typename SortText>
ReadyRows sort_rows(ReadyRows rows, ReadyCardSort sort, ReadyCardSortDirection direction,
                    std::int64_t now, SchedulesOf schedules_of, SortText sort_text) {
  switch (sort) {
    case ReadyCardSort::DeckOrder:
      if (direction == ReadyCardSortDirection::Descending) {
        std::ranges::reverse(rows);
      }
      return rows;
    case ReadyCardSort::NextScheduledReview:
      return sort_by_due(rows, schedules_of(rows), direction);
    case ReadyCardSort::LastReviewed:
      return sort_by_last_review(rows, schedules_of(rows), direction);
    case ReadyCardSort::PromptText:
      return sort_text(rows, direction, DatumField::Prompt);
    case ReadyCardSort::ResponseText:
      return sort_text(rows, direction, DatumField::Response);
    case ReadyCardSort::EstimatedRecall:
      return sort_by_estimated_recall(rows, schedules_of(rows), direction, now);
  }
  return rows;
}

}  // namespace

std::vector<std::uint32_t> text_ranks(const TextColumn& texts) {
  std::vector<std::uint32_t> order(texts.size());
  std::iota(order.begin(), order.end(), std::uint32_t{0});
  std::vector<TextKey> keys;
  keys.reserve(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    keys.emplace_back(texts[i]);
  }
  std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
  std::vector<std::uint32_t> ranks(texts.size());
  std::uint32_t rank = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i > 0 && keys[order[i]] != keys[order[i - 1]]) {
      rank = static_cast<std::uint32_t>(i);
    }
    ranks[order[i]] = rank;
  }
  return ranks;
}

std::strong_ordering compare_estimated_recall(const CardSchedule* schedule_a, std::size_t index_a,
                                              const CardSchedule* schedule_b, std::size_t index_b,
                                              ReadyCardSortDirection direction, std::int64_t now) {
  const auto a = std::pair(recall_order_value(schedule_a, direction, now), index_a);
  const auto b = std::pair(recall_order_value(schedule_b, direction, now), index_b);
  return a <=> b;
}

ReadyRows build_sorted_ready_rows(std::span<const StudyItem> items, ReadyCardFilter filter,
                                  std::string_view text_filter, ReadyCardSort sort,
                                  ReadyCardSortDirection direction,
                                  const ReadyListContext& context) {
  // The duplicate sets span every item whatever the search text. Only the duplicate kinds read
  // them, so only the set that the kind reads is built.
  DatumKeySet duplicate_prompts;
  DatumKeySet duplicate_responses;
  if (filter == ReadyCardFilter::DuplicatePrompts) {
    duplicate_prompts = duplicate_side_keys(items, DatumField::Prompt);
  } else if (filter == ReadyCardFilter::DuplicateResponses) {
    duplicate_responses = duplicate_side_keys(items, DatumField::Response);
  }
  const ReadyFilterContext filter_context =
      ready_filter_context(context, duplicate_prompts, duplicate_responses);
  ReadyRows rows = filter_ready_rows(items, text_filter, filter, filter_context);
  if (rows.size() < 2) {
    return rows;
  }
  return sort_rows(
      std::move(rows), sort, direction, context.now,
      [&](const ReadyRows& sorted) { return row_schedules(items, sorted, context); },
      [&](const ReadyRows& sorted, ReadyCardSortDirection order, DatumField field) {
        return sort_by_text(items, sorted, order, field);
      });
}

ReadyRows build_sorted_ready_rows(const ReadyItemTable& table, ReadyCardFilter filter,
                                  std::string_view text_filter, ReadyCardSort sort,
                                  ReadyCardSortDirection direction, std::int64_t now) {
  ReadyRows rows = filter_ready_rows(table, text_filter, filter, now);
  if (rows.size() < 2) {
    return rows;
  }
  return sort_rows(
      std::move(rows), sort, direction, now,
      [&](const ReadyRows& sorted) {
        RowSchedules schedules;
        schedules.reserve(sorted.size());
        for (const std::size_t index : sorted) {
          schedules.push_back(table.facts[index].schedule);
        }
        return schedules;
      },
      [&](const ReadyRows& sorted, ReadyCardSortDirection order, DatumField field) {
        const std::span<const std::uint32_t> ranks =
            field == DatumField::Prompt ? table.prompt_ranks : table.response_ranks;
        if (!ranks.empty()) {
          const auto rank_of = [&](std::size_t position) { return ranks[sorted[position]]; };
          if (order == ReadyCardSortDirection::Descending) {
            return sort_by_key<std::uint32_t>(sorted, rank_of, std::greater<>{});
          }
          return sort_by_key<std::uint32_t>(sorted, rank_of);
        }
        const TextColumn& texts =
            field == DatumField::Prompt ? table.lower_prompts : table.lower_responses;
        return sort_by_lowered_text(sorted, order, [&](std::size_t index) { return texts[index]; });
      });
}

}  // namespace velmor
