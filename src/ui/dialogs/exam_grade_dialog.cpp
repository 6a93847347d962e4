/*
 * Loads one dialog layout and runs it modally for two purposes: letting the user judge an answer
 * that did not match, and showing an inexact answer with the choice to go on or stop. Each runner
 * loads an owned dialog, fills in the same three fields, sets its own button texts and result
 * codes, and then finishes the shared button, font and focus setup before ShowModal. The two
 * boolean results point in opposite directions: true from the grading runner means the Yes side
 * was chosen, while true from the review runner means the Next side was not.
 */
#include "ui/dialogs/exam_grade_dialog.hpp"

#include "ui/dialogs/dialog_support.hpp"
#include "ui/model/exam_dialog_rules.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// Each handle is paired with the name of its object in the layout, so a new control needs a struct
// field, a line here and an object of that name in the layout.
ExamGradeDialog load_exam_grade_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamGradeDialog>(
      "dialog_exam_grade", parent, owned, [](ExamGradeDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_grade_root, "panel_exam_grade_root");
        find(r.label_exam_grade_status, "label_exam_grade_status");
        find(r.label_exam_grade_prompt_heading, "label_exam_grade_prompt_heading");
        find(r.text_exam_grade_prompt, "text_exam_grade_prompt");
        find(r.label_exam_grade_answer_heading, "label_exam_grade_answer_heading");
        find(r.text_exam_grade_answer, "text_exam_grade_answer");
        find(r.label_exam_grade_expected_heading, "label_exam_grade_expected_heading");
        find(r.text_exam_grade_expected, "text_exam_grade_expected");
        find(r.button_exam_grade_no, "button_exam_grade_no");
        find(r.button_exam_grade_yes, "button_exam_grade_yes");
      });
}

}  // namespace velmor

