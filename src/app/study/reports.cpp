/*
 * Turns a finished pass or a prepared dashboard into a text file. Review and exam reports take one
 * path: the text is rendered, a free name is looked up for the finish time, and the file is
 * written at once. A dashboard report is split in two: the text and path are fixed in a request
 * first, and a later call writes that request. No state is kept between calls; names are kept
 * apart by probing the file system. Each write ends in a text for the user, on success and on
 * failure alike.
 */
#include "app/study/reports.hpp"

#include <cstddef>

#include "app/files/file_ops.hpp"
#include "platform/file_system.hpp"
#include "platform/text.hpp"
#include "texts/learning_dashboard_text.hpp"
#include "texts/message_builders.hpp"
#include "texts/report_texts.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

// Bounds the search for a free name, so that it ends after a finite number of probes.
constexpr int kLastCollisionNumber = 10000;
constexpr std::string_view kReportsFolder = "reports";
// The printable characters that Windows refuses in file names. With both slashes among them, a
// deck's stem cannot add folder levels to the report path.
constexpr std::string_view kForbiddenInNames = "\"*/:<>?\\|";

using SavedMessage = std::string (*)(Language, std::string_view);
using FailedMessage = std::string (*)(Language, std::string_view, std::string_view);
using PassReportText = std::string (*)(Language, std::string_view, std::string_view,
                                       std::string_view, std::string_view, std::string_view);

// What differs between a review and an exam report, held as data so that save_pass_report needs no
// branch on the kind. The dashboard has no entry: its text builder takes one time instead of a
// start and a finish.
struct PassReportKind {
  ReportKind kind;
  PassReportText text;
  SavedMessage saved;
  FailedMessage failed;
};

constexpr PassReportKind kReviewReport = {ReportKind::Review, review_report_text,
                                          msg_review_report_saved, msg_review_report_save_failed};
constexpr PassReportKind kExamReport = {ReportKind::Exam, exam_report_text, msg_exam_report_saved,
                                        msg_exam_report_save_failed};

// Puts the name together from deck, kind and minute: for the deck "latin.txt", an exam finished on
// 2031-04-05 at 17:09 UTC gives "latin-exam-2031-04-05-17-09.txt". The file system is probed here,
// so the name is known to be free only as of this call.
Path report_path(const Path& deck, ReportKind kind, std::int64_t named_at) {
  return unique_report_path(resolve_beside_executable(Path(kReportsFolder)),
                            report_file_base_name(deck) + std::string(report_file_suffix(kind)),
                            report_file_stamp(named_at));
}

// A failed write is not passed on as an error value: it is worded into the returned text, so a
// caller that must act on failure cannot tell it from success by type.
std::string write_report(const Path& path, std::string_view text, Language language,
                         SavedMessage saved, FailedMessage failed) {
  const std::string shown = path_display_text(path);
  auto written = write_file_atomically(path, text);
  if (!written)
    return failed(language, shown, written.error().text);
  return saved(language, shown);
}

std::string save_pass_report(const PassReportKind& kind, std::string_view summary,
                             std::int64_t started_at, std::int64_t finished_at, const Path& deck,
                             const Path& review_database, Language language) {
  const std::string text =
      kind.text(language, report_display_path(deck), report_display_path(review_database),
                format_unix_datetime(started_at), format_unix_datetime(finished_at), summary);
  // The finish time shown in the text also stamps the name, so the two agree. The name is looked
  // up last, right before the write, to keep the time between probe and write short.
  return write_report(report_path(deck, kind.kind, finished_at), text, language, kind.saved,
                      kind.failed);
}

// The C0 range, DEL and the C1 range. sanitize_file_name passes only bytes below 0x80 and
// recognises C1 itself, since in UTF-8 those characters take two bytes.
bool is_control_character(char32_t code_point) {
  return code_point <= 31 || (code_point >= 127 && code_point <= 159);
}

}  // namespace

std::string_view report_file_suffix(ReportKind kind) {
  switch (kind) {
    case ReportKind::Review:
      return "";
    case ReportKind::Exam:
      return "-exam";
    case ReportKind::LearningDashboard:
      return "-learning-dashboard";
  }
  // Reached only by a value outside the enumerators, which is then named like a review report.
  return "";
}

std::string report_file_base_name(const Path& deck) {
  const std::optional<std::string> stem = path_file_stem(deck);
  // Invalid UTF-8 is turned away before sanitizing, which reads C2 and the byte after it as one
  // character.
  if (!stem || !is_valid_utf8(*stem))
    return "deck";
  std::string base = sanitize_file_name(trim_white_space(*stem));
  return base.empty() ? std::string("deck") : base;
}

