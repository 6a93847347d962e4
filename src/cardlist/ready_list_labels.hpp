// The texts the ready list shows: one label per row (the head of the prompt with its markers)
// and the translated names of the filter kinds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cardlist/ready_list_item_facts.hpp"
#include "cardlist/ready_list_names.hpp"
#include "cardlist/ready_list_sort.hpp"
#include "engine/study_item.hpp"
#include "texts/messages.hpp"

namespace velmor {

// The display name of a filter kind in the given language, e.g. "Due cards".
std::string_view localized_filter_name(ReadyCardFilter filter, Language language);

// The first non-blank prompt line, trimmed; " ..." when the prompt has further lines; then a
// blank and each applying marker: "(reverse)", "(suspended)", "(flagged)", "(deferred)",
// "(non-reversible)", translated.
std::string ready_row_label(const StudyItem& item, const DatumKeySet& suspended_keys,
                            const DatumKeySet& flagged_keys, const DatumKeySet& deferred_keys,
                            const DatumKeySet& non_reversible_keys, Language language);

// One label per row, in row order; a row past the end of the items gets none.
std::vector<std::string> ready_row_labels(
    std::span<const std::size_t> rows, std::span<const StudyItem> items,
    const DatumKeySet& suspended_keys, const DatumKeySet& flagged_keys,
    const DatumKeySet& deferred_keys, const DatumKeySet& non_reversible_keys, Language language);

// The same from the facts kept per item (indexed like the items), their deferral judged at now.
std::vector<std::string> ready_row_labels(std::span<const std::size_t> rows,
                                          std::span<const StudyItem> items,
                                          std::span<const ItemFacts> facts, std::int64_t now,
                                          Language language);

}  // namespace velmor
