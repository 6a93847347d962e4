// The card-filter choice: eleven names in kind order, in the language, with counts when given,
// keeping the selected position.
#include "ui/window/ready_filter_choice.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/frame.h>

#include "support/layout_checks.hpp"
#include "support/ui_harness.hpp"

namespace velmor {
namespace {

// Checks fill_ready_filter_choice by filling a real wxChoice through a WindowHandle and reading
// the control back. The fixture gives each test its own frame and an empty, unselected choice.
// Expected texts are built from kReadyCardFilters and localized_filter_name in the same order as
// the counts, so a kind's index is also its row.
class ReadyFilterChoiceTest : public ::testing::Test {
 protected:
  ReadyFilterChoiceTest()
      : frame_(new wxFrame(nullptr, wxID_ANY, "choice")), choice_(new wxChoice(frame_, wxID_ANY)) {}
  ~ReadyFilterChoiceTest() override {
    // Destroying a top-level window is put off until events run, so the queue is pumped here; the
    // frame takes its child choice with it.
    frame_->Destroy();
    testing::process_pending_events();
  }
  // Declaration order matters: choice_ is created inside frame_, and handle_ is made from choice_.
  wxFrame* frame_;
  wxChoice* choice_;
  WindowHandle<wxChoice> handle_{choice_};
};

TEST_F(ReadyFilterChoiceTest, ListsTheElevenKindsWithOrWithoutCounts) {
  // The zero in third place checks that an empty kind still shows "(0)".
  const ReadyFilterCounts counts = {12, 4, 0, 8, 1, 2, 3, 5, 6, 7, 9};
  for (const Language language : {Language::English, Language::Spanish, Language::Galician}) {
    fill_ready_filter_choice(handle_, language, std::nullopt);
    std::vector<std::string> bare;
    std::vector<std::string> counted;
    for (std::size_t kind = 0; kind < kReadyCardFilterCount; ++kind) {
      const std::string name(localized_filter_name(kReadyCardFilters[kind], language));
      bare.push_back(name);
      counted.push_back(name + " (" + std::to_string(counts[kind]) + ")");
    }
    EXPECT_EQ(testing::choice_items(*choice_), bare);
    fill_ready_filter_choice(handle_, language, counts);
    EXPECT_EQ(testing::choice_items(*choice_), counted);
  }
  fill_ready_filter_choice(handle_, Language::English, counts);
  // Row 1 takes counts[1], which is 4; this literal ties the built texts to real wording.
  EXPECT_EQ(testing::choice_items(*choice_)[1], "Due cards (4)");
}

TEST_F(ReadyFilterChoiceTest, KeepsTheSelectedPositionOrTheLackOfOne) {
  fill_ready_filter_choice(handle_, Language::English, std::nullopt);
  // Filling must not select a row by itself.
  EXPECT_EQ(choice_->GetSelection(), wxNOT_FOUND);
  choice_->SetSelection(9);
  fill_ready_filter_choice(handle_, Language::Galician, std::nullopt);
  EXPECT_EQ(choice_->GetSelection(), 9);
  EXPECT_EQ(choice_->GetCount(), kReadyCardFilterCount);
}

TEST_F(ReadyFilterChoiceTest, AChoiceThatIsGoneIsLeftAlone) {
  // A child window is deleted at once, so the handle is already empty when the fill runs.
  choice_->Destroy();
  fill_ready_filter_choice(handle_, Language::English, std::nullopt);
  EXPECT_FALSE(handle_.exists());
}

}  // namespace
}  // namespace velmor
