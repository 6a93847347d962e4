#include "ui/toolkit/handler_chain.hpp"

#include <iostream>
#include <map>
#include <memory>
#include <vector>

#include <wx/app.h>

#include "app/state/borrow_cell.hpp"
#include "ui/model/borrow_conflict_model.hpp"
#include "ui/toolkit/message_boxes.hpp"

namespace velmor {
namespace {

struct ChainedHandler {
  int id;  // wxID_ANY for any id
  std::function<void(wxEvent&)> run;
};

class HandlerChain;
using ChainKey = std::pair<const wxEvtHandler*, wxEventType>;

// The chains that exist now. A chain lives as long as the toolkit keeps its dispatcher, that is
// as long as its window, and leaves this table when it goes.
std::map<ChainKey, HandlerChain*>& live_chains() {
  // Never destroyed: windows may still go after static destructors have run.
  static auto* const chains = new std::map<ChainKey, HandlerChain*>;
  return *chains;
}

bool was_taken(const wxEvent& event) {
  if (!event.GetSkipped()) {
    return true;
  }
  const auto* const close = dynamic_cast<const wxCloseEvent*>(&event);
  return close != nullptr && close->GetVeto();
}

// A conflicting borrow is a fault the user must not miss, as nothing on the screen changes: its
// fixed text goes to an error box too, the first time each kind happens in the run.
void show_borrow_conflict(const BorrowConflict& conflict) {
  static BorrowConflictNotices notices;
  const std::optional<BorrowConflictKind> kind = borrow_conflict_kind(conflict.what());
  if (!kind || !notices.first_of_kind(*kind)) {
    return;
  }
  const Language language = interface_language();
  wxWindow* const parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
  show_message_box(parent, language, translate(language_code(language), "Internal error"),
                   conflict.what(), wxOK | wxICON_ERROR);
}

void run_guarded(const ChainedHandler& handler, wxEvent& event) {
  try {
    handler.run(event);
  } catch (const BorrowConflict& conflict) {
    std::cerr << conflict.what() << '\n';
    show_borrow_conflict(conflict);
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
  } catch (...) {
    std::cerr << "event handler failed\n";
  }
}

class HandlerChain {
 public:
  explicit HandlerChain(ChainKey key) : key_(key) { live_chains()[key_] = this; }
  HandlerChain(const HandlerChain&) = delete;
  HandlerChain& operator=(const HandlerChain&) = delete;
  ~HandlerChain() { live_chains().erase(key_); }

  void add(int id, std::function<void(wxEvent&)> run) {
    handlers_.push_back(std::make_shared<const ChainedHandler>(id, std::move(run)));
  }

  void dispatch(wxEvent& event) const {
    // A snapshot, so that handlers bound while the event runs wait for the next event.
    const auto handlers = handlers_;
    const int id = event.GetId();
    for (const bool specific : {true, false}) {
      for (const auto& handler : handlers) {
        const bool matches =
            specific ? handler->id != wxID_ANY && handler->id == id : handler->id == wxID_ANY;
        if (!matches) {
          continue;
        }
        event.Skip(true);
        run_guarded(*handler, event);
        if (was_taken(event)) {
          event.Skip(false);
          return;
        }
      }
    }
    event.Skip(true);
  }

 private:
  ChainKey key_;
  std::vector<std::shared_ptr<const ChainedHandler>> handlers_;
};

// What the toolkit holds: the chain stays alive while any copy of this is bound.
struct ChainDispatcher {
  std::shared_ptr<HandlerChain> chain;
  void operator()(wxEvent& event) const {
    const std::shared_ptr<HandlerChain> keep = chain;  // a handler may destroy the window
    keep->dispatch(event);
  }
};

}  // namespace

void bind_chained(wxEvtHandler& target, wxEventType type, int id,
                  std::function<void(wxEvent&)> handler) {
  const ChainKey key{&target, type};
  auto& chains = live_chains();
  if (const auto found = chains.find(key); found != chains.end()) {
    found->second->add(id, std::move(handler));
    return;
  }
  auto chain = std::make_shared<HandlerChain>(key);
  chain->add(id, std::move(handler));
  target.Bind(wxEventTypeTag<wxEvent>(type), ChainDispatcher{std::move(chain)});
}

}  // namespace velmor
