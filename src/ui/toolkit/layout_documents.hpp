// The window layouts carried inside the program: one XRC document per window, named by its root
// object ("window", "dialog_options", ...). The texts are embedded at build time.
#pragma once

#include <span>
#include <string_view>

namespace velmor {

struct LayoutDocument {
  std::string_view root_name;
  std::string_view text;  // UTF-8 XML
};

// Every embedded document, sorted by root name.
std::span<const LayoutDocument> layout_documents();

// The document text of the root object, or an empty text when the program carries no such
// document (which the loader then rejects like any broken layout).
std::string_view layout_text(std::string_view root_name);

}  // namespace velmor
