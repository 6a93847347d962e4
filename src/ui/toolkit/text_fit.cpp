#include "ui/toolkit/text_fit.hpp"

#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/tokenzr.h>

#include "ui/model/text_fit_model.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {
namespace {

Extent extent_of(wxSize size) {
  return {size.x, size.y};
}

wxSize size_of(Extent extent) {
  return {extent.width, extent.height};
}

// Kept on a wrapping label: the text as given, the container whose width it wraps to, and the
// width of the last wrapping (0 before the first).
class WrappingText : public wxClientData {
 public:
  WrappingText(wxString given, wxWindow& wrapped_in, int side_borders)
      : text(std::move(given)), container(&wrapped_in), borders(side_borders) {}

  wxString text;
  wxString shown;  // the text with the line breaks of the last wrapping
  WindowHandle<wxWindow> container;
  int borders;
  int wrapped_at = 0;
};

WrappingText* wrapping_of(const wxStaticText& label) {
  const wxEvtHandler& handler = label;
  return dynamic_cast<WrappingText*>(handler.GetClientObject());
}

// A top-level window's panel fills its client area, also before the window is shown and the
// panel is first laid out; so the window's width counts then.
int container_width(const WrappingText& wrapping) {
  const wxWindow* const container = wrapping.container.get();
  if (container == nullptr) {
    return 0;
  }
  const wxWindow* const parent = container->GetParent();
  return parent != nullptr && parent->IsTopLevel() ? parent->GetClientSize().x
                                                   : container->GetClientSize().x;
}

// Wraps the label's text to the width; a change of its height lays the container out again.
void wrap_to(wxStaticText& label, WrappingText& wrapping, int width) {
  const int before = label.GetBestSize().y;
  label.SetLabelText(wrapping.text);
  label.Wrap(width);
  wrapping.shown = label.GetLabelText();
  wrapping.wrapped_at = width;
  if (label.GetBestSize().y != before) {
    wrapping.container.with([](wxWindow& container) { container.Layout(); });
  }
}

void rewrap(wxStaticText& label, WrappingText& wrapping) {
  const int width = label_wrap_width(container_width(wrapping), wrapping.borders);
  if (width != wrapping.wrapped_at) {
    wrap_to(label, wrapping, width);
  }
}

// A status label's border at each side, as every layout gives it.
constexpr int kStatusSideBorders = 24;

template <typename Action>
void for_each_descendant(wxWindow& window, Action&& action) {
  for (wxWindow* child : window.GetChildren()) {
    if (!child->IsTopLevel()) {
      action(*child);
      for_each_descendant(*child, action);
    }
  }
}

Extent work_area_of(const wxWindow& window) {
  const int index = wxDisplay::GetFromWindow(&window);
  const wxDisplay display(index == wxNOT_FOUND ? 0U : static_cast<unsigned>(index));
  return extent_of(display.GetClientArea().GetSize());
}

// Lays out the panel that fills the control's top-level window: a control higher than before
// can push down every control below it, in whichever panel they are.
void lay_out_window_of(wxWindow& control) {
  wxWindow* panel = &control;
  while (panel->GetParent() != nullptr && !panel->GetParent()->IsTopLevel()) {
    panel = panel->GetParent();
  }
  panel->Layout();
}

}  // namespace

void fit_button_to_label(wxButton& button, wxSize layout_minimum) {
  button.SetMinSize(
      size_of(minimum_showing_text(extent_of(layout_minimum), extent_of(button.GetBestSize()))));
}

void keep_label_wrapped(wxStaticText& label, wxWindow& container, int side_borders) {
  wxEvtHandler& handler = label;
  handler.SetClientObject(new WrappingText(label.GetLabelText(), container, side_borders));
  bind_handler(container, wxEVT_SIZE, [handle = WindowHandle<wxStaticText>(&label)](wxSizeEvent&) {
    handle.with([](wxStaticText& shown) {
      if (WrappingText* const wrapping = wrapping_of(shown)) {
        rewrap(shown, *wrapping);
      }
    });
  });
  rewrap(label, *wrapping_of(label));
}

