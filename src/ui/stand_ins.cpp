// Operations the main window already calls whose own code is not written yet: each says so on
// standard error and does nothing else.

#include <iostream>
#include <string_view>

#include "ui/card_batch_dialog.hpp"
#include "ui/card_details_dialog.hpp"
#include "ui/card_editor_dialog.hpp"
#include "ui/deck_properties_dialog.hpp"
#include "ui/exam_flow.hpp"
#include "ui/main_window_close.hpp"
#include "ui/options_dialog.hpp"
#include "ui/resident_tray.hpp"
#include "ui/stats_dialog.hpp"

namespace velmor {
namespace {

void not_built_yet(std::string_view name) {
  std::cerr << "not built yet: " << name << '\n';
}

}  // namespace

// The dialog runners: each answers as its dialog's Cancel (or, for the statistics, its close
// box) would.
std::optional<DeckCard> run_card_editor_dialog(wxWindow*, Language,
                                               const std::optional<DeckCard>&) {
  not_built_yet("run_card_editor_dialog");
  return std::nullopt;
}
std::optional<EffectiveSettings> run_options_dialog(wxWindow*, Language, const EffectiveSettings&) {
  not_built_yet("run_options_dialog");
  return std::nullopt;
}
std::optional<EditedDeckHeader> run_deck_properties_dialog(wxWindow*, Language,
                                                           const EditedDeckHeader&) {
  not_built_yet("run_deck_properties_dialog");
  return std::nullopt;
}
bool run_card_batch_dialog(wxWindow*, Language, const SharedAppState&) {
  not_built_yet("run_card_batch_dialog");
  return false;
}
bool run_review_statistics_dialog(wxWindow*, Language, const ReviewPassSummary&, const Path&,
                                  const Path&) {
  not_built_yet("run_review_statistics_dialog");
  return true;
}
void show_text_report_dialog(wxWindow*, std::string_view, std::string_view, std::string_view,
                             std::string_view, const std::optional<ReportSaveRequest>&) {
  not_built_yet("show_text_report_dialog");
}
void run_learning_dashboard_dialog(wxWindow*, Language, std::string_view, const Path&, const Path&,
                                   std::int64_t) {
  not_built_yet("run_learning_dashboard_dialog");
}

void run_exam(const HandlerContext&, const SharedAppState&) {
  not_built_yet("run_exam");
}
void bind_frame_size_to_tray(const MainWindow&, const SharedAppState&, const TrayCell&) {
  not_built_yet("bind_frame_size_to_tray");
}
void play_due_reminder_sound(bool) {
  not_built_yet("play_due_reminder_sound");
}
void restore_from_resident_tray(const TrayHandlerContext&) {
  not_built_yet("restore_from_resident_tray");
}
void quit_from_resident_tray(const TrayHandlerContext&) {
  not_built_yet("quit_from_resident_tray");
}
void frame_close(const CloseHandlerContext&, wxCloseEvent&) {
  not_built_yet("frame_close");
}

}  // namespace velmor
