/*
 * Turns embedded layout texts into live dialogs with a handle for each control the program works
 * with. Every record loader names its root object and passes a list of member and name pairs to
 * load_dialog, which loads the root through load_dialog_root and then runs the list against it.
 * Loading also enlarges a dialog that is too small for its content. The loaders neither set texts
 * nor bind events nor show the dialog; that is left to the caller, who also decides through owned
 * who destroys the window.
 */
#include "ui/dialog_layouts.hpp"

#include "ui/layout_documents.hpp"

namespace velmor {
namespace {

// Loads the embedded layout of the record's root object, then lets fill find the named objects.
template <typename Record, typename Fill>
Record load_dialog(std::string_view root_name, wxWindow* parent, bool owned, Fill fill) {
  // Record needs a default constructor and a member called dialog that takes a DialogRoot; the
  // other members start unset and get their windows in fill.
  Record record;
  // One name serves two lookups: it selects the embedded layout text and then the root object
  // inside that text, so both must carry the same name.
  record.dialog = load_dialog_root(layout_text(root_name), root_name, parent, owned);
  // The root has to be in place first, since the finder is built on the window it holds. The
  // finder is a temporary that ends with this statement, so fill may use it during the call but
  // must not keep a reference to it.
  fill(record, LayoutChildFinder(*record.dialog.get()));
  return record;
}

// GTK draws choices and spin controls taller than the layouts' sizes allow for; a dialog whose
// content needs more room than its size gives grows to fit, so its buttons stay on screen.
void grow_to_fit_content(wxDialog& dialog) {
  // Without a child there is nothing to measure, and front() on an empty list would be undefined.
  if (dialog.GetChildren().empty()) {
    return;
  }
  // Only the first child is measured, so the layout has to keep its whole content inside that one
  // window, as a root panel does; anything placed beside it would not count towards the size.
  const wxSize needed = dialog.GetChildren().front()->GetBestSize();
  wxSize client = dialog.GetClientSize();
  // One short dimension is enough to resize, and IncTo raises each dimension separately, so the
  // dialog never shrinks. With a client area of 400 by 300 and content needing 380 by 340, the
  // result is 400 by 340. The client size is used rather than the outer size because the title bar
  // and borders take no part in what the content needs.
  if (needed.x > client.x || needed.y > client.y) {
    client.IncTo(needed);
    dialog.SetClientSize(client);
  }
}

}  // namespace

// Unlike the record loaders, this takes the layout text from its caller, so a text that is not
// embedded can be loaded by the same path.
DialogRoot load_dialog_root(std::string_view text, std::string_view root_name, wxWindow* parent,
                            bool owned) {
  // The argument order is reversed here: this function takes the text first, load_layout_text the
  // name first. Both are string views, so a mix-up would compile.
  wxXmlResource& resource = load_layout_text(root_name, text);
  wxDialog* const dialog = load_layout_dialog(resource, parent, root_name);
  // Done before the caller gets the dialog, so the size is measured with the texts of the layout
  // itself; captions the caller sets later, such as longer translations, are not part of it.
  grow_to_fit_content(*dialog);
  // The resource is handed on by address together with the dialog, so it must live on after this
  // function; it is a reference obtained from load_layout_text, not a local object.
  return DialogRoot(dialog, &resource, owned);
}

// The pairs here and in the loaders below are matched by name at run time. A renamed layout object
// needs its string changed too, and a new control needs a member in the record as well as a line
// here.
CardEditorDialog load_card_editor_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardEditorDialog>(
      "dialog_card_editor", parent, owned, [](CardEditorDialog& r, const LayoutChildFinder& find) {
        find(r.panel_card_editor_root, "panel_card_editor_root");
        find(r.label_card_status, "label_card_status");
        find(r.label_card_prompt_heading, "label_card_prompt_heading");
        find(r.text_card_prompt, "text_card_prompt");
        find(r.label_card_response_heading, "label_card_response_heading");
        find(r.text_card_response, "text_card_response");
        find(r.button_card_cancel, "button_card_cancel");
        find(r.button_card_save, "button_card_save");
      });
}

// The names differ from those of the single card editor by the word "batch"; a line copied from
// there without it would ask this dialog for an object of the other one.
CardBatchDialog load_card_batch_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardBatchDialog>(
      "dialog_card_batch", parent, owned, [](CardBatchDialog& r, const LayoutChildFinder& find) {
        find(r.panel_card_batch_root, "panel_card_batch_root");
        find(r.label_card_batch_status, "label_card_batch_status");
        find(r.label_card_batch_prompt_heading, "label_card_batch_prompt_heading");
        find(r.text_card_batch_prompt, "text_card_batch_prompt");
        find(r.label_card_batch_response_heading, "label_card_batch_response_heading");
        find(r.text_card_batch_response, "text_card_batch_response");
        find(r.button_card_batch_close, "button_card_batch_close");
        find(r.button_card_batch_add, "button_card_batch_add");
      });
}

