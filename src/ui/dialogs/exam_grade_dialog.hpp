// The exam grade dialog, also the dialog of the inexact-answer review.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/study/exams.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

struct ExamGradeDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_grade_root;
  WindowHandle<wxStaticText> label_exam_grade_status;
  WindowHandle<wxStaticText> label_exam_grade_prompt_heading;
  WindowHandle<wxTextCtrl> text_exam_grade_prompt;
  WindowHandle<wxStaticText> label_exam_grade_answer_heading;
  WindowHandle<wxTextCtrl> text_exam_grade_answer;
  WindowHandle<wxStaticText> label_exam_grade_expected_heading;
  WindowHandle<wxTextCtrl> text_exam_grade_expected;
  WindowHandle<wxButton> button_exam_grade_no;
  WindowHandle<wxButton> button_exam_grade_yes;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
ExamGradeDialog load_exam_grade_dialog(wxWindow* parent, bool owned);

// Whether a non-matching answer counts as correct (Yes, Ctrl+Y); No, Ctrl+N, Escape and the
// close box do not.
bool run_exam_grade_dialog(wxWindow* parent, Language language, const ExamAnswer& answer);

// Shows an answer that was not exact; true (stop) unless the user chose Next.
bool run_exam_inexact_review_dialog(wxWindow* parent, Language language, const ExamAnswer& answer);

// The fonts and button sizes shared by the grade and review dialogs.
void style_exam_grade_dialog(const ExamGradeDialog& dialog);

}  // namespace velmor
