// Loading one layout document into the toolkit's global XRC resource and finding its named
// objects. Every failure is fatal (UiFatalError) with the text that names what is missing.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include "ui/toolkit/ui_fatal.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

// Hands the document text to the global XRC resource under a name made from the root name,
// replacing the copy an earlier load left there. "Failed to load XRC data: Invalid XRC data" when
// the text holds a zero byte, "Failed to load XRC data: Failed to load XRC from string" when the
// toolkit rejects it.
wxXmlResource& load_layout_text(std::string_view root_name, std::string_view text);

// The root object as a frame or dialog; "Failed to load XRC root object: " and the name.
wxFrame* load_layout_frame(wxXmlResource& resource, wxWindow* parent, std::string_view root_name);
wxDialog* load_layout_dialog(wxXmlResource& resource, wxWindow* parent, std::string_view root_name);

// The descendant window that the XRC reader named so, when it is of the expected class.
wxWindow* find_named_window(wxWindow& root, std::string_view name);

// The named descendant as the class the layout gives it; "Failed to find XRC child: " and the
// name when there is none or it is of another class.
template <typename Window>
WindowHandle<Window> find_layout_child(wxWindow& root, std::string_view name) {
  auto* const window = dynamic_cast<Window*>(find_named_window(root, name));
  if (window == nullptr) {
    fail_fatal("Failed to find XRC child: " + std::string(name));
  }
  return WindowHandle<Window>(window);
}

// Fills handles from the named descendants of one root window, in the order of the calls.
class LayoutChildFinder {
 public:
  explicit LayoutChildFinder(wxWindow& root) : root_(root) {}

  template <typename Window>
  void operator()(WindowHandle<Window>& handle, std::string_view name) const {
    handle = find_layout_child<Window>(root_, name);
  }

 private:
  wxWindow& root_;
};

// The root window of a loaded layout with the resource it came from. When owned, the window is
// destroyed with this record; otherwise its runner (or the toolkit) destroys it.
template <typename Window>
class LayoutRoot {
 public:
  LayoutRoot() = default;
  LayoutRoot(Window* window, wxXmlResource* resource, bool owned)
      : window_(window), resource_(resource), owned_(owned) {}
  LayoutRoot(LayoutRoot&& other) noexcept
      : window_(other.window_),
        resource_(other.resource_),
        owned_(std::exchange(other.owned_, false)) {}
  LayoutRoot& operator=(LayoutRoot&& other) noexcept {
    if (this != &other) {
      destroy_if_owned();
      window_ = other.window_;
      resource_ = other.resource_;
      owned_ = std::exchange(other.owned_, false);
    }
    return *this;
  }
  LayoutRoot(const LayoutRoot&) = delete;
  LayoutRoot& operator=(const LayoutRoot&) = delete;
  ~LayoutRoot() { destroy_if_owned(); }

  Window* get() const { return window_.get(); }
  const WindowHandle<Window>& handle() const { return window_; }
  wxXmlResource* resource() const { return resource_; }
  bool owned() const { return owned_; }

 private:
  void destroy_if_owned() {
    if (owned_) {
      window_.with([](Window& window) { window.Destroy(); });
    }
  }

  WindowHandle<Window> window_;
  wxXmlResource* resource_ = nullptr;
  bool owned_ = false;
};

}  // namespace velmor
