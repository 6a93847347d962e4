// A handler whose borrow of the shared state conflicts, bound through the real dispatcher: only
// that handler ends, its text reaches standard error and, the first time for each kind in the
// run, an error box; the next event runs and the cell is free.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include "app/state/app_state.hpp"
#include "platform/clock.hpp"
#include "platform/process.hpp"
#include "support/temp_dir.hpp"
#include "support/ui_harness.hpp"
#include "ui/toolkit/handler_chain.hpp"

namespace velmor {
namespace {

class ConflictingHandlerTest : public ::testing::Test {
 protected:
  ConflictingHandlerTest()
      : executable_(dir_.path()), frame_(new wxFrame(nullptr, wxID_ANY, "state")) {
    testing::write_file(dir_ / "deck.velmor-deck", "deck_version=2\n:::\nq\n---\na\n=1=\n");
    auto state = open_deck_at_path(dir_ / "deck.velmor-deck", Language::English, {});
    EXPECT_TRUE(state) << (state ? "" : state.error());
    shared_ = make_shared_app_state(std::move(*state));
    auto* const panel = new wxPanel(frame_);
    conflicting_ = new wxButton(panel, wxID_ANY, "conflicting");
    next_ = new wxButton(panel, wxID_ANY, "next");
    reading_while_written_ = new wxButton(panel, wxID_ANY, "reading");
  }
  ~ConflictingHandlerTest() override {
    frame_->Destroy();
    testing::process_pending_events();
  }

  testing::TempDir dir_;
  platform::ScopedExecutableFolderOverride executable_;
  SharedAppState shared_;
  wxFrame* frame_;
  wxButton* conflicting_ = nullptr;
  wxButton* next_ = nullptr;
  wxButton* reading_while_written_ = nullptr;
};

TEST_F(ConflictingHandlerTest, AConflictEndsOnlyItsHandler) {
  int reached_after_conflict = 0;
  bind_handler(*conflicting_, wxEVT_BUTTON, [this, &reached_after_conflict](wxCommandEvent&) {
    const auto reading = shared_->read();
    // A change while the state is read: the borrow the window must never nest.
    refresh_rows_and_selection(*shared_->write());
    ++reached_after_conflict;
  });
  bind_handler(*next_, wxEVT_BUTTON, [this](wxCommandEvent& event) {
    shared_->write()->status_message = "next event ran";
    take_event(event);
  });

  bind_handler(*reading_while_written_, wxEVT_BUTTON, [this](wxCommandEvent&) {
    const auto writing = shared_->write();
    static_cast<void>(shared_->read());
  });

  testing::DialogRecorder boxes;
  // Provoked on purpose: the lines are checked here, and never reach the harness's own check.
  ::testing::internal::CaptureStderr();
  for (int tick = 0; tick < 3; ++tick) {
    testing::click(*conflicting_);
  }
  testing::click(*reading_while_written_);
  testing::click(*reading_while_written_);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(errors,
            "already borrowed\nalready borrowed\nalready borrowed\nalready mutably borrowed\n"
            "already mutably borrowed\n");
  EXPECT_EQ(reached_after_conflict, 0);
  EXPECT_FALSE(shared_->is_borrowed());
  ASSERT_EQ(boxes.dialogs().size(), 2U);
  for (const auto& [box, text] : {std::pair{boxes.dialogs()[0], "already borrowed"},
                                  std::pair{boxes.dialogs()[1], "already mutably borrowed"}}) {
    EXPECT_EQ(box.caption, "Internal error");
    EXPECT_EQ(box.message, text);
    EXPECT_EQ(box.style, wxOK | wxICON_ERROR);
  }

  EXPECT_TRUE(testing::click(*next_));
  EXPECT_EQ(shared_->read()->status_message, "next event ran");
  EXPECT_FALSE(shared_->is_borrowed());
}

}  // namespace
}  // namespace velmor