void set_wrapped_label_text(const WindowHandle<wxStaticText>& label, std::string_view text) {
  label.with([text](wxStaticText& control) {
    const wxString given = to_wx(text);
    WrappingText* const wrapping = wrapping_of(control);
    if (wrapping == nullptr) {
      if (control.GetLabelText() != given) {
        control.SetLabelText(given);
      }
      return;
    }
    // Set anew also when the label was given another text directly.
    if (wrapping->text != given || control.GetLabelText() != wrapping->shown) {
      wrapping->text = given;
      wrap_to(control, *wrapping, label_wrap_width(container_width(*wrapping), wrapping->borders));
    }
  });
}

std::string unwrapped_label_text(const wxStaticText& label) {
  const WrappingText* const wrapping = wrapping_of(label);
  const wxString shown = label.GetLabelText();
  return from_wx(wrapping == nullptr || shown != wrapping->shown ? shown : wrapping->text);
}

void show_text_from_start(wxTextCtrl& box) {
  box.SetInsertionPoint(0);
  box.ShowPosition(0);
}

bool fit_text_box_to_lines(wxTextCtrl& box, int layout_height) {
  std::vector<int> widths;
  wxStringTokenizer lines(box.GetValue(), "\n", wxTOKEN_RET_EMPTY_ALL);
  while (lines.HasMoreTokens()) {
    widths.push_back(box.GetTextExtent(lines.GetNextToken()).x);
  }
  // The frame and the margins of the box: what its size holds beyond one line of text.
  const int frame = box.GetSizeFromTextSize(0, box.GetCharHeight()).y - box.GetCharHeight();
  const int inner_width = box.GetClientSize().x - frame;
  const int height =
      text_box_height(widths, inner_width, box.GetCharHeight(), frame, layout_height);
  if (box.GetMinSize().y == height) {
    return false;
  }
  box.SetMinSize(wxSize(box.GetMinSize().x, height));
  return true;
}

void keep_text_box_fitted_to_lines(wxTextCtrl& box, int layout_height) {
  bind_handler(box, wxEVT_SIZE,
               [handle = WindowHandle<wxTextCtrl>(&box), layout_height](wxSizeEvent&) {
                 handle.with([layout_height](wxTextCtrl& resized) {
                   if (fit_text_box_to_lines(resized, layout_height)) {
                     // After this resize is done: laying out inside it would resize the box
                     // again before the toolkit has finished with it.
                     resized.CallAfter([handle = WindowHandle<wxTextCtrl>(&resized)] {
                       handle.with([](wxTextCtrl& box_now) { lay_out_window_of(box_now); });
                     });
                   }
                 });
               });
}

void fit_dialog_to_texts(wxDialog& dialog, wxWindow& root_panel, wxStaticText& status) {
  for_each_descendant(root_panel, [](wxWindow& window) {
    if (auto* const button = dynamic_cast<wxButton*>(&window)) {
      fit_button_to_label(*button, button->GetMinSize());
    } else if (auto* const box = dynamic_cast<wxTextCtrl*>(&window);
               box != nullptr && box->IsMultiLine() && !box->IsEditable()) {
      show_text_from_start(*box);
    }
  });
  wxSizer* const sizer = root_panel.GetSizer();
  if (sizer == nullptr) {
    return;  // a panel without a sizer places its controls itself
  }
  const Extent layout = extent_of(dialog.GetClientSize());
  const Extent work_area = work_area_of(dialog);
  keep_label_wrapped(status, root_panel, kStatusSideBorders);
  const auto fitted_with_status_at = [&](int width) {
    wrap_to(status, *wrapping_of(status), label_wrap_width(width, kStatusSideBorders));
    return fitted_client_size(layout, extent_of(sizer->GetMinSize()), work_area);
  };
  // Wrapped to the layout's width first; when other texts widen the dialog, the status is
  // wrapped again to the wider width, which can only make it lower.
  Extent fitted = fitted_with_status_at(layout.width);
  if (fitted.width != layout.width) {
    fitted = fitted_with_status_at(fitted.width);
  }
  dialog.SetClientSize(size_of(fitted));
  root_panel.SetSize(size_of(fitted));
  root_panel.Layout();
}

}  // namespace velmor
