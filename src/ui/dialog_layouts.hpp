// The ten modal dialogs as laid out by their XRC documents: one record of handles per dialog
// (the dialog, then every named object in document order) and its loader. A loader reads its
// layout again each time it is called; with owned false the runner destroys the dialog after
// its modal loop ends, with owned true the record does when it goes.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/layout_loader.hpp"
#include "ui/window_handles.hpp"

namespace velmor {

using DialogRoot = LayoutRoot<wxDialog>;

struct CardEditorDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_editor_root;
  WindowHandle<wxStaticText> label_card_status;
  WindowHandle<wxStaticText> label_card_prompt_heading;
  WindowHandle<wxTextCtrl> text_card_prompt;
  WindowHandle<wxStaticText> label_card_response_heading;
  WindowHandle<wxTextCtrl> text_card_response;
  WindowHandle<wxButton> button_card_cancel;
  WindowHandle<wxButton> button_card_save;
};

struct CardBatchDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_batch_root;
  WindowHandle<wxStaticText> label_card_batch_status;
  WindowHandle<wxStaticText> label_card_batch_prompt_heading;
  WindowHandle<wxTextCtrl> text_card_batch_prompt;
  WindowHandle<wxStaticText> label_card_batch_response_heading;
  WindowHandle<wxTextCtrl> text_card_batch_response;
  WindowHandle<wxButton> button_card_batch_close;
  WindowHandle<wxButton> button_card_batch_add;
};

// Also the dialog of every other read-only text report.
struct CardDetailsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_details_root;
  WindowHandle<wxStaticText> label_card_details_status;
  WindowHandle<wxTextCtrl> text_card_details;
  WindowHandle<wxButton> button_card_details_save_report;
  WindowHandle<wxButton> button_card_details_close;
};

struct StatsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_stats_root;
  WindowHandle<wxStaticText> label_stats_status;
  WindowHandle<wxTextCtrl> text_stats_summary;
  WindowHandle<wxButton> button_save_report;
  WindowHandle<wxButton> button_continue;
};

struct ExamSummaryDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_summary_root;
  WindowHandle<wxStaticText> label_exam_summary_status;
  WindowHandle<wxTextCtrl> text_exam_summary;
  WindowHandle<wxButton> button_exam_summary_save_report;
  WindowHandle<wxButton> button_exam_summary_ok;
};

struct ExamSetupDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_exam_setup_root;
  WindowHandle<wxStaticText> label_exam_setup_status;
  WindowHandle<wxStaticText> label_exam_size_mode;
  WindowHandle<wxChoice> choice_exam_size_mode;
  WindowHandle<wxStaticText> label_exam_size_value;
  WindowHandle<wxTextCtrl> text_exam_size_value;
  WindowHandle<wxCheckBox> checkbox_exam_exact;
  WindowHandle<wxButton> button_exam_setup_cancel;
  WindowHandle<wxButton> button_exam_setup_start;
};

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

// Also the dialog of the inexact-answer review.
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

struct DeckPropertiesDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_deck_properties_editor_root;
  WindowHandle<wxStaticText> label_deck_properties_editor_status;
  WindowHandle<wxStaticText> label_deck_properties_title;
  WindowHandle<wxTextCtrl> text_deck_properties_title;
  WindowHandle<wxStaticText> label_deck_properties_author;
  WindowHandle<wxTextCtrl> text_deck_properties_author;
  WindowHandle<wxStaticText> label_deck_properties_description;
  WindowHandle<wxTextCtrl> text_deck_properties_description;
  WindowHandle<wxStaticText> label_deck_properties_url;
  WindowHandle<wxTextCtrl> text_deck_properties_url;
  WindowHandle<wxButton> button_deck_properties_cancel;
  WindowHandle<wxButton> button_deck_properties_save;
};

struct OptionsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_options_root;
  WindowHandle<wxStaticText> label_options_status;
  WindowHandle<wxStaticText> label_options_language;
  WindowHandle<wxChoice> choice_options_language;
  WindowHandle<wxStaticText> label_options_minimum_cards;
  WindowHandle<wxSpinCtrl> spin_options_minimum_cards;
  WindowHandle<wxStaticText> label_options_deck_backups;
  WindowHandle<wxChoice> choice_options_deck_backups;
  WindowHandle<wxStaticText> label_options_review_db_backups;
  WindowHandle<wxChoice> choice_options_review_db_backups;
  WindowHandle<wxStaticText> label_options_sound_notifications;
  WindowHandle<wxChoice> choice_options_sound_notifications;
  WindowHandle<wxStaticText> label_options_review_audio;
  WindowHandle<wxChoice> choice_options_review_audio;
  WindowHandle<wxStaticText> label_options_calibration_recall_rule;
  WindowHandle<wxChoice> choice_options_calibration_recall_rule;
  WindowHandle<wxStaticText> label_options_minimize_to_tray;
  WindowHandle<wxCheckBox> checkbox_options_minimize_to_tray;
  WindowHandle<wxButton> button_options_prune_backups;
  WindowHandle<wxButton> button_options_cancel;
  WindowHandle<wxButton> button_options_ok;
};

// Each loader: the parent is the window that owns the dialog. Fatal (UiFatalError) when the
// layout, its root or a named object is missing.
CardEditorDialog load_card_editor_dialog(wxWindow* parent, bool owned);
CardBatchDialog load_card_batch_dialog(wxWindow* parent, bool owned);
CardDetailsDialog load_card_details_dialog(wxWindow* parent, bool owned);
StatsDialog load_stats_dialog(wxWindow* parent, bool owned);
ExamSummaryDialog load_exam_summary_dialog(wxWindow* parent, bool owned);
ExamSetupDialog load_exam_setup_dialog(wxWindow* parent, bool owned);
ExamQuestionDialog load_exam_question_dialog(wxWindow* parent, bool owned);
ExamGradeDialog load_exam_grade_dialog(wxWindow* parent, bool owned);
DeckPropertiesDialog load_deck_properties_dialog(wxWindow* parent, bool owned);
OptionsDialog load_options_dialog(wxWindow* parent, bool owned);

// Loads a dialog layout from the given text and its root object, for loaders and for checks
// of broken layouts; the dialog is destroyed with the result when owned.
DialogRoot load_dialog_root(std::string_view text, std::string_view root_name, wxWindow* parent,
                            bool owned);

}  // namespace velmor