// Other text reports load this same layout, so a name changed here affects them too.
CardDetailsDialog load_card_details_dialog(wxWindow* parent, bool owned) {
  return load_dialog<CardDetailsDialog>(
      "dialog_card_details", parent, owned,
      [](CardDetailsDialog& r, const LayoutChildFinder& find) {
        find(r.panel_card_details_root, "panel_card_details_root");
        find(r.label_card_details_status, "label_card_details_status");
        find(r.text_card_details, "text_card_details");
        find(r.button_card_details_save_report, "button_card_details_save_report");
        find(r.button_card_details_close, "button_card_details_close");
      });
}

// The two button names lack the dialog's own prefix. The finder is built on this dialog, so they
// are looked up here and not across the program.
StatsDialog load_stats_dialog(wxWindow* parent, bool owned) {
  return load_dialog<StatsDialog>("dialog_stats", parent, owned,
                                  [](StatsDialog& r, const LayoutChildFinder& find) {
                                    find(r.panel_stats_root, "panel_stats_root");
                                    find(r.label_stats_status, "label_stats_status");
                                    find(r.text_stats_summary, "text_stats_summary");
                                    find(r.button_save_report, "button_save_report");
                                    find(r.button_continue, "button_continue");
                                  });
}

ExamSummaryDialog load_exam_summary_dialog(wxWindow* parent, bool owned) {
  return load_dialog<ExamSummaryDialog>(
      "dialog_exam_summary", parent, owned,
      [](ExamSummaryDialog& r, const LayoutChildFinder& find) {
        find(r.panel_exam_summary_root, "panel_exam_summary_root");
        find(r.label_exam_summary_status, "label_exam_summary_status");
        find(r.text_exam_summary, "text_exam_summary");
        find(r.button_exam_summary_save_report, "button_exam_summary_save_report");
        find(r.button_exam_summary_ok, "button_exam_summary_ok");
      });
}

// The size value is a text control, not a spin control, so whoever reads it receives typed text
// and has to parse it.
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

// The answer box has no heading of its own, so prompt and answer handles are not symmetrical here.
// The audio button is looked up for every question, whether or not there is something to play.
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

// Three headings and three text boxes share their types, so an exchanged pair, such as answer and
// expected, would still compile and show the texts under the wrong headings.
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

// The string "dialog_deck_properties_editor" has to be kept in full, although the record and this
// function leave out its last word.
DeckPropertiesDialog load_deck_properties_dialog(wxWindow* parent, bool owned) {
  return load_dialog<DeckPropertiesDialog>(
      "dialog_deck_properties_editor", parent, owned,
      [](DeckPropertiesDialog& r, const LayoutChildFinder& find) {
        find(r.panel_deck_properties_editor_root, "panel_deck_properties_editor_root");
        find(r.label_deck_properties_editor_status, "label_deck_properties_editor_status");
        find(r.label_deck_properties_title, "label_deck_properties_title");
        find(r.text_deck_properties_title, "text_deck_properties_title");
        find(r.label_deck_properties_author, "label_deck_properties_author");
        find(r.text_deck_properties_author, "text_deck_properties_author");
        find(r.label_deck_properties_description, "label_deck_properties_description");
        find(r.text_deck_properties_description, "text_deck_properties_description");
        find(r.label_deck_properties_url, "label_deck_properties_url");
        find(r.text_deck_properties_url, "text_deck_properties_url");
        find(r.button_deck_properties_cancel, "button_deck_properties_cancel");
        find(r.button_deck_properties_save, "button_deck_properties_save");
      });
}

// Six of the eight labelled settings are choices, so their handles could be exchanged unnoticed by
// the compiler. The minimum of cards is a spin control and the tray setting a checkbox, which has
// a separate label like the rest.
OptionsDialog load_options_dialog(wxWindow* parent, bool owned) {
  return load_dialog<OptionsDialog>(
      "dialog_options", parent, owned, [](OptionsDialog& r, const LayoutChildFinder& find) {
        find(r.panel_options_root, "panel_options_root");
        find(r.label_options_status, "label_options_status");
        find(r.label_options_language, "label_options_language");
        find(r.choice_options_language, "choice_options_language");
        find(r.label_options_minimum_cards, "label_options_minimum_cards");
        find(r.spin_options_minimum_cards, "spin_options_minimum_cards");
        find(r.label_options_deck_backups, "label_options_deck_backups");
        find(r.choice_options_deck_backups, "choice_options_deck_backups");
        find(r.label_options_review_db_backups, "label_options_review_db_backups");
        find(r.choice_options_review_db_backups, "choice_options_review_db_backups");
        find(r.label_options_sound_notifications, "label_options_sound_notifications");
        find(r.choice_options_sound_notifications, "choice_options_sound_notifications");
        find(r.label_options_review_audio, "label_options_review_audio");
        find(r.choice_options_review_audio, "choice_options_review_audio");
        find(r.label_options_calibration_recall_rule, "label_options_calibration_recall_rule");
        find(r.choice_options_calibration_recall_rule, "choice_options_calibration_recall_rule");
        find(r.label_options_minimize_to_tray, "label_options_minimize_to_tray");
        find(r.checkbox_options_minimize_to_tray, "checkbox_options_minimize_to_tray");
        find(r.button_options_prune_backups, "button_options_prune_backups");
        find(r.button_options_cancel, "button_options_cancel");
        find(r.button_options_ok, "button_options_ok");
      });
}

}  // namespace velmor
