/*
 * Asks one exam question in a modal dialog and turns the typed text and the way the dialog closed
 * into an outcome. When the prompt's audio is offered, one ExamAudio value is built up front and
 * copied into the handlers; the copies share a single playback slot, so the button, Ctrl+P and the
 * final stop all act on the same playback. Whether that optional value is set decides which
 * handlers are bound and how keys in the answer field are read. Playback is stopped after the
 * modal loop ends, before the outcome is returned.
 */
#include "ui/dialogs/exam_question_dialog.hpp"

#include "texts/message_builders.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// Only resolves handles; texts, visibility and handlers are set by the runner, so the layout's own
// texts are placeholders for the ones assigned there.
ExamQuestionDialog load_exam_question_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamQuestionDialog>(
      "dialog_exam_question", parent, owned,
      [](ExamQuestionDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_question_root, "panel_exam_question_root");
        find(r.label_exam_question_status, "label_exam_question_status");
        find(r.label_exam_prompt_heading, "label_exam_prompt_heading");
        find(r.text_exam_prompt, "text_exam_prompt");
        find(r.button_exam_question_audio, "button_exam_question_audio");
        find(r.text_exam_answer, "text_exam_answer");
        find(r.button_exam_end, "button_exam_end");
        find(r.button_exam_submit, "button_exam_submit");
      });
}

}  // namespace velmor

