// The card details dialog, also the dialog of every other read-only text report.
// Its record of handles (the dialog, then every named object in document order) and loader.
#pragma once

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include "app/study/reports.hpp"
#include "platform/path_text.hpp"
#include "texts/messages.hpp"
#include "ui/dialogs/dialog_root.hpp"
#include "ui/toolkit/window_handles.hpp"

namespace velmor {

struct CardDetailsDialog {
  DialogRoot dialog;
  WindowHandle<wxPanel> panel_card_details_root;
  WindowHandle<wxStaticText> label_card_details_status;
  WindowHandle<wxTextCtrl> text_card_details;
  WindowHandle<wxButton> button_card_details_save_report;
  WindowHandle<wxButton> button_card_details_close;
};

// Fatal (UiFatalError) when the layout, its root or a named object is missing.
CardDetailsDialog load_card_details_dialog(wxWindow* parent, bool owned);

// A read-only text with a title, a hint and a close button (all given translated), and a Save
// Report button only with a request, which every press writes to the request's one path.
void show_text_report_dialog(wxWindow* parent, std::string_view title, std::string_view hint,
                             std::string_view close_label, std::string_view text,
                             const std::optional<ReportSaveRequest>& save_request);

// The learning dashboard, its report file named when the dialog opens.
void run_learning_dashboard_dialog(wxWindow* parent, Language language,
                                   std::string_view dashboard_text, const Path& deck_path,
                                   const Path& review_db_path, std::int64_t generated_at);

// The fonts and button sizes of the statistics and text report dialogs.
void style_text_report_dialog(wxStaticText& status, wxTextCtrl& text, wxButton& save,
                              wxButton& close);

}  // namespace velmor
