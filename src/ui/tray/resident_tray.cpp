/*
 * Puts the main window behind a notification-area icon and brings it back. WxTrayDesktop adapts
 * the main frame and the toolkit's icon to the TrayDesktop interface, and the functions that take
 * a MainWindow build one and pass it to their namesakes that take a TrayDesktop. The frame's size
 * event and a repeating timer run the same check, apply_tray_poll, which compares the setting, the
 * frame and the visibility kept in the shared TrayCell. The icon's menu does not act itself: it
 * posts a command to the frame, and the run_ functions do the work when that arrives.
 */
#include "ui/tray/resident_tray.hpp"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

#include <cstring>

#include "app/files/tray_trace.hpp"
#include "app/sound/reminder_sound.hpp"
#include "platform/process.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/window/main_window_wiring.hpp"

namespace velmor {
namespace {

constexpr int kTrayPollMillis = 250;

// The toolkit's icon object; the pop-up menu stays ours, since the toolkit does not delete what
// GetPopupMenu hands it.
class VelmorTaskBarIcon final : public wxTaskBarIcon {
 public:
  // Null until set_menu has run; the toolkit then asks CreatePopupMenu, which is not overridden
  // here, so no menu opens.
  wxMenu* GetPopupMenu() override { return menu_.get(); }
  // Deletes the previous menu, so a pointer handed out by GetPopupMenu before this call is no
  // longer valid.
  void set_menu(std::unique_ptr<wxMenu> menu) { menu_ = std::move(menu); }

 private:
  std::unique_ptr<wxMenu> menu_;
};

// Sole owner of the toolkit's icon object through a raw pointer; a copy would destroy the same
// icon twice, hence the deleted copy operations.
class WxTrayIcon final : public TrayIcon {
 public:
  WxTrayIcon(VelmorTaskBarIcon* icon, const wxBitmap& bitmap) : icon_(icon), bitmap_(bitmap) {}
  // Destroy, not delete: the toolkit deletes the object later from its event loop, so the last
  // reference may be dropped inside one of the icon's own handlers.
  ~WxTrayIcon() override { icon_->Destroy(); }
  WxTrayIcon(const WxTrayIcon&) = delete;
  WxTrayIcon& operator=(const WxTrayIcon&) = delete;

  bool show(const std::string& tooltip) override {
    return icon_->SetIcon(wxBitmapBundle(bitmap_), to_wx(tooltip));
  }
  void set_menu(Language language) override { icon_->set_menu(build_tray_menu(language)); }
  // Takes away only the picture. The icon object, its menu and its handlers stay, so show can put
  // it back with the kept bitmap.
  void remove() override { icon_->RemoveIcon(); }

 private:
  VelmorTaskBarIcon* icon_;
  wxBitmap bitmap_;
};

// Splits interleaved RGBA bytes into the separate colour and alpha planes of wxImage. Pixel 2, for
// example, has its colour copied from bytes 8 to 10 into RGB bytes 6 to 8, and its alpha from byte
// 11 into alpha byte 2.
wxBitmap draw_icon_bitmap() {
  const std::vector<std::uint8_t> rgba = tray_icon_rgba();
  wxImage image(kTrayIconSize, kTrayIconSize);
  // Creates the alpha plane; without it GetAlpha returns null.
  image.SetAlpha();
  unsigned char* const rgb = image.GetData();
  unsigned char* const alpha = image.GetAlpha();
  // The bound comes from the source buffer, so that buffer must not hold more than kTrayIconSize *
  // kTrayIconSize pixels.
  for (std::size_t pixel = 0; pixel < rgba.size() / 4; ++pixel) {
    std::memcpy(rgb + pixel * 3, rgba.data() + pixel * 4, 3);
    alpha[pixel] = rgba[pixel * 4 + 3];
  }
  return wxBitmap(image);
}

class WxTrayDesktop final : public TrayDesktop {
 public:
  WxTrayDesktop(const MainWindow& window, const TrayCell& tray) : window_(window), tray_(tray) {}

  bool tray_available() override { return wxTaskBarIcon::IsAvailable(); }

  std::shared_ptr<TrayIcon> make_icon() override {
    const wxBitmap bitmap = draw_icon_bitmap();
    if (!bitmap.IsOk()) {
      return nullptr;
    }
    auto* const icon = new VelmorTaskBarIcon;
    // The handlers capture copies, not this: the desktop object is a local of the functions below,
    // while the icon lives on after they return.
    icon->Bind(wxEVT_TASKBAR_LEFT_DOWN, [window = window_, tray = tray_](wxTaskBarIconEvent&) {
      restore_from_resident_tray(window, tray);
    });
    icon->Bind(wxEVT_MENU, [frame = window_.window](wxCommandEvent& event) {
      taskbar_menu(frame.get(), event);
    });
    return std::make_shared<WxTrayIcon>(icon, bitmap);
  }

