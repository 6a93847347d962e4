// Handles to the toolkit's windows and menu items. A window handle is a weak reference: every
// use first asks whether the window still exists, so a record copied into a handler never
// reaches a destroyed control. A menu item is found again in its frame's menu bar at each use.
#pragma once

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace velmor {

template <typename Window>
class WindowHandle {
 public:
  WindowHandle() = default;
  explicit WindowHandle(Window* window) : window_(window) {}

  // The window, or null once it is destroyed or on its way out (a top-level window waits for
  // the next idle time before it is deleted).
  Window* get() const {
    Window* const window = window_.get();
    if (window == nullptr || window->IsBeingDeleted() ||
        (wxTheApp != nullptr && wxTheApp->IsScheduledForDestruction(window))) {
      return nullptr;
    }
    return window;
  }
  bool exists() const { return get() != nullptr; }

  // Runs the action on the window when it still exists.
  template <typename Action>
  void with(Action&& action) const {
    if (Window* const window = get()) {
      action(*window);
    }
  }

  void show(bool shown) const {
    with([shown](Window& window) { window.Show(shown); });
  }
  void enable(bool enabled) const {
    with([enabled](Window& window) { window.Enable(enabled); });
  }

 private:
  wxWeakRef<Window> window_;
};

template <typename Window>
bool has_focus(const WindowHandle<Window>& handle) {
  const Window* const window = handle.get();
  return window != nullptr && window->HasFocus();
}

template <typename Window>
void give_focus(const WindowHandle<Window>& handle) {
  handle.with([](Window& window) { window.SetFocus(); });
}

// A menu item as (frame that owns the menu bar, XRC id of the item).
class MenuItemRef {
 public:
  MenuItemRef() = default;
  MenuItemRef(wxFrame* frame, int id) : frame_(frame), id_(id) {}

  int id() const { return id_; }
  wxFrame* frame() const { return frame_.get(); }

  // The item in the frame's menu bar now, or null when the frame, its menu bar or the item is
  // gone.
  wxMenuItem* find() const {
    wxFrame* const frame = frame_.get();
    if (frame == nullptr || frame->GetMenuBar() == nullptr) {
      return nullptr;
    }
    return frame->GetMenuBar()->FindItem(id_);
  }

  void set_label(const wxString& label) const {
    if (wxMenuItem* const item = find()) {
      item->SetItemLabel(label);
    }
  }
  void enable(bool enabled) const {
    if (wxMenuItem* const item = find()) {
      item->Enable(enabled);
    }
  }
  void check(bool checked) const {
    if (wxMenuItem* const item = find(); item != nullptr && item->IsCheckable()) {
      item->Check(checked);
    }
  }

 private:
  WindowHandle<wxFrame> frame_;
  int id_ = wxID_NONE;
};

}  // namespace velmor