// Works on bytes, yet keeps other multi-byte characters whole: their bytes are all 0x80 or above
// and so match nothing in the ASCII set. The result is never longer than the input, which makes
// the reserve sufficient.
std::string sanitize_file_name(std::string_view text) {
  std::string safe;
  safe.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    // U+0080 to U+009F are the two bytes C2 80 to C2 9F.
    const bool c1_control = byte == 0xC2 && at + 1 < text.size() &&
                            static_cast<unsigned char>(text[at + 1]) <= 0x9F &&
                            static_cast<unsigned char>(text[at + 1]) >= 0x80;
    if (c1_control) {
      safe += '_';
      // Skips the second byte of the pair; copied on its own it would leave invalid UTF-8 behind
      // the "_".
      ++at;
    } else if ((byte < 0x80 && is_control_character(byte)) ||
               kForbiddenInNames.find(text[at]) != std::string_view::npos) {
      safe += '_';
    } else {
      safe += text[at];
    }
  }
  return safe;
}

std::string report_file_stamp(std::int64_t unix_seconds) {
  // "YYYY-MM-DD hh:mm:ss UTC" cut down to the minute, with "-" between every field.
  const std::string datetime = format_unix_datetime(unix_seconds);
  // The offsets count from the blank, so the width of the year does not matter. In "2031-04-05
  // 17:09:00 UTC" the blank is at 10, the hour starts at 11 and the minute at 14, past the colon.
  const std::size_t blank = datetime.find(' ');
  return datetime.substr(0, blank) + "-" + datetime.substr(blank + 1, 2) + "-" +
         datetime.substr(blank + 4, 2);
}

// Creates nothing, so until the file is written a second call with the same arguments finds the
// same name. As stamps stop at the minute, two saves of one deck and kind within a minute are the
// plain case of a collision.
Path unique_report_path(const Path& folder, std::string_view base_with_suffix,
                        std::string_view stamp) {
  const std::string stem = std::string(base_with_suffix) + "-" + std::string(stamp);
  const Path first = join_path(folder, stem + ".txt");
  if (!platform::file_information_readable(first))
    return first;
  // Starts at 2 because the name without a number counts as the first.
  for (int i = 2; i < kLastCollisionNumber; ++i) {
    const Path candidate = join_path(folder, stem + "-" + std::to_string(i) + ".txt");
    if (!platform::file_information_readable(candidate))
      return candidate;
  }
  return join_path(folder, stem + "-" + std::to_string(kLastCollisionNumber) + ".txt");
}

std::string report_display_path(const Path& path) {
  const Path canonical = platform::canonical_or_unchanged(path);
  if (path_is_absolute(canonical))
    return path_display_text(canonical);
  // Still relative means that canonicalizing did not settle the path. It is then joined to the
  // working directory, or shown as given when that cannot be read either.
  const auto working = platform::current_directory();
  return path_display_text(working ? join_path(*working, path) : path);
}

std::string save_review_report(std::string_view summary, std::int64_t started_at,
                               std::int64_t finished_at, const Path& deck,
                               const Path& review_database, Language language) {
  return save_pass_report(kReviewReport, summary, started_at, finished_at, deck, review_database,
                          language);
}

std::string save_exam_report(std::string_view summary, std::int64_t started_at,
                             std::int64_t finished_at, const Path& deck,
                             const Path& review_database, Language language) {
  return save_pass_report(kExamReport, summary, started_at, finished_at, deck, review_database,
                          language);
}

// Writes nothing. The generation time goes into both the text and the name, and neither changes
// however late the request is written.
ReportSaveRequest prepare_learning_dashboard_report(Language language, const Path& deck,
                                                    const Path& review_database,
                                                    std::string_view dashboard,
                                                    std::int64_t generated_at) {
  std::string text = dashboard_report_text(language, report_display_path(deck),
                                           report_display_path(review_database),
                                           format_unix_datetime(generated_at), dashboard);
  return {report_path(deck, ReportKind::LearningDashboard, generated_at), std::move(text),
          language};
}

// Uses the stored path without looking for a free name again, so a retry after a failure aims at
// the same file with the same text.
std::string write_dashboard_report(const ReportSaveRequest& request) {
  return write_report(request.path, request.text, request.language, msg_dashboard_report_saved,
                      msg_dashboard_report_save_failed);
}

}  // namespace velmor
