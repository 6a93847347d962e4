// Text forms the ready list compares: the full Unicode lower-case mapping (no language
// tailoring, final sigma by context) and the search-text match built on it.
#pragma once

#include <string>
#include <string_view>

namespace velmor {

// The lower-case form of a UTF-8 text; a character may become several. Ill-formed bytes are
// copied unchanged, so a damaged text still matches and sorts by what it holds.
std::string lower_case_text(std::string_view text);

// The same, written into out (replacing its contents) so that callers can reuse one buffer.
void lower_case_text_into(std::string_view text, std::string& out);

}  // namespace velmor
