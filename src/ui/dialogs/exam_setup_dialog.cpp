/*
 * Asks for the size of an exam, as a number of questions or a percentage, and whether answers must
 * be exact. The dialog is filled in and wired once, then shown in a loop: Start and Enter merely
 * close it, and the value is parsed afterwards. A rejected value puts the reason in the status
 * label and shows the same window again, so the user's entries are kept. Leaving the loop by any
 * other result returns no setup.
 */
#include "ui/dialogs/exam_setup_dialog.hpp"

#include "texts/message_builders.hpp"
#include "ui/dialogs/dialog_support.hpp"
#include "ui/model/exam_dialog_rules.hpp"
#include "ui/toolkit/handler_chain.hpp"
#include "ui/toolkit/text_fit.hpp"
#include "ui/toolkit/wx_text.hpp"

namespace velmor {

// The finder fills the record in one pass, and the runner uses every handle without checking it,
// which relies on a missing object being fatal here.
ExamSetupDialog load_exam_setup_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamSetupDialog>(
      "dialog_exam_setup", parent, owned, [](ExamSetupDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_setup_root, "panel_exam_setup_root");
        find(r.label_exam_setup_status, "label_exam_setup_status");
        find(r.label_exam_size_mode, "label_exam_size_mode");
        find(r.choice_exam_size_mode, "choice_exam_size_mode");
        find(r.label_exam_size_value, "label_exam_size_value");
        find(r.text_exam_size_value, "text_exam_size_value");
        find(r.checkbox_exam_exact, "checkbox_exam_exact");
        find(r.button_exam_setup_cancel, "button_exam_setup_cancel");
        find(r.button_exam_setup_start, "button_exam_setup_start");
      });
}

}  // namespace velmor

namespace velmor {

std::optional<ExamSetup> run_exam_setup_dialog(wxWindow* parent, Language language,
                                               std::uint64_t active_cards) {
  ExamSetupDialog dialog = load_exam_setup_dialog(parent, true);
  wxDialog& window = *dialog.dialog.get();
  const int start_id = dialog.button_exam_setup_start.get()->GetId();
  window.SetTitle(to_wx(tr(language, "Start Exam")));
  set_label_text(dialog.label_exam_setup_status, msg_exam_setup_prompt(language, active_cards));
  set_label_text(dialog.label_exam_size_mode, tr(language, "Exam size"));
  set_label_text(dialog.label_exam_size_value, tr(language, "Value"));
  dialog.checkbox_exam_exact.get()->SetLabel(to_wx(tr(language, "Exact")));
  set_button_label(dialog.button_exam_setup_cancel, tr(language, "Cancel"));
  set_button_label(dialog.button_exam_setup_start, tr(language, "Start Exam"));
  wxChoice& mode = *dialog.choice_exam_size_mode.get();
  // The order of these entries matters: the loop below reads index 1 as the percentage and
  // anything else as a number of questions. Inserting an entry before the second one means
  // changing that test too.
  mode.Clear();
  mode.Append(to_wx(tr(language, "Number of questions")));
  mode.Append(to_wx(tr(language, "Percentage of active cards")));
  mode.SetSelection(0);
  wxTextCtrl& value = *dialog.text_exam_size_value.get();
  // The starting number fits the first mode, which is preselected. SetSelection sends no choice
  // event, so the handler that clears the field does not run for it.
  value.ChangeValue(to_wx(std::to_string(initial_exam_size_value(active_cards))));

  // A number typed for one mode means something else in the other, such as 20 questions against 20
  // percent, so changing the mode empties the field instead of reinterpreting it.
  bind_handler(mode, wxEVT_CHOICE, [field = dialog.text_exam_size_value](wxCommandEvent&) {
    field.with([](wxTextCtrl& control) { control.Clear(); });
  });
  end_modal_on_click(dialog.button_exam_setup_cancel, dialog.dialog.handle(), wxID_CANCEL);
  end_modal_on_click(dialog.button_exam_setup_start, dialog.dialog.handle(), wxID_OK);
  // Enter in the value field takes the same route as Start, so its text is checked by the same
  // loop.
  end_modal_on_enter(dialog.text_exam_size_value, dialog.dialog.handle(), wxID_OK);
  window.SetAffirmativeId(start_id);
  window.SetEscapeId(dialog.button_exam_setup_cancel.get()->GetId());
  dialog.button_exam_setup_start.get()->SetDefault();
  enlarge_label_font(*dialog.label_exam_setup_status.get());
  enlarge_window_font(value, 11);
  enlarge_label_font(mode);
  enlarge_label_font(*dialog.checkbox_exam_exact.get());
  style_dialog_button(*dialog.button_exam_setup_cancel.get(), 140, 40);
  style_dialog_button(*dialog.button_exam_setup_start.get(), 140, 40);
  fit_dialog_to_texts(window, *dialog.panel_exam_setup_root.get(),
                      *dialog.label_exam_setup_status.get());
  value.SetFocus();

  // Each pass runs the modal loop again on the same window. Entering an unusable value leaves
  // parsed without a result, so the reason is shown, the focus returns to the field and the dialog
  // reopens; a usable value returns at once.
  while (is_affirmative_result(window.ShowModal(), start_id)) {
    const bool is_percentage = mode.GetSelection() == 1;
    // The parser is given the text and the mode but not active_cards, so the size is not compared
    // with the number of cards at this point.
    const auto parsed = parse_exam_size_value(from_wx(value.GetValue()), is_percentage);
    if (parsed) {
      return ExamSetup{.value = *parsed,
                       .is_percentage = is_percentage,
                       .exact = dialog.checkbox_exam_exact.get()->GetValue()};
    }
    set_label_text(dialog.label_exam_setup_status,
                   tr(language, exam_size_problem_text(parsed.error())));
    value.SetFocus();
  }
  return std::nullopt;
}

}  // namespace velmor
