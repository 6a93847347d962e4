// Table-driven checks of a loaded layout: one row per named object with the class, label,
// style, minimum size and sizer item that its document gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <wx/choice.h>
#include <wx/gdicmn.h>
#include <wx/textctrl.h>
#include <wx/window.h>

namespace velmor::testing {

// No sizer flag given: a field not checked.
inline constexpr int kAnyFlags = -1;

struct ObjectRow {
  std::string_view name;
  std::string_view class_name;
  std::optional<std::string_view> label = std::nullopt;  // nullopt: no label to check
  long style = 0;  // bits that must be set; of a text control, exactly its text-style bits
  wxSize min_size = wxDefaultSize;  // as the document's <size> sets it
  int sizer_flags = kAnyFlags;      // the sizer item's flags, exactly
  int border = 0;
};

// Every mismatch between the row and the named descendant of root, as readable lines.
std::vector<std::string> mismatches(wxWindow& root, const ObjectRow& row);

// An unnamed sizer, found through a named window directly inside it, and the item of its own
// parent sizer that lays it out.
struct SizerRow {
  std::string_view member;
  std::string_view class_name;  // "wxBoxSizer", "wxFlexGridSizer" or "wxGridBagSizer"
  int orientation = 0;          // of a box sizer: wxHORIZONTAL or wxVERTICAL
  int sizer_flags = kAnyFlags;  // kAnyFlags: the window's top sizer, held by no item
  int border = 0;
};

// Every mismatch between the row and the sizer that holds its member, as readable lines.
std::vector<std::string> mismatches(wxWindow& root, const SizerRow& row);

// Whether the window's style holds every bit of the mask (the toolkit's HasFlag asks for any).
bool has_every_style(const wxWindow& window, long mask);

// Names of sizer items under the window whose proportion is not 0 (none expected).
std::vector<std::string> items_with_proportion(wxWindow& window);

// The items of a choice, in order.
std::vector<std::string> choice_items(const wxChoice& choice);

// Every shown label, button, check box, radio button and choice under the window whose text is
// not shown whole (its best size exceeds its size), and every shown read-only text box whose
// first line is out of view: one line each, naming the control.
std::vector<std::string> texts_not_shown_whole(wxWindow& top);

// Whether the text box shows its whole text without scrolling, its last line included.
bool shows_all_lines(const wxTextCtrl& box);

}  // namespace velmor::testing
