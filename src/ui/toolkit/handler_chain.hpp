// The program's handler chain over the toolkit's events. For one window and one event type a
// single dispatcher is bound to the toolkit; it runs the handlers bound for the event's id
// first, then those bound for any id, each group first bound first run. Each handler receives
// the event marked passed on (skipped); one that takes it (clears the mark, or vetoes a close)
// ends the chain, and an event that no handler took goes on to the toolkit. A handler that
// throws ends only itself: the text goes to standard error (a borrow conflict's also to an error
// box, once per kind in a run) and the chain goes on from the mark the event had.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

#include <wx/event.h>

namespace velmor {

template <typename Event>
using EventHandler = std::function<void(Event&)>;

// Adds a handler to the chain of (target, type), binding the chain's dispatcher on first use.
void bind_chained(wxEvtHandler& target, wxEventType type, int id,
                  std::function<void(wxEvent&)> handler);

// The event class comes from the type tag, so a plain lambda can be passed.
template <typename Event>
void bind_handler(wxEvtHandler& target, const wxEventTypeTag<Event>& type,
                  std::type_identity_t<EventHandler<Event>> handler, int id = wxID_ANY) {
  bind_chained(target, type, id, [handler = std::move(handler)](wxEvent& event) {
    handler(static_cast<Event&>(event));
  });
}

// Clears the passed-on mark: no later handler sees the event and the toolkit does not go on.
inline void take_event(wxEvent& event) {
  event.Skip(false);
}

}  // namespace velmor
