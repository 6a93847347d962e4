/*
 * Moves the window to a tray icon and back, with the state kept in the shared TrayCell. Minimizing
 * leads from None or Shown to InTray, hiding the icon leads to Shown with the icon object kept for
 * reuse, and release for shutdown sets None. The functions here hold no borrow of the cell while
 * they hide, show or close the frame, so code run by those calls does not meet one of theirs. The
 * icon's picture is also drawn here, pixel by pixel.
 */
#include "ui/model/resident_tray_model.hpp"

#include "app/files/tray_trace.hpp"

namespace velmor {
namespace {

std::string tooltip(Language language) {
  return std::string(translate(language_code(language), "Velmor Review"));
}

// The icon of state 0 shown again; false leaves the state as it was.
bool show_again(const TrayCell& tray, TrayDesktop& desktop, Language language) {
  {
    const auto write = tray->write();
    // The icon is not shown when there is no tray. On failure the state stays Shown and the frame
    // stays visible, so a later request can try again.
    if (!desktop.tray_available() || !write->icon->show(tooltip(language))) {
      tray_trace("minimize_to_resident_tray: set_icon failed");
      return false;
    }
    write->icon->set_menu(language);
    write->visibility = TrayVisibility::InTray;
  }
  desktop.hide_frame();
  tray_trace("minimize_to_resident_tray: reused tray and hid frame");
  return true;
}

bool show_first(const TrayCell& tray, TrayDesktop& desktop, Language language) {
  // No object is made without a tray: the toolkit would report the icon shown all the same.
  if (!desktop.tray_available()) {
    tray_trace("minimize_to_resident_tray: initial set_icon failed");
    return false;
  }
  std::shared_ptr<TrayIcon> icon = desktop.make_icon();
  if (!icon) {
    tray_trace("minimize_to_resident_tray: icon bitmap failed");
    return false;
  }
  // The icon is stored in the cell after it has been shown, so a failure leaves the state None and
  // the next request makes a new object.
  if (!icon->show(tooltip(language))) {
    icon.reset();
    tray_trace("minimize_to_resident_tray: initial set_icon failed");
    return false;
  }
  icon->set_menu(language);
  {
    const auto write = tray->write();
    write->icon = std::move(icon);
    write->visibility = TrayVisibility::InTray;
  }
  // Hidden last, so that no failure above leaves the user with neither a window nor an icon.
  desktop.hide_frame();
  tray_trace("minimize_to_resident_tray: created tray and hid frame");
  return true;
}

struct Rgba {
  std::uint8_t r, g, b, a;
};
constexpr Rgba kDark{24, 78, 112, 255};
constexpr Rgba kLight{36, 118, 155, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr int kBorder = 3;
constexpr int kMarkFirst = 7;
constexpr int kMarkLast = 24;
constexpr int kStroke = 4;

// The two strokes of the "V" meet at the bottom row of the mark's box.
bool in_mark(int row, int column) {
  if (row < kMarkFirst || row > kMarkLast) {
    return false;
  }
  const int span = kMarkLast - kMarkFirst;
  // Moves both strokes inward as the row goes down; adding span / 2 rounds the first division to
  // the nearest. With span 17 the factor is 11: row 7 gives inset 0, row 16 gives 107 / 17 / 2 =
  // 3, and row 24 gives 195 / 17 / 2 = 5. At row 24 the strokes cover columns 12 to 15 and 16 to
  // 19, side by side.
  const int inset = ((row - kMarkFirst) * (span - 2 * kStroke + 2) + span / 2) / span / 2;
  const int left = kMarkFirst + inset;
  const int right = kMarkLast - inset;
  return (column >= left && column < left + kStroke) ||
         (column <= right && column > right - kStroke);
}

Rgba icon_pixel(int row, int column) {
  const auto edge = [](int at) { return at < kBorder || at >= kTrayIconSize - kBorder; };
  if (edge(row) || edge(column)) {
    return kDark;
  }
  return in_mark(row, column) ? kWhite : kLight;
}

}  // namespace

std::vector<std::uint8_t> tray_icon_rgba() {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(kTrayIconSize * kTrayIconSize * 4);
  for (int row = 0; row < kTrayIconSize; ++row) {
    for (int column = 0; column < kTrayIconSize; ++column) {
      const Rgba pixel = icon_pixel(row, column);
      // Rows follow one another from row 0 with no padding, so a pixel starts at byte (row *
      // kTrayIconSize + column) * 4.
      pixels.insert(pixels.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
  }
  return pixels;
}

TrayCell make_tray_cell() {
  return std::make_shared<BorrowCell<ResidentTray>>();
}

bool minimize_to_resident_tray(const TrayCell& tray, TrayDesktop& desktop, Language language) {
  tray_trace("minimize_to_resident_tray: requested");
  // Copies the state out, so the read borrow ends with this statement and the functions below can
  // take a write borrow.
  const TrayVisibility visibility = tray->read()->visibility;
  switch (visibility) {
    case TrayVisibility::InTray:
      tray_trace("minimize_to_resident_tray: tray already visible");
      return true;
    case TrayVisibility::Shown:
      return show_again(tray, desktop, language);
    case TrayVisibility::None:
      break;
  }
  return show_first(tray, desktop, language);
}

void hide_resident_tray_icon(const TrayCell& tray) {
  const auto write = tray->write();
  if (write->visibility == TrayVisibility::None) {
    tray_trace("hide_resident_tray_icon: no resident tray");
    return;
  }
  tray_trace("hide_resident_tray_icon: removing icon");
  // Runs in state Shown too: after a rejected close the icon is removed a second time, so remove()
  // has to accept a repeated call.
  write->icon->remove();
  write->visibility = TrayVisibility::Shown;
  tray_trace("hide_resident_tray_icon: icon removed");
}

void restore_from_resident_tray(const TrayCell& tray, TrayDesktop& desktop) {
  tray_trace("restore_from_resident_tray: requested");
  hide_resident_tray_icon(tray);
  desktop.show_frame();
  tray_trace("restore_from_resident_tray: frame shown");
}

void quit_from_resident_tray(const TrayCell& tray, TrayDesktop& desktop) {
  tray_trace("quit_from_resident_tray: requested");
  hide_resident_tray_icon(tray);
  // The icon is already gone when the frame is asked to close, so a refusal must bring the frame
  // back or the program would have nothing on screen.
  if (desktop.close_frame()) {
    tray_trace("quit_from_resident_tray: close accepted; exiting process");
    desktop.exit_process();
    return;
  }
  tray_trace("quit_from_resident_tray: close rejected; restoring frame");
  restore_from_resident_tray(tray, desktop);
}

bool release_resident_tray_icon_for_shutdown(const TrayCell& tray) {
  const auto write = tray->write();
  // Set to None before the icon is removed, so a second call returns false and a later hide does
  // nothing. The icon object itself stays in the cell.
  const TrayVisibility was = std::exchange(write->visibility, TrayVisibility::None);
  if (was == TrayVisibility::None) {
    tray_trace("release_resident_tray_icon_for_shutdown: no resident tray");
    return false;
  }
  tray_trace("release_resident_tray_icon_for_shutdown: removing icon");
  write->icon->remove();
  tray_trace("release_resident_tray_icon_for_shutdown: leaving taskbar object to process teardown");
  return true;
}

TrayPollAction tray_poll_action(const TrayPollFacts& facts) {
  // Checked first, and whatever the minimize setting says: if the tray disappears while the frame
  // is hidden, the frame has to come back, as there is no icon left to restore it from.
  if (facts.visibility == TrayVisibility::InTray) {
    return facts.tray_available ? TrayPollAction::Nothing : TrayPollAction::Restore;
  }
  // Tray availability is not asked here, because minimize_to_resident_tray checks it before it
  // hides the frame.
  if (facts.minimize_to_tray && facts.iconized) {
    return TrayPollAction::Minimize;
  }
  return TrayPollAction::Nothing;
}

}  // namespace velmor
