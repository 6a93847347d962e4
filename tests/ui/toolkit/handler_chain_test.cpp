// The handler chain on real windows: order of binding, id before any id, the passed-on mark,
// the first taker ending the chain, what reaches the toolkit, and failure isolation.
#include "ui/toolkit/handler_chain.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include "support/ui_harness.hpp"

namespace velmor {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Builds a frame, a panel and a button, so a button event that is passed on has to climb two
// levels before the frame counts it. The handlers under test write to log_, which shows who ran,
// in what order and with which mark.
class HandlerChainTest : public ::testing::Test {
 protected:
  HandlerChainTest() : frame_(new wxFrame(nullptr, wxID_ANY, "chain")) {
    auto* const panel = new wxPanel(frame_);
    button_ = new wxButton(panel, wxID_ANY, "button");
    // What the toolkit does with a button event nobody took: it travels up to the frame.
    frame_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ++reached_frame_; });
  }
  ~HandlerChainTest() override {
    // The reference is null when a test has closed the frame and let the toolkit delete it.
    if (frame_ != nullptr) {
      frame_->Destroy();
    }
    testing::process_pending_events();
  }

  // A handler that logs its name and whether it got the event marked passed on.
  template <typename Event>
  EventHandler<Event> logging(std::string name, bool takes = false) {
    return [this, name, takes](Event& event) {
      // A bare name means the event arrived marked as passed on; "a!" would mean it arrived as
      // taken. The expected lists hold only bare names, so they check the mark along with the
      // order.
      log_.push_back(name + (event.GetSkipped() ? "" : "!"));
      if (takes) {
        take_event(event);
      }
    };
  }

  // Sends the event straight to the frame, so no menu is needed. The result tells whether a
  // handler took it.
  bool send_menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame_);
    return frame_->HandleWindowEvent(event);
  }

  // Becomes null by itself when the frame is deleted.
  wxWeakRef<wxFrame> frame_;
  // Owned by the panel; it must not be used once the button has been destroyed.
  wxButton* button_;
  int reached_frame_ = 0;
  std::vector<std::string> log_;
};

// Handlers bound directly with the toolkit run last bound first. The chain turns that round, and
// sets the mark anew before each handler, or "b" and "c" could be logged with "!".
TEST_F(HandlerChainTest, RunsHandlersFirstBoundFirstAndPassesAnUntakenEventOn) {
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("a"));
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("b"));
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("c"));

  testing::click(*button_);

  // Each handler saw the event marked passed on, even after another handler ran.
  EXPECT_THAT(log_, ElementsAre("a", "b", "c"));
  EXPECT_EQ(reached_frame_, 1);
}

TEST_F(HandlerChainTest, TheFirstHandlerThatTakesTheEventEndsTheChain) {
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("a"));
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("b", /*takes=*/true));
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("c"));

  EXPECT_TRUE(testing::click(*button_));
  EXPECT_THAT(log_, ElementsAre("a", "b"));
  EXPECT_EQ(reached_frame_, 0);
}

TEST_F(HandlerChainTest, HandlersForTheEventsIdRunBeforeThoseForAnyId) {
  struct Case {
    int id;
    std::vector<std::string> expected;
  };
  // Bound in mixed order on purpose: "any1" is bound before "100a" but must run after it. Within
  // each group the order of binding still holds. The handler for 200 takes the event, so there the
  // general ones don't run at all.
  bind_handler(*frame_, wxEVT_MENU, logging<wxCommandEvent>("any1"));
  bind_handler(*frame_, wxEVT_MENU, logging<wxCommandEvent>("100a"), 100);
  bind_handler(*frame_, wxEVT_MENU, logging<wxCommandEvent>("any2"));
  bind_handler(*frame_, wxEVT_MENU, logging<wxCommandEvent>("100b"), 100);
  bind_handler(*frame_, wxEVT_MENU, logging<wxCommandEvent>("200", /*takes=*/true), 200);
  const Case cases[] = {
      {100, {"100a", "100b", "any1", "any2"}},
      {200, {"200"}},
      {300, {"any1", "any2"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    send_menu(c.id);
    EXPECT_EQ(log_, c.expected) << "menu id " << c.id;
  }
}

TEST_F(HandlerChainTest, AFailingHandlerEndsOnlyItselfAndReportsOnStandardError) {
  bind_handler(*button_, wxEVT_BUTTON, [this](wxCommandEvent&) {
    log_.push_back("throws");
    throw std::logic_error("non-empty review queue checked before session start");
  });
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("after"));

  // Two rounds show that a handler that failed stays bound and fails again, without harm to the
  // one after it.
  for (int round = 0; round < 2; ++round) {
    ::testing::internal::CaptureStderr();
    testing::click(*button_);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(errors, HasSubstr("non-empty review queue checked before session start"));
  }
  // The chain went on after the failure both times; the event still reached the toolkit.
  EXPECT_THAT(log_, ElementsAre("throws", "after", "throws", "after"));
  EXPECT_EQ(reached_frame_, 2);
}

TEST_F(HandlerChainTest, AHandlerThatTookTheEventBeforeFailingStillEndsTheChain) {
  bind_handler(*button_, wxEVT_BUTTON, [](wxCommandEvent& event) {
    // The event is taken before the throw, and that decision stands: "after" doesn't run and the
    // frame gets nothing. The thrown int carries no message, so the test only asks that something
    // was reported.
    take_event(event);
    throw 42;  // not even a std::exception
  });
  bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("after"));

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(testing::click(*button_));
  EXPECT_THAT(::testing::internal::GetCapturedStderr(), Not(IsEmpty()));
  EXPECT_THAT(log_, IsEmpty());
  EXPECT_EQ(reached_frame_, 0);
}

