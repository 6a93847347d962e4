#include "ui/toolkit/layout_loader.hpp"

#include <memory>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

// The toolkit's own translation of layout texts stays off: the program translates its texts.
wxXmlResource& global_resource() {
  static const bool prepared = [] {
    wxXmlResource::Get()->SetFlags(0);
    wxXmlResource::Get()->InitAllHandlers();
    return true;
  }();
  static_cast<void>(prepared);
  return *wxXmlResource::Get();
}

}  // namespace

wxXmlResource& load_layout_text(std::string_view root_name, std::string_view text) {
  if (text.find('\0') != std::string_view::npos) {
    fail_fatal("Failed to load XRC data: Invalid XRC data");
  }
  wxXmlResource& resource = global_resource();
  const wxLogNull quiet;  // the fatal text below is the one report of a broken layout
  // The toolkit unloads a name that is also an existing file by that file's URL, so a file named
  // like the document in the working folder would keep the earlier copy in use. Nothing can
  // exist below /dev/null, so this name is never taken for a file.
  const wxString document_name = "/dev/null/velmor-layouts/" + to_wx(root_name);
  resource.Unload(document_name);
  wxMemoryInputStream stream(text.data(), text.size());
  auto document = std::make_unique<wxXmlDocument>();
  if (text.empty() || !document->Load(stream, "UTF-8") ||
      !resource.LoadDocument(document.release(), document_name)) {
    fail_fatal("Failed to load XRC data: Failed to load XRC from string");
  }
  return resource;
}

wxFrame* load_layout_frame(wxXmlResource& resource, wxWindow* parent, std::string_view root_name) {
  const wxLogNull quiet;
  wxFrame* const frame = resource.LoadFrame(parent, to_wx(root_name));
  if (frame == nullptr) {
    fail_fatal("Failed to load XRC root object: " + std::string(root_name));
  }
  return frame;
}

wxDialog* load_layout_dialog(wxXmlResource& resource, wxWindow* parent,
                             std::string_view root_name) {
  const wxLogNull quiet;
  wxDialog* const dialog = resource.LoadDialog(parent, to_wx(root_name));
  if (dialog == nullptr) {
    fail_fatal("Failed to load XRC root object: " + std::string(root_name));
  }
  return dialog;
}

wxWindow* find_named_window(wxWindow& root, std::string_view name) {
  return root.FindWindow(to_wx(name));
}

}  // namespace velmor