namespace velmor {
namespace {

// The message replaces the question heading in the status label, which has no separate line for
// errors.
void show_play_failure(const ExamAudio& audio, const AudioPlayFailed& failure) {
  set_label_text(audio.status, audio_play_failed_text(audio.language, failure));
}

// Ctrl+P on the prompt field and the buttons, bound only when the audio is offered.
void bind_audio_key(wxWindow& control, const ExamAudio& audio) {
  // The handler keeps its own copy of the audio record, but the slot inside is a shared pointer,
  // so a toggle from one control can stop what another one started.
  bind_handler(control, wxEVT_KEY_DOWN, [audio](wxKeyEvent& event) {
    if (exam_control_key_action(key_press_of(event)) == ExamKeyAction::ToggleAudio) {
      take_event(event);
      toggle_exam_audio(audio);
    }
  });
}

}  // namespace

// Success leaves the status label as it is; only a failed start or toggle writes to it.
void toggle_exam_audio(const ExamAudio& audio) {
  if (const auto toggled = toggle_audio_file(*audio.playing, audio.file); !toggled) {
    show_play_failure(audio, toggled.error());
  }
}

ExamQuestionOutcome run_exam_question_dialog(wxWindow* parent, Language language,
                                             const ExamQuestion& question,
                                             std::uint64_t question_number,
                                             std::uint64_t question_count,
                                             ReviewAudioPolicy audio_policy,
                                             const std::optional<CardAudioFile>& audio_file) {
  ExamQuestionDialog dialog = load_exam_question_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int submit_id = dialog.button_exam_submit.get()->GetId();
  // Both conditions are needed: a file with the policy Off gives false, and so does the Automatic
  // policy without a file. From here on, offered and audio.has_value() agree, which is what allows
  // audio to be dereferenced under either test.
  const bool offered = audio_file.has_value() && audio_policy != ReviewAudioPolicy::Off;
  std::optional<ExamAudio> audio;
  if (offered) {
    audio = ExamAudio{.playing = std::make_shared<PlaybackSlot>(),
                      .file = *audio_file,
                      .status = dialog.label_exam_question_status,
                      .language = language};
  }

  const std::string heading =
      msg_exam_question_heading(language, question_number, question_count, question.prompt);
  window.SetTitle(to_wx(tr(language, "Exam Mode")));
  set_label_text(dialog.label_exam_question_status, heading);
  // The answer field has no label among the dialog's handles, so the question heading is also set
  // as its window name.
  dialog.text_exam_answer.get()->SetName(to_wx(heading));
  set_label_text(dialog.label_exam_prompt_heading,
                 tr(language, offered ? "Prompt; has audio" : "Prompt"));
  set_button_label(dialog.button_exam_question_audio, tr(language, "Play/Stop Audio (Ctrl+P)"));
  // Without audio the button is both hidden and disabled, and no click handler is bound to it
  // further down.
  dialog.button_exam_question_audio.show(offered);
  dialog.button_exam_question_audio.enable(offered);
  set_button_label(dialog.button_exam_end, tr(language, "End Exam"));
  set_button_label(dialog.button_exam_submit, tr(language, "Submit Answer"));
  set_text_at_start(dialog.text_exam_prompt, question.prompt);
  dialog.text_exam_answer.get()->Clear();
  // Automatic playback starts before the dialog is shown. It has to come after the heading is set,
  // or the heading would overwrite a failure message in the same label.
  if (offered && audio_policy == ReviewAudioPolicy::Automatic) {
    if (const auto played = play_audio_file(*audio->playing, audio->file); !played) {
      show_play_failure(*audio, played.error());
    }
  }

  end_modal_on_click(dialog.button_exam_end, dialog.dialog.handle(), wxID_CANCEL);
  end_modal_on_click(dialog.button_exam_submit, dialog.dialog.handle(), wxID_OK);
  if (audio) {
    bind_handler(*dialog.button_exam_question_audio.get(), wxEVT_BUTTON,
                 [audio = *audio](wxCommandEvent& click) {
                   take_event(click);
                   toggle_exam_audio(audio);
                 });
  }
  // Bound with or without audio, because this field also handles the submit key. The flag tells
  // the key rules whether audio exists, and the dereference under ToggleAudio relies on that
  // action being returned only when the flag is true.
  bind_handler(*dialog.text_exam_answer.get(), wxEVT_KEY_DOWN,
               [audio, handle = dialog.dialog.handle()](wxKeyEvent& event) {
                 switch (exam_answer_key_action(key_press_of(event), audio.has_value())) {
                   case ExamKeyAction::PassOn:
                     return;
                   // The key is taken and nothing else happens, unlike PassOn, which leaves it to
                   // the text field.
                   case ExamKeyAction::Consume:
                     take_event(event);
                     return;
                   case ExamKeyAction::ToggleAudio:
                     take_event(event);
                     toggle_exam_audio(*audio);
                     return;
                   case ExamKeyAction::Submit:
                     take_event(event);
                     // Ends with the same code as a click on Submit, so both routes count as
                     // submitted.
                     handle.with([](wxDialog& d) { d.EndModal(wxID_OK); });
                     return;
                 }
               });
  // These controls handle just the audio key, so without audio they need no key handler at all.
  if (audio) {
    bind_audio_key(*dialog.text_exam_prompt.get(), *audio);
    bind_audio_key(*dialog.button_exam_question_audio.get(), *audio);
    bind_audio_key(*dialog.button_exam_end.get(), *audio);
    bind_audio_key(*dialog.button_exam_submit.get(), *audio);
  }
  window.SetAffirmativeId(submit_id);
  window.SetEscapeId(dialog.button_exam_end.get()->GetId());
  dialog.button_exam_submit.get()->SetDefault();
  enlarge_label_font(*dialog.label_exam_question_status.get());
  enlarge_window_font(*dialog.text_exam_prompt.get(), 12);
  enlarge_window_font(*dialog.text_exam_answer.get(), 12);
  style_dialog_button(*dialog.button_exam_question_audio.get(), 140, 40);
  style_dialog_button(*dialog.button_exam_end.get(), 140, 40);
  style_dialog_button(*dialog.button_exam_submit.get(), 140, 40);
  fit_dialog_to_texts(window, *dialog.panel_exam_question_root.get(),
                      *dialog.label_exam_question_status.get());
  dialog.text_exam_answer.get()->SetFocus();

  // End Exam closes with wxID_CANCEL and so leaves submitted false. The answer text is passed on
  // in either case, and exam_question_outcome decides what it means.
  const bool submitted = is_affirmative_result(window.ShowModal(), submit_id);
  ExamQuestionOutcome outcome =
      exam_question_outcome(question, submitted, text_of(dialog.text_exam_answer));
  // Reached after Submit and End Exam alike, so a long recording does not run on into the next
  // question.
  if (audio) {
    stop_audio_playback(*audio->playing);
  }
  return outcome;
}

}  // namespace velmor
