/*
 * Compares live windows and sizers with expected rows, and measures whether texts fit where they
 * are shown. Findings are gathered as text lines, so one call can report several differences and
 * an empty list means a match. A missing window or sizer ends a row's check at once, since the
 * later steps read from it. The text checks use actual sizes and scroll positions, so the window
 * must be laid out first.
 */
#include "support/layout_checks.hpp"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/toolkit/wx_text.hpp"

namespace velmor::testing {
namespace {

std::string describe(wxSize size) {
  return std::to_string(size.x) + "," + std::to_string(size.y);
}

// Lists stretching items depth first, an item before what it contains. Whatever is not a window is
// listed as "(sizer)", a stretching spacer included.
void collect_proportions(wxSizer& sizer, std::vector<std::string>& found) {
  for (wxSizerItem* item : sizer.GetChildren()) {
    if (item->GetProportion() != 0) {
      found.push_back(item->IsWindow() ? from_wx(item->GetWindow()->GetName()) : "(sizer)");
    }
    if (item->IsSizer()) {
      collect_proportions(*item->GetSizer(), found);
    } else if (item->IsWindow()) {
      // A window in a sizer may own a sizer of its own, whose items the outer sizer does not list.
      if (wxSizer* const inner = item->GetWindow()->GetSizer()) {
        collect_proportions(*inner, found);
      }
    }
  }
}

// A text control's kind: single or multiple lines, editable or not, and which keys it keeps.
constexpr long kTextStyles =
    wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxTE_PROCESS_TAB | wxTE_PROCESS_ENTER;

// Text controls are compared exactly within kTextStyles: a row with only wxTE_MULTILINE rejects a
// box that is also wxTE_READONLY. Other windows may have extra bits, so a row style of 0 accepts
// them all.
bool style_matches(const wxWindow& window, const ObjectRow& row) {
  const long style = window.GetWindowStyleFlag();
  if (dynamic_cast<const wxTextCtrl*>(&window) != nullptr) {
    return (style & kTextStyles) == row.style;
  }
  return (style & row.style) == row.style;
}

// The item under sizer, at any depth, that holds the inner sizer.
wxSizerItem* item_holding(wxSizer& sizer, const wxSizer& inner) {
  // The search compares addresses and follows nested sizers only, not sizers owned by the windows
  // inside them, because those belong to another containing window.
  for (wxSizerItem* item : sizer.GetChildren()) {
    if (!item->IsSizer()) {
      continue;
    }
    if (item->GetSizer() == &inner) {
      return item;
    }
    if (wxSizerItem* const found = item_holding(*item->GetSizer(), inner)) {
      return found;
    }
  }
  return nullptr;
}

// A sizer does not know its parent, so the holding item is searched for from the top sizer of the
// containing window. With kAnyFlags the sizer must be that top sizer itself and the row's border
// is not compared; with real flags a top sizer is reported, as no item holds it.
void check_parent_item(const wxSizer& sizer, const SizerRow& row, const std::string& where,
                       std::vector<std::string>& found) {
  wxWindow* const owner = sizer.GetContainingWindow();
  wxSizer* const top = owner == nullptr ? nullptr : owner->GetSizer();
  if (row.sizer_flags == kAnyFlags) {
    if (top != &sizer) {
      found.push_back(where + "not the top sizer of its window");
    }
    return;
  }
  wxSizerItem* const item = top == nullptr ? nullptr : item_holding(*top, sizer);
  if (item == nullptr) {
    found.push_back(where + "not inside another sizer");
    return;
  }
  if (item->GetFlag() != row.sizer_flags) {
    found.push_back(where + "sizer flags " + std::to_string(item->GetFlag()));
  }
  if (item->GetBorder() != row.border) {
    found.push_back(where + "border " + std::to_string(item->GetBorder()));
  }
}

bool holds_a_text(const wxWindow& window) {
  return dynamic_cast<const wxStaticText*>(&window) != nullptr ||
         dynamic_cast<const wxButton*>(&window) != nullptr ||
         dynamic_cast<const wxCheckBox*>(&window) != nullptr ||
         dynamic_cast<const wxRadioButton*>(&window) != nullptr ||
         dynamic_cast<const wxChoice*>(&window) != nullptr;
}

std::string quoted_text(const wxWindow& window) {
  // What a choice displays is its selected string, not its window label.
  if (const auto* const choice = dynamic_cast<const wxChoice*>(&window)) {
    return "\"" + from_wx(choice->GetStringSelection()) + "\"";
  }
  return "\"" + from_wx(window.GetLabel()) + "\"";
}

// A position's line in view: its top inside the client area. GTK gives the position relative to
// the visible part, so a box scrolled down puts its first line above 0.
bool position_in_view(const wxTextCtrl& box, long position) {
  const wxPoint at = box.PositionToCoords(position);
  // With a client height of 100, a line whose top is at 0 to 99 counts as in view, and one at 100
  // or -1 does not. wxDefaultPosition means the control gave no coordinates.
  return at != wxDefaultPosition && at.y >= 0 && at.y < box.GetClientSize().y;
}

void collect_cut_texts(wxWindow& window, std::vector<std::string>& found) {
  // Returning here also skips the children of a hidden window, whose own shown flag may still be
  // set.
  if (!window.IsShown()) {
    return;
  }
  const std::string name = from_wx(window.GetName());
  if (holds_a_text(window)) {
    const wxSize best = window.GetBestSize();
    const wxSize shown = window.GetSize();
    // The best size is what the control needs for its content. A button needing 120,30 but shown
    // at 100,30 is reported; an equal or larger size passes.
    if (best.x > shown.x || best.y > shown.y) {
      found.push_back(name + " " + quoted_text(window) + ": needs " + describe(best) +
                      ", shown at " + describe(shown));
    }
  }
  if (const auto* const box = dynamic_cast<const wxTextCtrl*>(&window)) {
    if (box->IsMultiLine() && !box->IsEditable() && !position_in_view(*box, 0)) {
      found.push_back(name + ": the first line is out of view");
    }
  }
  for (wxWindow* child : window.GetChildren()) {
    // A top-level child, such as a dialog owned by this window, has a layout of its own and is
    // left out.
    if (!child->IsTopLevel()) {
      collect_cut_texts(*child, found);
    }
  }
}

}  // namespace

std::vector<std::string> texts_not_shown_whole(wxWindow& top) {
  std::vector<std::string> found;
  collect_cut_texts(top, found);
  return found;
}

// The end position gives the top of the last line, so a line height is added to reach its bottom:
// with lines of 20 and a client height of 100, a last line at 80 fits and one at 81 does not. The
// first line is checked too, because a box scrolled to its end shows the last line while hiding
// the first.
bool shows_all_lines(const wxTextCtrl& box) {
  const long last = box.GetLastPosition();
  const wxPoint end = box.PositionToCoords(last);
  const int line_height = box.GetCharHeight();
  return position_in_view(box, 0) && end != wxDefaultPosition &&
         end.y + line_height <= box.GetClientSize().y;
}

std::vector<std::string> mismatches(wxWindow& root, const SizerRow& row) {
  const std::string where = "sizer of " + std::string(row.member) + ": ";
  wxWindow* const window = root.FindWindow(to_wx(row.member));
  wxSizer* const sizer = window == nullptr ? nullptr : window->GetContainingSizer();
  // Covers both a member that does not exist and one that no sizer holds.
  if (sizer == nullptr) {
    return {where + "missing"};
  }
  std::vector<std::string> found;
  const std::string class_name = from_wx(sizer->GetClassInfo()->GetClassName());
  // The class name must be equal, so a derived sizer such as wxStaticBoxSizer does not pass as
  // wxBoxSizer.
  if (class_name != row.class_name) {
    found.push_back(where + "class " + class_name);
  }
  const auto* const box = dynamic_cast<const wxBoxSizer*>(sizer);
  // Orientation 0 skips this check; any other value also demands a box sizer.
  if (row.orientation != 0 && (box == nullptr || box->GetOrientation() != row.orientation)) {
    found.push_back(where + "orientation");
  }
  check_parent_item(*sizer, row, where, found);
  return found;
}

// Comparing with the whole mask matters when it has several bits: for mask 6, style 2 shares a bit
// but fails, while style 7 passes.
bool has_every_style(const wxWindow& window, long mask) {
  return (window.GetWindowStyleFlag() & mask) == mask;
}

std::vector<std::string> mismatches(wxWindow& root, const ObjectRow& row) {
  std::vector<std::string> found;
  const std::string where = std::string(row.name) + ": ";
  wxWindow* const window = root.FindWindow(to_wx(row.name));
  if (window == nullptr) {
    return {where + "missing"};
  }
  const std::string class_name = from_wx(window->GetClassInfo()->GetClassName());
  if (class_name != row.class_name) {
    found.push_back(where + "class " + class_name);
  }
  // An absent label skips the check, whereas an empty one demands an empty label.
  if (row.label && from_wx(window->GetLabel()) != *row.label) {
    found.push_back(where + "label \"" + from_wx(window->GetLabel()) + "\"");
  }
  if (!style_matches(*window, row)) {
    found.push_back(where + "style " + std::to_string(window->GetWindowStyleFlag()) +
                    " does not match " + std::to_string(row.style));
  }
  // Checked for every row: one that leaves min_size at its default reports a window that has a
  // minimum set.
  if (window->GetMinSize() != row.min_size) {
    found.push_back(where + "minimum size " + describe(window->GetMinSize()));
  }
  // The border is compared only when the row also gives sizer flags.
  if (row.sizer_flags != kAnyFlags) {
    wxSizer* const sizer = window->GetContainingSizer();
    wxSizerItem* const item = sizer == nullptr ? nullptr : sizer->GetItem(window);
    if (item == nullptr) {
      found.push_back(where + "not in a sizer");
    } else {
      if (item->GetFlag() != row.sizer_flags) {
        found.push_back(where + "sizer flags " + std::to_string(item->GetFlag()));
      }
      if (item->GetBorder() != row.border) {
        found.push_back(where + "border " + std::to_string(item->GetBorder()));
      }
    }
  }
  return found;
}

std::vector<std::string> choice_items(const wxChoice& choice) {
  std::vector<std::string> items;
  for (const wxString& item : choice.GetStrings()) {
    items.push_back(from_wx(item));
  }
  return items;
}

std::vector<std::string> items_with_proportion(wxWindow& window) {
  std::vector<std::string> found;
  if (wxSizer* const sizer = window.GetSizer()) {
    collect_proportions(*sizer, found);
  }
  for (wxWindow* child : window.GetChildren()) {
    // The walk above already enters the sizer of a child that a sizer holds; going into such a
    // child again would list its items twice.
    if (child->GetContainingSizer() == nullptr) {
      auto inner = items_with_proportion(*child);
      found.insert(found.end(), inner.begin(), inner.end());
    }
  }
  return found;
}

}  // namespace velmor::testing