TEST_F(HandlerChainTest, AVetoedCloseCountsAsTakenAndKeepsTheWindow) {
  bind_handler(*frame_, wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
    log_.push_back("veto");
    // There is no take_event here; the veto alone has to end the chain before "later".
    event.Veto();
  });
  bind_handler(*frame_, wxEVT_CLOSE_WINDOW, logging<wxCloseEvent>("later"));

  EXPECT_FALSE(frame_->Close());
  testing::process_pending_events();
  EXPECT_THAT(log_, ElementsAre("veto"));
  EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(frame_));
}

TEST_F(HandlerChainTest, ACloseThatNoHandlerTookClosesTheWindowAsTheToolkitWould) {
  bind_handler(*frame_, wxEVT_CLOSE_WINDOW, logging<wxCloseEvent>("looks"));
  // The handler only looks, so the toolkit's own close handling runs and destroys the frame. The
  // deletion happens with the pending events, after which the weak reference is null.
  EXPECT_TRUE(frame_->Close());
  EXPECT_THAT(log_, ElementsAre("looks"));
  testing::process_pending_events();
  EXPECT_EQ(frame_.get(), nullptr);
}

TEST_F(HandlerChainTest, HandlersAndWhatTheyCaptureGoWithTheirWindow) {
  auto capture = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = capture;
  // The pointer is moved into the handler, so nothing else keeps the value alive and watch shows
  // exactly how long the handler's capture lives.
  bind_handler(*button_, wxEVT_BUTTON, [capture = std::move(capture)](wxCommandEvent&) {});
  ASSERT_FALSE(watch.expired());

  // A child window is deleted at once, unlike a frame, so no pending events have to run before the
  // check.
  button_->Destroy();
  EXPECT_TRUE(watch.expired());
}

TEST_F(HandlerChainTest, KeyHandlersTakeTheKeysTheyActOnAndPassTheRestOn) {
  bind_handler(*button_, wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
    // Setting bit 0x20 turns 'S' (0x53) into 's' (0x73) and leaves 's' alone, so the shortcut
    // works with and without Shift.
    if (event.ControlDown() && (event.GetUnicodeKey() | 0x20) == 's') {
      log_.push_back("ctrl-s");
      take_event(event);
    }
  });
  bind_handler(*button_, wxEVT_KEY_DOWN, logging<wxKeyEvent>("next"));
  struct Case {
    int key_code;
    wxChar typed;
    int modifiers;
    bool taken;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {'S', 'S', wxMOD_CONTROL | wxMOD_SHIFT, true, {"ctrl-s"}},
      {'S', 's', wxMOD_CONTROL, true, {"ctrl-s"}},
      {'S', 's', wxMOD_NONE, false, {"next"}},
      {WXK_F5, 0, wxMOD_NONE, false, {"next"}},
  };
  for (const Case& c : cases) {
    log_.clear();
    EXPECT_EQ(testing::press_key(*button_, c.key_code, c.typed, c.modifiers), c.taken)
        << c.key_code;
    EXPECT_EQ(log_, c.log) << c.key_code;
  }
}

TEST_F(HandlerChainTest, AHandlerBoundWhileTheEventRunsWaitsForTheNextEvent) {
  bind_handler(*button_, wxEVT_BUTTON, [this](wxCommandEvent&) {
    log_.push_back("binder");
    // The size is 1 only during the first click, so "late" is bound once. The first click logs
    // "binder" alone; the second logs "binder" and then "late". Had the new handler joined the
    // running event, "late" would stand second in the log.
    if (log_.size() == 1) {
      bind_handler(*button_, wxEVT_BUTTON, logging<wxCommandEvent>("late"));
    }
  });
  testing::click(*button_);
  testing::click(*button_);
  EXPECT_THAT(log_, ElementsAre("binder", "binder", "late"));
}

}  // namespace
}  // namespace velmor
