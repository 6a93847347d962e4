/*
 * Injects key events into the X server on GDK's default display. A toolkit key code becomes a
 * keysym, then the keycode that the server's current keyboard mapping gives it.
 */
#include "support/real_keyboard.hpp"

#include <cctype>
#include <stdexcept>
#include <vector>

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace velmor::testing {
namespace {

KeySym keysym_of(int key_code) {
  switch (key_code) {
    case WXK_DELETE:
      return XK_Delete;
    case WXK_END:
      return XK_End;
    case WXK_HOME:
      return XK_Home;
    case WXK_UP:
      return XK_Up;
    case WXK_DOWN:
      return XK_Down;
    default:
      break;
  }
  // The bound keeps larger toolkit codes away from isalnum. 'A' and 'a' both give 0x61, so an
  // upper-case letter also needs wxMOD_SHIFT.
  if (key_code < 0x80 && std::isalnum(key_code) != 0) {
    // The keysyms of letters are their lower-case characters.
    return static_cast<KeySym>(std::tolower(key_code));
  }
  throw std::invalid_argument("no keysym for this key code");
}

void send(Display* display, KeySym key, bool down) {
  XTestFakeKeyEvent(display, XKeysymToKeycode(display, key), down ? True : False, CurrentTime);
}

}  // namespace

void press_real_key(int key_code, int modifiers) {
  Display* const display = gdk_x11_get_default_xdisplay();
  std::vector<KeySym> held;
  for (const auto& [flag, modifier] :
       {std::pair{wxMOD_CONTROL, XK_Control_L}, {wxMOD_ALT, XK_Alt_L}, {wxMOD_SHIFT, XK_Shift_L}}) {
    if ((modifiers & flag) != 0) {
      held.push_back(modifier);
    }
  }
  for (const KeySym modifier : held) {
    send(display, modifier, true);
  }
  const KeySym key = keysym_of(key_code);
  send(display, key, true);
  send(display, key, false);
  // Modifiers are released in reverse order, so Control and Shift go down in that order and Shift
  // comes up first.
  for (auto modifier = held.rbegin(); modifier != held.rend(); ++modifier) {
    send(display, *modifier, false);
  }
  // Xlib buffers the requests; without the flush they could wait there unsent.
  XFlush(display);
}

}  // namespace velmor::testing
