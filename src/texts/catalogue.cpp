#include "texts/catalogue.hpp"

#include <algorithm>
#include <functional>

namespace velmor {
namespace {

// Both tables are in byte order of their keys, so a binary search by exact bytes finds a key.
template <typename Entry, typename Key>
const Entry* find_by_key(std::span<const Entry> table, Key key_of, std::string_view key) {
  const auto found = std::ranges::lower_bound(table, key, std::less<>{}, key_of);
  return (found != table.end() && std::invoke(key_of, *found) == key) ? &*found : nullptr;
}

}  // namespace

const CatalogueEntry* find_catalogue_entry(std::string_view english) {
  return find_by_key(catalogue_entries(), &CatalogueEntry::english, english);
}

const PluralEntry* find_plural_entry(std::string_view english_singular) {
  return find_by_key(plural_entries(), &PluralEntry::english_singular, english_singular);
}

bool is_catalogue_key(std::string_view english) {
  return find_catalogue_entry(english) != nullptr;
}

}  // namespace velmor
