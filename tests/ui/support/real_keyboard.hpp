// Key presses through the X server's test extension, as a keyboard sends them: the focused
// window of the display receives them with everything the window manager and the toolkit do to
// real keys. Faster than the toolkit's simulator, which waits tens of milliseconds after each
// event.
#pragma once

#include <wx/defs.h>

namespace velmor::testing {

// Presses and releases the key with the modifiers held around it (wxMOD_CONTROL, wxMOD_ALT,
// wxMOD_SHIFT). The key is a letter or digit (either case), or WXK_DELETE, WXK_END, WXK_HOME,
// WXK_UP, WXK_DOWN. Returns at once; the key arrives through the display's event queue.
void press_real_key(int key_code, int modifiers = wxMOD_NONE);

}  // namespace velmor::testing