  void hide_frame() override {
    window_.window.with([](wxFrame& frame) { frame.Show(false); });
  }
  void show_frame() override {
    window_.window.with([](wxFrame& frame) {
      // The frame may still be iconized from the minimise that sent it away, so showing it is not
      // enough; it must also be de-iconized before it is raised.
      frame.Show(true);
      frame.Iconize(false);
      frame.Raise();
    });
  }
  bool close_frame() override {
    wxFrame* const frame = window_.window.get();
    // False when the frame is gone or its close handler vetoed the closing.
    return frame != nullptr && frame->Close(false);
  }
  void exit_process() override { platform::exit_process_now(0); }

 private:
  MainWindow window_;
  TrayCell tray_;
};

// The size handler's and the poll's check; true when the frame went behind the icon.
bool apply_tray_poll(const MainWindow& window, const SharedAppState& state, const TrayCell& tray) {
  const wxFrame* const frame = window.window.get();
  if (frame == nullptr) {
    return false;
  }
  bool minimize_setting = false;
  Language language = Language::English;
  {
    // The values are copied out so that the read guard ends with this block: the window calls
    // below can send events at once, and their handlers may need the state.
    const auto read = state->read();
    minimize_setting = read->settings.minimize_to_tray;
    language = read->language;
  }
  const TrayVisibility visibility = tray->read()->visibility;
  // Asking for the tray is a round trip to the X server; only a hidden frame needs the answer.
  const bool tray_available = visibility != TrayVisibility::InTray || wxTaskBarIcon::IsAvailable();
  // For a frame that is not in the tray, tray_available is an assumed true, not an answer from the
  // desktop.
  const TrayPollFacts facts{minimize_setting, frame->IsIconized(), visibility, tray_available};
  switch (tray_poll_action(facts)) {
    case TrayPollAction::Minimize:
      return minimize_to_resident_tray(window, tray, language);
    case TrayPollAction::Restore:
      restore_from_resident_tray(window, tray);
      // Also false after a restore: the size handler takes its event only when the frame went
      // behind the icon.
      return false;
    case TrayPollAction::Nothing:
      break;
  }
  return false;
}

}  // namespace

// Not a recursion: the argument order and the desktop argument select the other overload.
bool minimize_to_resident_tray(const MainWindow& window, const TrayCell& tray, Language language) {
  WxTrayDesktop desktop(window, tray);
  return minimize_to_resident_tray(tray, desktop, language);
}

void restore_from_resident_tray(const MainWindow& window, const TrayCell& tray) {
  WxTrayDesktop desktop(window, tray);
  restore_from_resident_tray(tray, desktop);
}

void quit_from_resident_tray(const MainWindow& window, const TrayCell& tray) {
  WxTrayDesktop desktop(window, tray);
  quit_from_resident_tray(tray, desktop);
}

std::unique_ptr<wxMenu> build_tray_menu(Language language) {
  const std::string_view code = language_code(language);
  auto menu = std::make_unique<wxMenu>();
  menu->Append(command_id::kRestoreFromTray, to_wx(translate(code, "&Restore")));
  menu->Append(command_id::kQuitFromTray, to_wx(translate(code, "&Quit")));
  return menu;
}

void taskbar_menu(wxFrame* frame, wxCommandEvent& event) {
  switch (event.GetId()) {
    case command_id::kRestoreFromTray:
      tray_trace("taskbar_menu: posting restore command");
      post_menu_command(frame, command_id::kRestoreFromTray, event);
      return;
    case command_id::kQuitFromTray:
      tray_trace("taskbar_menu: posting quit command");
      post_menu_command(frame, command_id::kQuitFromTray, event);
      return;
    default:
      event.Skip();
  }
}

void bind_frame_size_to_tray(const MainWindow& window, const SharedAppState& state,
                             const TrayCell& tray) {
  window.window.with([&](wxFrame& frame) {
    bind_handler(frame, wxEVT_SIZE, [window, state, tray](wxSizeEvent& event) {
      if (apply_tray_poll(window, state, tray)) {
        take_event(event);
      }
    });
  });
}

// The returned slot owns the timer, and deleting a wxTimer stops it, so the poll lasts only while
// the slot keeps it. Without a frame the slot comes back empty.
TimerSlot start_tray_poll_timer(const MainWindow& window, const SharedAppState& state,
                                const TrayCell& tray) {
  TimerSlot slot = make_timer_slot();
  wxFrame* const frame = window.window.get();
  if (frame == nullptr) {
    return slot;
  }
  auto timer = std::make_unique<wxTimer>(frame);
  // Bound to this timer's generated id, so other timers owned by the frame do not trigger the
  // check.
  bind_handler(
      *frame, wxEVT_TIMER,
      [window, state, tray](wxTimerEvent&) { apply_tray_poll(window, state, tray); },
      timer->GetId());
  timer->Start(kTrayPollMillis, wxTIMER_CONTINUOUS);
  *slot->write() = std::move(timer);
  return slot;
}

void run_restore_from_tray_command(const TrayHandlerContext& context) {
  tray_trace("frame_menu: processing posted restore command");
  restore_from_resident_tray(context.window, context.tray);
}

void run_quit_from_tray_command(const TrayHandlerContext& context) {
  tray_trace("frame_menu: processing posted quit command");
  quit_from_resident_tray(context.window, context.tray);
}

void play_due_reminder_sound(bool more) {
  play_reminder_sound(more, platform::sound_player(), [] { wxBell(); });
}

}  // namespace velmor
