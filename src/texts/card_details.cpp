/*
 * Builds the plain-text details of one card: its texts and key, its state, the last answer, the
 * schedule and the review history. card_details_text passes one DetailsWriter through the write_
 * functions, and each appends its rows, so the order of the calls is the order of the text. Labels
 * and fixed words are held in English and translated as they are written, while prompts, keys and
 * numbers go in as given. All relative times are measured from the same now.
 */
#include "texts/card_details.hpp"
#include "engine/stored_rows.hpp"

#include <array>
#include <charconv>
#include <vector>

#include "texts/builder_support.hpp"
#include "texts/message_values.hpp"
#include "texts/time_format.hpp"

namespace velmor {
namespace {

// Indexed by the numeric value of PromptGuess, so the order matters. The texts are also what is
// handed to the translation, so a reworded label needs its translations to follow.
constexpr std::array<std::string_view, 5> kPromptGuessLabels = {
    "Not answered", "1. Don't know", "2. Probably don't know", "3. Probably know",
    "4. Certainly know"};
constexpr std::array<std::string_view, 4> kRecallFeedbackLabels = {"1. Again", "2. Hard", "3. Good",
                                                                   "4. Easy"};
constexpr std::array<std::string_view, 4> kMemoryStateLabels = {"new", "learning", "review",
                                                                "relearning"};
constexpr templates::PluralTemplate kDayWords{"day", "days"};

std::string two_decimal_text(double value) {
  // 400 characters hold any finite double in this format: the longest has a sign, 309 digits, a
  // point and 2 decimals, 313 in all. to_chars ignores the locale, so 3.14159 gives "3.14" with a
  // point in every language.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::fixed, 2);
  return std::string(buffer.data(), result.ptr);
}

// Writes "label: value\n" rows with translated labels.
class DetailsWriter {
 public:
  explicit DetailsWriter(Language language) : language_(language) {}

  void row(std::string_view label, std::string_view value) {
    text_ += builder::fixed(language_, label);
    text_ += ": ";
    text_ += value;
    text_ += '\n';
  }
  // For values that are fixed English words. Card texts, keys and formatted numbers go through
  // row, which leaves the value untranslated.
  void translated_row(std::string_view label, std::string_view english_value) {
    row(label, builder::fixed(language_, english_value));
  }
  void blank_line() { text_ += '\n'; }
  void line(std::string_view text) {
    text_ += text;
    text_ += '\n';
  }
  std::string_view word(std::string_view english) const {
    return builder::fixed(language_, english);
  }
  Language language() const { return language_; }
  // Moves the text out, so it is called last, once all rows are written.
  std::string take() { return std::move(text_); }

