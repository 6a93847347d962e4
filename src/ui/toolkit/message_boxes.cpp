#include "ui/toolkit/message_boxes.hpp"

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

#include <wx/msgdlg.h>

#include "texts/messages.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

std::string_view tr(Language language, std::string_view english) {
  return translate(language_code(language), english);
}

Language& current_interface_language() {
  static Language language = Language::English;
  return language;
}

}  // namespace
}  // namespace velmor

// The C library's count of changes to the message catalogues: raised, it makes gettext look its
// translations up again instead of answering from its cache.
extern "C" int _nl_msg_cat_cntr;

namespace velmor {
namespace {

// The toolkit draws some texts of its own (the file chooser's buttons and places, the text
// fields' menus), translated through gettext: they follow LANGUAGE, which gettext ignores only
// while messages are in the plain C locale.
void speak_in_toolkit(Language language) {
  const char* const messages = std::setlocale(LC_MESSAGES, nullptr);
  if (messages != nullptr &&
      (std::string_view(messages) == "C" || std::string_view(messages) == "POSIX")) {
    std::setlocale(LC_MESSAGES, "C.UTF-8");
  }
  setenv("LANGUAGE", std::string(language_code(language)).c_str(), 1);
  ++_nl_msg_cat_cntr;
}

}  // namespace

Language interface_language() {
  return current_interface_language();
}

void set_interface_language(Language language) {
  current_interface_language() = language;
  speak_in_toolkit(language);
}

int show_message_box(wxWindow* parent, Language language, std::string_view caption,
                     std::string_view message, long style) {
  wxMessageDialog box(parent, to_wx(message), to_wx(caption), style);
  // The toolkit's stock buttons follow the toolkit's language, which is not the program's.
  box.SetYesNoLabels(to_wx(tr(language, "Yes")), to_wx(tr(language, "No")));
  box.SetOKCancelLabels(to_wx(tr(language, "OK")), to_wx(tr(language, "Cancel")));
  return box.ShowModal();
}

}  // namespace velmor
