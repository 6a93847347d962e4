/*
 * Looks an embedded layout up by its exact root name, scanning the documents from the first one
 * on.
 */
#include "ui/toolkit/layout_documents.hpp"

#include <algorithm>

namespace velmor {

std::string_view layout_text(std::string_view root_name) {
  const auto documents = layout_documents();
  const auto found = std::ranges::find(documents, root_name, &LayoutDocument::root_name);
  return found == documents.end() ? std::string_view{} : found->text;
}

}  // namespace velmor
