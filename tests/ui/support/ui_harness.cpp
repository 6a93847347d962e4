/*
 * Records modal dialogs in place of showing them, sends events to controls, turns the event loop
 * and saves screenshots. Clicks and key presses run their handlers before they return, but work
 * those handlers post waits for process_pending_events. record_dialog only reads from a dialog, so
 * a hook can call it before the dialog is shown.
 */
#include "support/ui_harness.hpp"

#include <chrono>
#include <filesystem>

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "ui/toolkit/wx_text.hpp"

namespace velmor::testing {

DialogRecorder::DialogRecorder(int answer) : answer_(answer) {
  Register();
}

DialogRecorder::~DialogRecorder() {
  Unregister();
}

namespace {

// Labels are read from the box, so custom ones are recorded as set. A style with none of these
// bits gives an empty list.
std::vector<std::string> box_buttons(const wxMessageDialogBase& box) {
  const long style = box.GetMessageDialogStyle();
  std::vector<std::string> buttons;
  if ((style & wxYES_NO) != 0) {
    buttons.push_back(from_wx(box.GetYesLabel()));
    buttons.push_back(from_wx(box.GetNoLabel()));
  }
  if ((style & wxOK) != 0) {
    buttons.push_back(from_wx(box.GetOKLabel()));
  }
  if ((style & wxCANCEL) != 0) {
    buttons.push_back(from_wx(box.GetCancelLabel()));
  }
  return buttons;
}

void collect_buttons(const wxWindow& window, std::vector<std::string>& labels) {
  for (const wxWindow* child : window.GetChildren()) {
    // IsShown tests the button's own flag, so a button is not left out merely because its parent
    // is hidden.
    if (const auto* button = dynamic_cast<const wxButton*>(child); button && button->IsShown()) {
      labels.push_back(from_wx(button->GetLabelText()));
    }
    collect_buttons(*child, labels);
  }
}

// The text of the first label inside the widget: what a button built from a stock item shows.
std::string shown_label(GtkWidget* widget) {
  if (GTK_IS_LABEL(widget)) {
    return gtk_label_get_text(GTK_LABEL(widget));
  }
  std::string found;
  if (GTK_IS_CONTAINER(widget)) {
    GList* const children = gtk_container_get_children(GTK_CONTAINER(widget));
    // Stops at the first text that is not empty; a widget without a label gives an empty string.
    for (GList* child = children; child != nullptr && found.empty(); child = child->next) {
      found = shown_label(GTK_WIDGET(child->data));
    }
    // The list belongs to the caller, but the widgets in it stay with the container, so only the
    // list is freed.
    g_list_free(children);
  }
  return found;
}

// The file chooser draws its own buttons: the texts they show, the cancel button first.
std::vector<std::string> file_chooser_buttons(const wxFileDialog& files) {
  std::vector<std::string> buttons;
  GtkWidget* const chooser = files.m_widget;
  // A chooser that is not a GtkDialog cannot be asked for its response buttons, so the list stays
  // empty.
  if (chooser == nullptr || !GTK_IS_DIALOG(chooser)) {
    return buttons;
  }
  for (const int response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_ACCEPT}) {
    GtkWidget* const button = gtk_dialog_get_widget_for_response(GTK_DIALOG(chooser), response);
    if (button != nullptr && GTK_IS_BUTTON(button)) {
      buttons.push_back(shown_label(button));
    }
  }
  return buttons;
}

}  // namespace

RecordedDialog record_dialog(wxDialog& dialog) {
  RecordedDialog recorded;
  recorded.class_name = from_wx(dialog.GetClassInfo()->GetClassName());
  recorded.caption = from_wx(dialog.GetTitle());
  // Message boxes and file choosers are drawn natively and their buttons are not child windows, so
  // both must be recognised before the general walk over children.
  if (const auto* box = dynamic_cast<wxMessageDialogBase*>(&dialog)) {
    recorded.message = from_wx(box->GetMessage());
    recorded.style = box->GetMessageDialogStyle();
    recorded.buttons = box_buttons(*box);
  } else if (const auto* files = dynamic_cast<wxFileDialog*>(&dialog)) {
    recorded.message = from_wx(files->GetMessage());
    recorded.buttons = file_chooser_buttons(*files);
  } else {
    collect_buttons(dialog, recorded.buttons);
  }
  return recorded;
}

int DialogRecorder::Enter(wxDialog* dialog) {
  dialogs_.push_back(record_dialog(*dialog));
  // Any value but wxID_NONE becomes ShowModal's result and keeps the dialog from opening.
  return answer_;
}

void DialogRecorder::Exit(wxDialog*) {}

void process_pending_events() {
  // Handlers and idle work may post more events, which the next round picks up. The fixed count
  // ends the call even if work keeps being posted; what the last round posts waits for the next
  // call. Without an active loop only the application's own queue and idle work run.
  for (int round = 0; round < 3; ++round) {
    if (wxEventLoopBase* const loop = wxEventLoopBase::GetActive()) {
      while (loop->Pending()) {
        loop->Dispatch();
      }
    }
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
  }
}

// The event goes straight to the handlers, whether or not the button is enabled or has the focus.
// The event object is set for handlers that ask which control sent it.
bool click(wxButton& button) {
  wxCommandEvent event(wxEVT_BUTTON, button.GetId());
  event.SetEventObject(&button);
  return button.HandleWindowEvent(event);
}

// Only the key-down event is sent: no character event follows, so a text control gets no text from
// it. A handler that skips the event counts as not having taken it.
bool press_key(wxWindow& window, int key_code, wxChar typed, int modifiers) {
  wxKeyEvent event(wxEVT_KEY_DOWN);
  event.SetEventObject(&window);
  event.SetId(window.GetId());
  event.m_keyCode = key_code;
  event.m_uniChar = typed;
  event.SetControlDown((modifiers & wxMOD_CONTROL) != 0);
  event.SetAltDown((modifiers & wxMOD_ALT) != 0);
  event.SetShiftDown((modifiers & wxMOD_SHIFT) != 0);
  return window.HandleWindowEvent(event);
}

std::string save_screenshot(wxWindow& top_level, std::string_view name) {
  // Without a window manager every window opens at the same place: only this one may show.
  for (wxWindow* other : wxTopLevelWindows) {
    if (other != &top_level) {
      // These windows stay hidden after the call; a caller that needs one must show it again.
      other->Hide();
    }
  }
  top_level.Show();
  top_level.Raise();
  // Let the X server map the window and the toolkit paint it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < deadline) {
    process_pending_events();
    top_level.Update();
    // A turn of the loop that waits also sends the requests queued for the X server.
    wxEventLoopBase::GetActive()->DispatchTimeout(20);
  }
  // The client area: GTK keeps a frame's menu bar outside it.
  const wxSize size = top_level.GetClientSize();
  wxBitmap bitmap(size.x, size.y);
  {
    // The inner block ends both device contexts before the save, which releases the bitmap from
    // the memory context.
    wxMemoryDC memory(bitmap);
    wxClientDC window(&top_level);
    // Copies the pixels on screen, which is why the window had to be raised and painted first.
    memory.Blit(0, 0, size.x, size.y, &window, 0, 0);
  }
  const std::filesystem::path folder(VELMOR_SCREENSHOT_DIR);
  std::filesystem::create_directories(folder);
  // The name alone picks the file, so a second screenshot with the same name replaces the first.
  const std::string path = (folder / (std::string(name) + ".png")).string();
  bitmap.SaveFile(to_wx(path), wxBITMAP_TYPE_PNG);
  return path;
}

}  // namespace velmor::testing
