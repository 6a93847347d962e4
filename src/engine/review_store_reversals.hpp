// Which cards have a generated reverse side: manual reversals, bulk reversal batches with the
// undo of the newest one, the set of reversed keys, and the exclusions older databases kept.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "engine/review_store.hpp"
#include "engine/store_error.hpp"
#include "engine/study_item.hpp"

namespace velmor {

// On: gives the card key a manual reversal unless it already has one (of either origin).
// Off: removes the key's reversal whatever its origin. One transaction.
std::expected<void, StoreError> set_manual_reversal(ReviewStore& store, std::string_view card_key,
                                                    bool on);
// The same for every key, all in one transaction: either every key changes or none does.
std::expected<void, StoreError> set_manual_reversals(ReviewStore& store,
                                                     std::span<const std::string> card_keys,
                                                     bool on);

// Records a new batch stamped with the clock and reverses every listed key that has no reversal
// yet as part of it, in one transaction. Returns the new batch's id.
std::expected<std::int64_t, StoreError> insert_bulk_reversal_batch(
    ReviewStore& store, std::span<const std::string> card_keys);

std::expected<DatumKeySet, StoreError> reversal_keys(ReviewStore& store);

// Reversals of the newest batch that still has any (0 when there is none).
std::expected<std::int64_t, StoreError> last_bulk_batch_size(ReviewStore& store);

// Removes the reversals of that batch and returns their number. Without one it fails with
// ConsistencyCheckFailed "no bulk reversal batch is available to undo" and changes nothing.
std::expected<std::uint64_t, StoreError> undo_last_bulk_reversal(ReviewStore& store);

// The keys of the legacy exclusion table; empty when the table does not exist.
std::expected<DatumKeySet, StoreError> legacy_exclusion_keys(ReviewStore& store);
// Drops the legacy exclusion table when it exists.
std::expected<void, StoreError> drop_legacy_exclusions(ReviewStore& store);

}  // namespace velmor