namespace velmor {
namespace {

// Title, status and the three fields; both runners show an answer the same way.
void show_answer(const ExamGradeDialog& dialog, Language language, const ExamAnswer& answer,
                 std::string_view title, std::string_view status) {
  // Title and status arrive as English catalogue keys and are translated here, so callers pass
  // them untranslated.
  dialog.dialog.get()->SetTitle(to_wx(tr(language, title)));
  set_label_text(dialog.label_exam_grade_status, tr(language, status));
  set_label_text(dialog.label_exam_grade_prompt_heading, tr(language, "Prompt"));
  set_label_text(dialog.label_exam_grade_answer_heading, tr(language, "Your answer"));
  set_label_text(dialog.label_exam_grade_expected_heading, tr(language, "Expected response"));
  set_text_at_start(dialog.text_exam_grade_prompt, answer.prompt);
  // The prompt and the expected response go in as stored, while the typed answer passes through
  // exam_answer_shown, which also takes the language.
  set_text_at_start(dialog.text_exam_grade_answer, exam_answer_shown(language, answer));
  set_text_at_start(dialog.text_exam_grade_expected, answer.response);
}

// Yes is the affirmative button, No the escape one, in both runners.
int prepare_buttons(const ExamGradeDialog& dialog) {
  // Call this last before ShowModal, once the texts and button labels are set, because the styling
  // step ends by fitting the dialog to its contents. The returned id is the Yes button's own,
  // which the runners accept beside the standard code that their click handler passes to EndModal.
  wxDialog& window = *dialog.dialog.get();
  const int yes_id = dialog.button_exam_grade_yes.get()->GetId();
  window.SetAffirmativeId(yes_id);
  window.SetEscapeId(dialog.button_exam_grade_no.get()->GetId());
  dialog.button_exam_grade_yes.get()->SetDefault();
  style_exam_grade_dialog(dialog);
  dialog.text_exam_grade_prompt.get()->SetFocus();
  return yes_id;
}

}  // namespace

// Enlarges the fonts before the fit at the end, so that the fit works with the final sizes. Both
// buttons get the same size whichever runner labelled them.
void style_exam_grade_dialog(const ExamGradeDialog& dialog) {
  enlarge_label_font(*dialog.label_exam_grade_status.get());
  enlarge_window_font(*dialog.text_exam_grade_prompt.get(), 12);
  enlarge_window_font(*dialog.text_exam_grade_answer.get(), 12);
  enlarge_window_font(*dialog.text_exam_grade_expected.get(), 12);
  style_dialog_button(*dialog.button_exam_grade_no.get(), 120, 40);
  style_dialog_button(*dialog.button_exam_grade_yes.get(), 120, 40);
  fit_dialog_to_texts(*dialog.dialog.get(), *dialog.panel_exam_grade_root.get(),
                      *dialog.label_exam_grade_status.get());
}

// Clicks and shortcuts end the dialog with the same two codes, so the result check does not need
// to know which was used. For example, Ctrl+Y maps to GradeKeyAction::Yes, ends with wxID_YES and
// gives true.
bool run_exam_grade_dialog(wxWindow* parent, Language language, const ExamAnswer& answer) {
  ExamGradeDialog dialog = load_exam_grade_dialog(parent, true);
  show_answer(dialog, language, answer, "Grade Exam Answer", "Count this answer as correct?");
  set_button_label(dialog.button_exam_grade_no, tr(language, "No (Ctrl+N)"));
  set_button_label(dialog.button_exam_grade_yes, tr(language, "Yes (Ctrl+Y)"));
  end_modal_on_click(dialog.button_exam_grade_no, dialog.dialog.handle(), wxID_NO);
  end_modal_on_click(dialog.button_exam_grade_yes, dialog.dialog.handle(), wxID_YES);
  // Key-down events go to the focused control and do not travel up to the dialog, so the shortcuts
  // are bound on each control that can hold the focus. A new focusable control must join this list
  // or Ctrl+Y and Ctrl+N stop working while it has the focus.
  wxWindow* const keyed[] = {dialog.text_exam_grade_prompt.get(),
                             dialog.text_exam_grade_answer.get(),
                             dialog.text_exam_grade_expected.get(),
                             dialog.button_exam_grade_no.get(), dialog.button_exam_grade_yes.get()};
  for (wxWindow* control : keyed) {
    bind_handler(*control, wxEVT_KEY_DOWN, [handle = dialog.dialog.handle()](wxKeyEvent& event) {
      const GradeKeyAction action = grade_key_action(key_press_of(event));
      // Other keys are left alone, so moving and selecting within the text fields still works.
      if (action != GradeKeyAction::PassOn) {
        take_event(event);
        handle.with([action](wxDialog& d) {
          d.EndModal(action == GradeKeyAction::Yes ? wxID_YES : wxID_NO);
        });
      }
    });
  }
  const int yes_id = prepare_buttons(dialog);
  return is_affirmative_result(dialog.dialog.get()->ShowModal(), yes_id);
}

// Reuses the grading layout with the No button as Summary and the Yes button as Next. No letter
// shortcuts are bound here; the ampersand in the Next label marks its mnemonic.
bool run_exam_inexact_review_dialog(wxWindow* parent, Language language, const ExamAnswer& answer) {
  ExamGradeDialog dialog = load_exam_grade_dialog(parent, true);
  show_answer(dialog, language, answer, "Review Inexact Answer", "This answer was not exact.");
  set_button_label(dialog.button_exam_grade_no, tr(language, "Summary"));
  set_button_label(dialog.button_exam_grade_yes, tr(language, "&Next"));
  end_modal_on_click(dialog.button_exam_grade_no, dialog.dialog.handle(), wxID_CANCEL);
  end_modal_on_click(dialog.button_exam_grade_yes, dialog.dialog.handle(), wxID_OK);
  const int next_id = prepare_buttons(dialog);
  const int result = dialog.dialog.get()->ShowModal();
  // Next can come back as wxID_OK from the click handler or as the button's own id, and both give
  // false, meaning carry on. Any other result, such as wxID_CANCEL from Summary, gives true, so an
  // unexpected way of closing stops the review.
  return !(result == wxID_OK || result == next_id);
}

}  // namespace velmor