 private:
  Language language_;
  std::string text_;
};

// The item's own id wins. Otherwise the id is taken from the key with a reverse suffix removed, so
// both sides of a card show the same number: "card:12:reverse" becomes "card:12" and gives 12. A
// key that does not parse as a card key gives "Not available".
std::string card_id_text(const DetailsWriter& out, std::string_view datum_key,
                         const StudyItem& item) {
  if (item.card_id)
    return count_text(*item.card_id);
  const auto parent = strip_reverse_suffix(datum_key).value_or(std::string(datum_key));
  if (const auto id = parse_card_key(parent))
    return count_text(*id);
  return std::string(out.word("Not available"));
}

std::string state_words(const DetailsWriter& out, const CardStateFlags& flags) {
  std::vector<std::string_view> words;
  // The two reverse words exclude each other, and a reverse side is named as such even when
  // has_reverse is set too. The other marks add up, as in "has reverse, flagged".
  if (flags.reverse) {
    words.push_back("reverse");
  } else if (flags.has_reverse) {
    words.push_back("has reverse");
  }
  if (flags.suspended)
    words.push_back("suspended");
  if (flags.flagged)
    words.push_back("flagged");
  if (flags.deferred)
    words.push_back("deferred");
  if (flags.non_reversible)
    words.push_back("non-reversible");
  if (words.empty())
    return std::string(out.word("normal"));
  std::string text;
  // Each word is translated by itself and joined afterwards, so no combination needs a translation
  // of its own.
  for (const auto english : words) {
    if (!text.empty())
      text += ", ";
    text += out.word(english);
  }
  return text;
}

void write_last_answer(DetailsWriter& out, std::span<const ReviewEvent> events, std::int64_t now) {
  out.row("Number of reviews", count_text(events.size()));
  if (events.empty()) {
    for (const auto label : {"Last review", "Last confidence rating", "Last recall rating"}) {
      out.translated_row(label, "None");
    }
    return;
  }
  // Takes the final element as the newest, so the events must come in ascending review time, as
  // review_events_for_key returns them. The early return above keeps back() off an empty span.
  const auto& last = events.back();
  out.row("Last review", format_relative_time(out.language(), last.reviewed_at_unix_seconds, now));
  out.translated_row("Last confidence rating", prompt_guess_label(last.prompt_guess));
  out.translated_row("Last recall rating", recall_feedback_label(last.recall_feedback));
}

void write_due(DetailsWriter& out, const std::optional<CardSchedule>& schedule, std::int64_t now) {
  const Language language = out.language();
  // A card without a schedule is due, and so is one whose due time equals now. With now at 1000, a
  // due time of 1000 gives "yes" and 1001 gives "no".
  const bool due = !schedule || schedule->due_at_unix_seconds <= now;
  out.translated_row("Due now", due ? "yes" : "no");
  if (!schedule) {
    out.translated_row("Next scheduled review", "Immediately; new card");
  } else if (schedule->due_at_unix_seconds == now) {
    // A due time of exactly now has no distance to express, so the date and time are written
    // instead of a relative time.
    out.row("Next scheduled review", format_unix_datetime(now));
  } else {
    out.row("Next scheduled review",
            format_relative_time(language, schedule->due_at_unix_seconds, now));
  }
  out.row("Current interval",
          format_relative_duration(language, schedule ? schedule->interval_seconds : 0));
}

void write_schedule(DetailsWriter& out, const std::optional<CardSchedule>& schedule,
                    std::int64_t now) {
  if (!schedule) {
    out.translated_row("Memory state", "new");
    out.translated_row("Stored schedule", "None");
    return;
  }
  const Language language = out.language();
  out.translated_row("Memory state", memory_state_label(schedule->memory_state));
  // The count of 2 merely selects the plural form, which is used for every value: a stability of 1
  // reads "1.00 days".
  out.row("Stability", two_decimal_text(schedule->stability_days) + " " +
                           std::string(builder::counted(language, kDayWords, 2)));
  out.row("Difficulty", two_decimal_text(schedule->difficulty));
  out.row("Elapsed days at last review", count_text(schedule->elapsed_days));
  out.row("Scheduled days", count_text(schedule->scheduled_days));
  out.row("Repetitions", count_text(schedule->repetitions));
  out.row("Lapses", count_text(schedule->lapses));
  // The time and the rating of the last review are tested separately, so a schedule that has just
  // one of them still shows it, with "None" for the other.
  if (schedule->last_reviewed_at_unix_seconds) {
    out.row("Schedule last reviewed",
            format_relative_time(language, *schedule->last_reviewed_at_unix_seconds, now));
  } else {
    out.translated_row("Schedule last reviewed", "None");
  }
  out.translated_row("Schedule last recall rating",
                     schedule->last_recall_feedback
                         ? recall_feedback_label(*schedule->last_recall_feedback)
                         : std::string_view("None"));
}

void write_history(DetailsWriter& out, std::span<const ReviewEvent> events) {
  // Without events neither the blank line nor the heading is written, and the text ends with the
  // schedule.
  if (events.empty())
    return;
  out.blank_line();
  out.line(out.word("Review history"));
  for (const auto& event : events) {
    // The leading number is the event's stored id, not its place in the list, so the numbers of
    // one card may have gaps. The rating labels carry numbers of their own, as in "Confidence: 3.
    // Probably know. Recall: 3. Good."
    std::string line = id_text(event.id);
    line += ". ";
    line += format_unix_datetime(event.reviewed_at_unix_seconds);
    line += ". ";
    line += out.word("Confidence");
    line += ": ";
    line += out.word(prompt_guess_label(event.prompt_guess));
    line += ". ";
    line += out.word("Recall");
    line += ": ";
    line += out.word(recall_feedback_label(event.recall_feedback));
    line += ".";
    out.line(line);
  }
}

}  // namespace

std::string_view prompt_guess_label(PromptGuess guess) {
  const auto index = static_cast<std::size_t>(guess);
  // A value beyond the table falls back to "Not answered".
  return index < kPromptGuessLabels.size() ? kPromptGuessLabels[index] : kPromptGuessLabels[0];
}

std::string_view recall_feedback_label(RecallFeedback feedback) {
  // The ratings count from 1 and the table from 0, so Good with value 3 reads index 2. A value of
  // 0 wraps round to the largest size_t, fails the bound below and gets the first label, as does a
  // value above 4.
  const auto index = static_cast<std::size_t>(feedback) - 1;
  return index < kRecallFeedbackLabels.size() ? kRecallFeedbackLabels[index]
                                              : kRecallFeedbackLabels[0];
}

std::string_view memory_state_label(MemoryState state) {
  // The value is the index itself, so it must lie within 0 to 3, and the labels must stay in the
  // order of the enumerators.
  return kMemoryStateLabels[static_cast<std::size_t>(state)];
}

std::string card_details_text(Language language, std::string_view datum_key, const StudyItem& item,
                              std::span<const ReviewEvent> events,
                              const std::optional<CardSchedule>& schedule,
                              const CardStateFlags& flags, std::int64_t now) {
  DetailsWriter out(language);
  out.row("Prompt", item.prompt);
  out.row("Response", item.response);
  out.row("Card ID", card_id_text(out, datum_key, item));
  out.row("Datum key", datum_key);
  out.row("State", state_words(out, flags));
  out.blank_line();
  write_last_answer(out, events, now);
  out.blank_line();
  write_due(out, schedule, now);
  write_schedule(out, schedule, now);
  write_history(out, events);
  return out.take();
}

}  // namespace velmor
