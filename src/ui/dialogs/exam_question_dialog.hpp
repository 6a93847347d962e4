// The exam question dialog: one prompt and the typed answer.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <memory>
#include <optional>
#include "app/files/settings.hpp"
#include "app/study/card_audio.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/model/exam_dialog_rules.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

struct ExamQuestionDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_question_root;
  WindowHandle<wxStaticText> label_exam_question_status;
  WindowHandle<wxStaticText> label_exam_prompt_heading;
  WindowHandle<wxTextCtrl> text_exam_prompt;
  WindowHandle<wxButton> button_exam_question_audio;
  WindowHandle<wxTextCtrl> text_exam_answer;
  WindowHandle<wxButton> button_exam_end;
  WindowHandle<wxButton> button_exam_submit;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
ExamQuestionDialog load_exam_question_dialog(wxWindow* parent, bool owned);

// Asks one question; the audio of its prompt is offered when a file exists and the policy is
// not off, and never outlives the dialog.
ExamQuestionOutcome run_exam_question_dialog(wxWindow* parent, Language language,
                                             const ExamQuestion& question,
                                             std::uint64_t question_number,
                                             std::uint64_t question_count,
                                             ReviewAudioPolicy audio_policy,
                                             const std::optional<CardAudioFile>& audio_file);

// The question dialog's audio: its own playback slot and the prompt's file, with the status
// label that reports a file that cannot be played.
struct ExamAudio {
  std::shared_ptr<PlaybackSlot> playing;
  CardAudioFile file;
  WindowHandle<wxStaticText> status;
  Language language = Language::English;
};

// Play/Stop: stops the file while it still plays, else plays it.
void toggle_exam_audio(const ExamAudio& audio);

}  // namespace velmor
