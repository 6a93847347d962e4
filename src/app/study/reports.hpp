// Report files in the folder "reports" beside the executable: names made from the deck, the
// report kind and a minute stamp that never replace an earlier report, and the atomic writes
// whose outcome the report dialogs show in their status line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/path_text.hpp"
#include "texts/messages.hpp"

namespace velmor {

enum class ReportKind : std::uint8_t {
  Review = 0,
  Exam = 1,
  LearningDashboard = 2,
};

// "", "-exam", "-learning-dashboard".
std::string_view report_file_suffix(ReportKind kind);

// A report named and rendered in advance, written when the user asks for it.
struct ReportSaveRequest {
  Path path;
  std::string text;
  Language language = Language::English;
};

// The deck's stem, trimmed and made safe for a file name; "deck" when nothing usable is left.
std::string report_file_base_name(const Path& deck);

// Every control character and each of " * / : < > ? \ | becomes "_".
std::string sanitize_file_name(std::string_view text);

// "2031-04-05-17-09": the UTC year, month, day, hour and minute.
std::string report_file_stamp(std::int64_t unix_seconds);

// The folder joined with base, "-", stamp, ".txt"; on a collision "-2", "-3", ... before ".txt".
Path unique_report_path(const Path& folder, std::string_view base_with_suffix,
                        std::string_view stamp);

// The path as reports show it: canonical when possible, else made absolute.
std::string report_display_path(const Path& path);

// Each saves its report and gives the saved or not-saved message for the dialog's status line.
std::string save_review_report(std::string_view summary, std::int64_t started_at,
                               std::int64_t finished_at, const Path& deck,
                               const Path& review_database, Language language);
std::string save_exam_report(std::string_view summary, std::int64_t started_at,
                             std::int64_t finished_at, const Path& deck,
                             const Path& review_database, Language language);

// The name is chosen here, so that saving twice from one dialog writes the same file.
ReportSaveRequest prepare_learning_dashboard_report(Language language, const Path& deck,
                                                    const Path& review_database,
                                                    std::string_view dashboard,
                                                    std::int64_t generated_at);
std::string write_dashboard_report(const ReportSaveRequest& request);

}  // namespace velmor
