// The tray's steps without the toolkit: the record of the notification-area icon with its three
// states, minimising behind the icon, restoring, quitting and the release at shutdown, and what
// the 250 ms poll does. The icon object and the frame are reached through two small interfaces,
// which the window implements with the toolkit and the tests with fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/state/borrow_cell.hpp"
#include "texts/messages.hpp"
#include "ui/model/main_window_input_model.hpp"

namespace velmor {

// The toolkit's icon object in the notification area.
class TrayIcon {
 public:
  virtual ~TrayIcon() = default;
  // Shows the icon with its bitmap and the tooltip; false when the toolkit refuses.
  virtual bool show(const std::string& tooltip) = 0;
  // Makes a new pop-up menu in the language the icon's menu; the old one is dropped.
  virtual void set_menu(Language language) = 0;
  // Takes the icon out of the notification area; the object stays.
  virtual void remove() = 0;
};

// The desktop and the main frame, as the tray steps use them.
class TrayDesktop {
 public:
  virtual ~TrayDesktop() = default;
  // Whether a system tray exists to show an icon in.
  virtual bool tray_available() = 0;
  // A new icon object with its bitmap drawn and its click and menu handlers bound; none when
  // the bitmap could not be made (no object is left behind).
  virtual std::shared_ptr<TrayIcon> make_icon() = 0;
  virtual void hide_frame() = 0;
  // Shows the frame, un-iconizes it and brings it to the front.
  virtual void show_frame() = 0;
  // Asks the frame to close, not forced; true when the close was accepted.
  virtual bool close_frame() = 0;
  // Ends the process with exit code 0.
  virtual void exit_process() = 0;
};

struct ResidentTray {
  TrayVisibility visibility = TrayVisibility::None;
  std::shared_ptr<TrayIcon> icon;  // set once the first minimise made it
};
using TrayCell = std::shared_ptr<BorrowCell<ResidentTray>>;
TrayCell make_tray_cell();

// True when the frame is behind the icon afterwards (also when it already was); false when the
// icon could not be shown, with the frame left as it was. Without a system tray no icon is
// shown, so the frame is never hidden where nothing could bring it back.
bool minimize_to_resident_tray(const TrayCell& tray, TrayDesktop& desktop, Language language);
void hide_resident_tray_icon(const TrayCell& tray);
void restore_from_resident_tray(const TrayCell& tray, TrayDesktop& desktop);
// Removes the icon, then asks the frame to close (the tray is free meanwhile, as the close
// handler takes it); an accepted close ends the process, a refused one restores the frame.
void quit_from_resident_tray(const TrayCell& tray, TrayDesktop& desktop);
// Takes the icon out of the notification area and forgets it; true when an icon object had been
// made. The object is left for the process exit that follows.
bool release_resident_tray_icon_for_shutdown(const TrayCell& tray);

// The icon, 32 x 32 RGBA from the top row: a dark 3-pixel border around a light square with a
// white "V" of 4-pixel strokes inside rows and columns 7-24.
inline constexpr int kTrayIconSize = 32;
std::vector<std::uint8_t> tray_icon_rgba();

// What the frame's size handler and the 250 ms poll do.
enum class TrayPollAction : std::uint8_t { Nothing, Minimize, Restore };
struct TrayPollFacts {
  bool minimize_to_tray = false;  // the setting
  bool iconized = false;
  TrayVisibility visibility = TrayVisibility::None;
  bool tray_available = false;
};
// Minimise when the setting is on, the frame is iconized and not yet behind the icon; restore a
// frame hidden behind an icon whose tray has gone away.
TrayPollAction tray_poll_action(const TrayPollFacts& facts);

}  // namespace velmor
