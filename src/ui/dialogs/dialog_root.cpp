#include "ui/dialogs/dialog_root.hpp"

namespace velmor {
namespace {

// GTK draws choices and spin controls taller than the layouts' sizes allow for; a dialog whose
// content needs more room than its size gives grows to fit, so its buttons stay on screen.
void grow_to_fit_content(wxDialog& dialog) {
  if (dialog.GetChildren().empty()) {
    return;
  }
  const wxSize needed = dialog.GetChildren().front()->GetBestSize();
  wxSize client = dialog.GetClientSize();
  if (needed.x > client.x || needed.y > client.y) {
    client.IncTo(needed);
    dialog.SetClientSize(client);
  }
}

}  // namespace

DialogRoot load_dialog_root(std::string_view text, std::string_view root_name, wxWindow* parent,
                            bool owned) {
  wxXmlResource& resource = load_layout_text(root_name, text);
  wxDialog* const dialog = load_layout_dialog(resource, parent, root_name);
  grow_to_fit_content(*dialog);
  return DialogRoot(dialog, &resource, owned);
}

}  // namespace velmor
