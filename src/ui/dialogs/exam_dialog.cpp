/*
 * Leads an exam from counting candidates through setup, questions and grading to the summary.
 * Access to the shared state is taken in short scopes between the dialogs, and what the questions
 * need is copied out. Once start_exam_pass has returned a pass, finish must be called for it on
 * each path out, including an exception. The main window is refreshed after the pass is finished,
 * before the result is shown.
 */
#include "ui/dialogs/exam_dialog.hpp"

#include "app/study/card_audio.hpp"
#include "app/study/exams.hpp"
#include "texts/report_texts.hpp"
#include "texts/time_format.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/dialogs/exam_grade_dialog.hpp"
#include "ui/dialogs/exam_question_dialog.hpp"
#include "ui/dialogs/exam_setup_dialog.hpp"
#include "ui/dialogs/exam_summary_dialog.hpp"
#include "ui/model/exam_dialog_rules.hpp"
#include "ui/toolkit/message_boxes.hpp"
#include "ui/toolkit/wx_text.hpp"
#include "ui/window/main_window_refresh.hpp"

namespace velmor {
namespace {

constexpr std::string_view kNoCardsReviewed = "No Cards Reviewed";

// The caption is translated here, but the message must arrive ready to show, as it may be an error
// text.
void show_box(wxWindow* frame, Language language, std::string_view caption,
              std::string_view message, long style) {
  show_message_box(frame, language, tr(language, caption), message, wxOK | style);
}

// Takes read access itself, so callers let go of their own state access before calling it.
void refresh(const HandlerContext& context, const SharedAppState& shared) {
  const auto state = shared->read();
  refresh_main_window(context.window, *state);
}

// What the questions need of the state, read once the exam has started.
struct ExamContext {
  Language language = Language::English;
  Path deck_path;
  Path review_db_path;
  ReviewAudioPolicy audio_policy = ReviewAudioPolicy::Off;
};

std::vector<ExamAnswer> ask_questions(wxWindow* frame, const ExamContext& exam,
                                      const StartedExam& started) {
  std::vector<ExamAnswer> answers;
  const std::uint64_t count = started.questions.size();
  for (std::uint64_t i = 0; i < count; ++i) {
    const ExamQuestion& question = started.questions[i];
    const std::optional<CardAudioFile> audio =
        find_card_audio_file(exam.deck_path, question.datum_key, CardAudioSide::Prompt);
    // Numbers shown to the user start at 1: with three questions, i = 0 is shown as 1 of 3.
    ExamQuestionOutcome outcome = run_exam_question_dialog(frame, exam.language, question, i + 1,
                                                           count, exam.audio_policy, audio);
    // The answer is kept before the outcome is tested, so one that comes with a stopping outcome
    // still counts. Stopping at the second question without an answer returns just the first.
    if (outcome.answer) {
      answers.push_back(std::move(*outcome.answer));
    }
    if (outcome.kind != ExamQuestionOutcome::Kind::Submitted) {
      break;
    }
  }
  return answers;
}

std::vector<ExamAnswer> grade(wxWindow* frame, Language language, const ExamSetup& setup,
                              std::vector<ExamAnswer> answers) {
  // Exact setups pass the inexact-review dialog as the callback, others the grading dialog. The
  // answers are moved in, and the graded list comes back as a new value.
  if (setup.exact) {
    return grade_exam_answers_exactly(std::move(answers), [&](const ExamAnswer& answer) {
      return run_exam_inexact_review_dialog(frame, language, answer);
    });
  }
  return grade_exam_answers_manually(std::move(answers), [&](const ExamAnswer& answer) {
    return run_exam_grade_dialog(frame, language, answer);
  });
}

// The clock after grading, so that the exam's time includes the grading; the start when the
// clock cannot be read.
std::int64_t finish_time(const StartedExam& started) {
  // Started at 1000 with the clock now at 1600, the exam spans 600 seconds; with an unreadable
  // clock it spans 0.
  const auto now = now_unix_time();
  return now ? now->secs : started.started_at;
}

ExamTotals finish(const SharedAppState& shared, const StartedExam& started,
                  const std::vector<ExamAnswer>& answers, std::int64_t finished_at) {
  const auto state = shared->write();
  return finish_exam_pass(*state, started, answers, finished_at);
}

}  // namespace

void run_exam(const HandlerContext& context, const SharedAppState& shared) {
  wxWindow* const frame = context.window.window.get();
  Language language = Language::English;
  std::expected<std::uint64_t, std::string> candidates;
  {
    // The block ends the state access before any box or dialog opens, since a modal loop can stay
    // open for long and other code needs the state meanwhile.
    const auto state = shared->read();
    language = state->language;
    candidates = count_exam_candidates(*state);
  }
  if (!candidates) {
    show_box(frame, language, "Could not record review", candidates.error(), wxICON_ERROR);
    refresh(context, shared);
    return;
  }
  if (*candidates == 0) {
    refresh(context, shared);
    show_box(frame, language, kNoCardsReviewed,
             tr(language, "No cards are available to start a pass."), wxICON_INFORMATION);
    return;
  }
  // No pass exists yet, so Cancel can return without finishing or refreshing anything.
  const std::optional<ExamSetup> setup = run_exam_setup_dialog(frame, language, *candidates);
  if (!setup) {
    return;
  }
  {
    // Playback stops before the first question. Read access to the state is enough, because the
    // audio part has its own write access.
    const auto state = shared->read();
    const auto audio = state->audio.write();
    stop_audio_playback(audio->playing);
  }
  std::optional<StartedExam> started;
  ExamContext exam;
  {
    // The pass is started and the context copied under one write access, so no other writer can
    // change the deck path or audio policy in between.
    const auto state = shared->write();
    started = start_exam_pass(*state, *setup);
    exam = {state->language, state->deck_path, state->review_db_path,
            state->settings.review_audio_policy};
  }
  if (!started) {
    refresh(context, shared);
    return;
  }

  // Filled only when asking and grading have both returned. If either throws, the list is still
  // empty and the pass is finished without answers.
  std::vector<ExamAnswer> graded;
  try {
    graded = grade(frame, language, *setup, ask_questions(frame, exam, *started));
  } catch (...) {
    // The exam's pass never outlives the flow, whatever ends it.
    finish(shared, *started, graded, finish_time(*started));
    refresh(context, shared);
    throw;
  }
  // Read once and used for both the stored pass and the summary dialog, so the two agree on the
  // end time.
  const std::int64_t finished_at = finish_time(*started);
  const ExamTotals totals = finish(shared, *started, graded, finished_at);
  refresh(context, shared);

  // Decided by the totals rather than by the size of the graded list.
  if (totals.submitted_answers == 0) {
    show_box(frame, language, kNoCardsReviewed,
             tr(language, "No cards were reviewed in this pass."), wxICON_INFORMATION);
  } else {
    const std::string summary =
        exam_summary_text(language, exam_summary_from_totals(language, totals));
    run_exam_summary_dialog(frame, language, summary, exam.deck_path, exam.review_db_path,
                            started->started_at, finished_at);
  }
  context.window.text_cycle_summary.with([](wxTextCtrl& field) { field.SetFocus(); });
}

}  // namespace velmor
