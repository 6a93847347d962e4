/*
 * Keeps the interface language for the whole process and shows message boxes whose buttons follow
 * the language passed in, not the kept one.
 */
#include "ui/message_boxes.hpp"

#include <wx/msgdlg.h>

#include "ui/dialog_support.hpp"
#include "ui/wx_text.hpp"

namespace velmor {
namespace {

// Returned by reference so that the getter and setter share one variable, which is English until
// it is set.
Language& current_interface_language() {
  static Language language = Language::English;
  return language;
}

}  // namespace

Language interface_language() {
  return current_interface_language();
}

void set_interface_language(Language language) {
  current_interface_language() = language;
}

int show_message_box(wxWindow* parent, Language language, std::string_view caption,
                     std::string_view message, long style) {
  wxMessageDialog box(parent, to_wx(message), to_wx(caption), style);
  // The toolkit's stock buttons follow the toolkit's language, which is not the program's.
  box.SetYesNoLabels(to_wx(tr(language, "Yes")), to_wx(tr(language, "No")));
  box.SetOKCancelLabels(to_wx(tr(language, "OK")), to_wx(tr(language, "Cancel")));
  // The result is a window id such as wxID_YES, not a style flag.
  return box.ShowModal();
}

}  // namespace velmor
