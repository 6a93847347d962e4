// The exam question's own audio: offered only with a file and a policy that is not off, played
// at once when automatic, toggled by the button and by Ctrl+P (as GTK sends it) on the answer
// field and the other controls, and stopped when the question closes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "support/dialog_driver.hpp"
#include "support/fake_sound_player.hpp"
#include "support/temp_dir.hpp"
#include "support/wav_bytes.hpp"
#include "ui/dialogs/exam_question_dialog.hpp"

namespace velmor {
namespace {

using testing::child;
using ::testing::ElementsAre;
using testing::label_of;

// Runs a single exam question dialog on a bare frame and compares its sound commands with the
// expected ones. The fake player is not handed to the dialog, yet it records each play, stop or
// failure as a line of text. A test queues a script for the dialog, then calls ask(), which
// returns the outcome once the question is closed. Checks inside the script cover the open dialog;
// those after ask() cover what closing it did.
class ExamQuestionAudioTest : public ::testing::Test {
 protected:
  ExamQuestionAudioTest() : frame_(new wxFrame(nullptr, wxID_ANY, "Velmor Review")) {
    testing::write_file(wav_path(), testing::tone_wav(5.0));
    audio_.path = wav_path();
    audio_.card_id = 3;
  }
  ~ExamQuestionAudioTest() override {
    // The frame belongs to wxWidgets and is deleted while events run, so it is destroyed here and
    // not by a smart pointer.
    frame_->Destroy();
    testing::process_pending_events();
  }

  Path wav_path() const { return folder_ / "3.prompt.wav"; }

  ExamQuestionOutcome ask(ReviewAudioPolicy policy, std::optional<CardAudioFile> file) {
    // Modal: the script for the dialog must already be queued on driver_, or nothing would close
    // it.
    return run_exam_question_dialog(frame_, Language::English, question_, 2, 4, policy, file);
  }

  testing::TempDir folder_;
  wxFrame* frame_;
  testing::FakeSoundPlayer player_;
  testing::DialogDriver driver_;
  CardAudioFile audio_;
  const ExamQuestion question_{"card:3", "cat", "gato"};
};

const int kCtrlP = 80;  // GTK: key code and character 80 with Control

TEST_F(ExamQuestionAudioTest, ManualAudioIsToggledFromTheButtonAndEveryControl) {
  driver_.then([&](wxDialog& dialog) {
    EXPECT_EQ(label_of(dialog, "label_exam_prompt_heading"), "Prompt; has audio");
    auto& button = child<wxButton>(dialog, "button_exam_question_audio");
    EXPECT_TRUE(button.IsShown());
    // take_calls() also empties the record, so each check sees just the calls made since the one
    // before. Here it shows that manual audio stays silent on opening.
    EXPECT_TRUE(player_.take_calls().empty());
    testing::click(button);
    EXPECT_THAT(player_.take_calls(), ElementsAre("play 3.prompt.wav"));
    EXPECT_TRUE(testing::press_key(child<wxTextCtrl>(dialog, "text_exam_prompt"), kCtrlP, kCtrlP,
                                   wxMOD_CONTROL));
    EXPECT_THAT(player_.take_calls(), ElementsAre("stop"));
    // The same shortcut in its other form: P is the 16th letter, so Ctrl+P is control character
    // 16, here without a printable character.
    EXPECT_TRUE(
        testing::press_key(child<wxButton>(dialog, "button_exam_end"), 16, 0, wxMOD_CONTROL));
    EXPECT_THAT(player_.take_calls(), ElementsAre("play 3.prompt.wav"));
    testing::click(child<wxButton>(dialog, "button_exam_submit"));
  });
  const ExamQuestionOutcome outcome = ask(ReviewAudioPolicy::Manual, audio_);
  EXPECT_EQ(outcome.kind, ExamQuestionOutcome::Kind::Submitted);
  // The last Ctrl+P had started the sound again, so this stop comes from closing the question.
  EXPECT_THAT(player_.take_calls(), ElementsAre("stop"));  // nothing outlives the question
}

TEST_F(ExamQuestionAudioTest, AutomaticAudioPlaysAtOnceAndAFailureIsShown) {
  // Must be set before ask(), because automatic audio is tried as soon as the dialog opens.
  player_.failing.insert(wav_path().string());
  driver_.then([&](wxDialog& dialog) {
    EXPECT_EQ(label_of(dialog, "label_exam_question_status"),
              "Could not play audio file: " + wav_path().string());
    testing::press_escape(dialog);
  });
  EXPECT_EQ(ask(ReviewAudioPolicy::Automatic, audio_).kind, ExamQuestionOutcome::Kind::Ended);
  // Contains, not ElementsAre, so that further calls such as a stop on closing are accepted.
  EXPECT_THAT(player_.take_calls(), ::testing::Contains("fail 3.prompt.wav"));
}

TEST_F(ExamQuestionAudioTest, WithoutOfferedAudioCtrlPDoesNothingElsewhere) {
  // Each case lacks one of the two conditions: the first has a file but the policy is off, the
  // second is automatic but has no file.
  const std::pair<ReviewAudioPolicy, std::optional<CardAudioFile>> cases[] = {
      {ReviewAudioPolicy::Off, audio_}, {ReviewAudioPolicy::Automatic, std::nullopt}};
  for (const auto& [policy, file] : cases) {
    driver_.then([](wxDialog& dialog) {
      EXPECT_EQ(label_of(dialog, "label_exam_prompt_heading"), "Prompt");
      EXPECT_FALSE(child<wxButton>(dialog, "button_exam_question_audio").IsShown());
      // The answer field takes Ctrl+P and does nothing; the other controls let it pass.
      EXPECT_TRUE(
          testing::press_key(testing::exam_answer_field(dialog), kCtrlP, kCtrlP, wxMOD_CONTROL));
      // press_key tells whether the key was consumed; false means that it was left to normal
      // handling.
      EXPECT_FALSE(testing::press_key(child<wxTextCtrl>(dialog, "text_exam_prompt"), kCtrlP, kCtrlP,
                                      wxMOD_CONTROL));
      testing::click(child<wxButton>(dialog, "button_exam_submit"));
    });
    EXPECT_EQ(ask(policy, file).kind, ExamQuestionOutcome::Kind::Submitted);
    EXPECT_TRUE(player_.take_calls().empty());
  }
}

}  // namespace
}  // namespace velmor
