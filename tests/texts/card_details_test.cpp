/*
 * Checks the plain text that card_details_text builds for one card from its item, review events,
 * optional schedule, state flags and a given current time. The tests make those inputs with
 * item_of and event_of, then compare the complete text or single lines, which value_of cuts out by
 * their English label. Expected times and durations come from the same formatting functions, so
 * these tests do not fix their wording. Two tests render the text in Spanish and Galician to see
 * that labels and words change while the stored key stays.
 */
#include "texts/card_details.hpp"
#include "engine/stored_rows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/time_format.hpp"

namespace velmor {
namespace {

constexpr Language kEnglish = Language::English;
// Passed in as the current time, so results do not depend on the clock; due and review times are
// offsets from it.
constexpr std::int64_t kNow = 1'700'000'000;

// The prompt holds a line feed, so it covers two lines of the details. A test that compares line
// by line has to replace it first.
StudyItem item_of(std::optional<std::uint64_t> card_id, std::string key, bool reversed = false) {
  StudyItem item;
  item.card_id = card_id;
  item.prompt = "What is\nthe capital?";
  item.response = "Paris";
  item.datum_key = std::move(key);
  item.reversed = reversed;
  return item;
}

// The datum key is fixed, so these events fit an item made with the key "card:12".
ReviewEvent event_of(std::int64_t id, std::int64_t at, PromptGuess guess, RecallFeedback feedback) {
  ReviewEvent event;
  event.id = id;
  event.datum_key = "card:12";
  event.reviewed_at_unix_seconds = at;
  event.prompt_guess = guess;
  event.recall_feedback = feedback;
  return event;
}

// Returns what follows "label: " up to the end of that line. The label must begin a line after the
// first one, because the search includes the line feed before it; that also keeps a label from
// matching inside a longer one. A missing label gives a marker text, so the failed comparison
// names it.
std::string value_of(const std::string& text, std::string_view label) {
  const std::string prefix = std::string(label) + ": ";
  const auto start = text.find("\n" + prefix);
  if (start == std::string::npos)
    return "<missing " + std::string(label) + ">";
  // The 1 skips the line feed: in "\nState: normal\n" found at 0, the prefix has 7 characters and
  // the value starts at 8.
  const auto value_start = start + 1 + prefix.size();
  return text.substr(value_start, text.find('\n', value_start) - value_start);
}

TEST(CardDetailsText, NewCardWithoutHistoryOrSchedule) {
  const auto item = item_of(12, "card:12");
  // No events and no schedule: the card reads as new and due at once, and its interval is written
  // as a duration of zero.
  const auto text = card_details_text(kEnglish, item.datum_key, item, {}, std::nullopt, {}, kNow);
  EXPECT_EQ(text,
            "Prompt: What is\nthe capital?\n"
            "Response: Paris\n"
            "Card ID: 12\n"
            "Datum key: card:12\n"
            "State: normal\n"
            "\n"
            "Number of reviews: 0\n"
            "Last review: None\n"
            "Last confidence rating: None\n"
            "Last recall rating: None\n"
            "\n"
            "Due now: yes\n"
            "Next scheduled review: Immediately; new card\n"
            "Current interval: " +
                format_relative_duration(kEnglish, 0) +
                "\n"
                "Memory state: new\n"
                "Stored schedule: None\n");
}

TEST(CardDetailsText, ScheduledCardWithHistory) {
  const auto item = item_of(12, "card:12");
  CardSchedule schedule = blank_card_schedule("card:12");
  schedule.memory_state = MemoryState::Review;
  // Due exactly now is the edge of the due test: it must read as "yes", and the time is then
  // written as a plain date instead of a relative one.
  schedule.due_at_unix_seconds = kNow;
  schedule.stability_days = 1.0;
  schedule.difficulty = 4.125;  // an exact tie at two decimals goes to the even digit
  schedule.elapsed_days = 3;
  schedule.scheduled_days = 4;
  schedule.interval_seconds = 4 * 86'400;
  schedule.repetitions = 5;
  schedule.lapses = 1;
  schedule.last_reviewed_at_unix_seconds = kNow - 60;
  schedule.last_recall_feedback = RecallFeedback::Good;
  // The ids -3 and 7 show that history lines begin with the stored id, negative or not, and not
  // with a running number.
  const std::vector<ReviewEvent> events = {
      event_of(-3, kNow - 120, PromptGuess::ProbablyKnow, RecallFeedback::Hard),
      event_of(7, kNow - 60, PromptGuess::NoGuess, RecallFeedback::Good)};
  const auto text = card_details_text(kEnglish, "card:12", item, events, schedule, {}, kNow);

  EXPECT_EQ(value_of(text, "Number of reviews"), "2");
  EXPECT_EQ(value_of(text, "Last review"), format_relative_time(kEnglish, kNow - 60, kNow));
  // The newest event has no guess, so this must not fall back to the older event's "Probably
  // know".
  EXPECT_EQ(value_of(text, "Last confidence rating"), "Not answered");
  EXPECT_EQ(value_of(text, "Last recall rating"), "3. Good");
  EXPECT_EQ(value_of(text, "Due now"), "yes");
  EXPECT_EQ(value_of(text, "Next scheduled review"), format_unix_datetime(kNow));
  EXPECT_EQ(value_of(text, "Current interval"), format_relative_duration(kEnglish, 4 * 86'400));
  EXPECT_EQ(value_of(text, "Memory state"), "review");
  EXPECT_EQ(value_of(text, "Stability"), "1.00 days");
  EXPECT_EQ(value_of(text, "Difficulty"), "4.12");
  EXPECT_EQ(value_of(text, "Elapsed days at last review"), "3");
  EXPECT_EQ(value_of(text, "Scheduled days"), "4");
  EXPECT_EQ(value_of(text, "Repetitions"), "5");
  EXPECT_EQ(value_of(text, "Lapses"), "1");
  EXPECT_EQ(value_of(text, "Schedule last reviewed"),
            format_relative_time(kEnglish, kNow - 60, kNow));
  EXPECT_EQ(value_of(text, "Schedule last recall rating"), "3. Good");
  const std::string history =
      "\n\nReview history\n"
      "-3. " +
      format_unix_datetime(kNow - 120) +
      ". Confidence: 3. Probably know. Recall: 2. Hard.\n"
      "7. " +
      format_unix_datetime(kNow - 60) + ". Confidence: Not answered. Recall: 3. Good.\n";
  // Without this stop, a shorter text would make the unsigned subtraction below wrap and substr
  // throw.
  ASSERT_GE(text.size(), history.size());
  EXPECT_EQ(text.substr(text.size() - history.size()), history);
}

TEST(CardDetailsText, FutureDueTimeIsRelativeAndNotDue) {
  const auto item = item_of(12, "card:12");
  CardSchedule schedule = blank_card_schedule("card:12");
  // One hour ahead: not due, and the time is written relative to now.
  schedule.due_at_unix_seconds = kNow + 3600;
  const auto text = card_details_text(kEnglish, "card:12", item, {}, schedule, {}, kNow);
  EXPECT_EQ(value_of(text, "Due now"), "no");
  EXPECT_EQ(value_of(text, "Next scheduled review"),
            format_relative_time(kEnglish, kNow + 3600, kNow));
  EXPECT_EQ(value_of(text, "Schedule last reviewed"), "None");
  EXPECT_EQ(value_of(text, "Schedule last recall rating"), "None");
}

// One row per way of finding the card ID or wording the state; name appears in the failure trace.
struct IdentityCase {
  const char* name;
  std::optional<std::uint64_t> card_id;
  std::string key;
  CardStateFlags flags;
  std::string_view card_id_text;
  std::string_view state;
};

// The first row has no card ID, so 12 has to come from its key, and "reverse" replaces "has
// reverse" although both flags are set. A content key yields no ID at all. In the third row "has
// reverse" is written first, although its flag is initialized last, so the wording has an order of
// its own.
const IdentityCase kIdentities[] = {
    {"reverse of card 12",
     std::nullopt,
     "card:12:reverse",
     {.has_reverse = true, .reverse = true},
     "12",
     "reverse"},
    {"content key", std::nullopt, "fnv1a64:0123456789abcdef", {}, "Not available", "normal"},
    {"suspended flagged with reverse",
     4,
     "card:4",
     {.suspended = true, .flagged = true, .has_reverse = true},
     "4",
     "has reverse, suspended, flagged"},
    {"deferred non-reversible",
     5,
     "card:5",
     {.deferred = true, .non_reversible = true},
     "5",
     "deferred, non-reversible"},
};

TEST(CardDetailsText, IdentityAndStateWords) {
  for (const auto& c : kIdentities) {
    SCOPED_TRACE(c.name);
    const auto item = item_of(c.card_id, c.key);
    // The item's own reversed field stays false in all rows, so the word "reverse" cannot depend
    // on it.
    const auto text = card_details_text(kEnglish, c.key, item, {}, std::nullopt, c.flags, kNow);
    EXPECT_EQ(value_of(text, "Card ID"), c.card_id_text);
    EXPECT_EQ(value_of(text, "State"), c.state);
  }
}

TEST(CardDetailsText, SpanishAndGalicianTranslateLabelsAndWords) {
  const auto item = item_of(12, "card:12");
  for (const auto language : {Language::Spanish, Language::Galician}) {
    const auto text = card_details_text(language, "card:12", item, {}, std::nullopt, {}, 0);
    EXPECT_EQ(text.find("Number of reviews"), std::string::npos);
    EXPECT_EQ(text.find("None"), std::string::npos);
    EXPECT_NE(text.find("card:12\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
  }
}

}  // namespace
}  // namespace velmor

namespace velmor {
namespace {

// Every label and word of the details is a catalogue text: with a one-line prompt and response,
// no line but the empty ones reads the same in English and in the other languages.
TEST(CardDetailsText, EveryLineIsTranslated) {
  StudyItem item = item_of(12, "card:12");
  // One line each, because the user's own text is not translated and a second prompt line would be
  // equal in all languages.
  item.prompt = "Q";
  item.response = "A";
  CardSchedule schedule = blank_card_schedule("card:12");
  schedule.memory_state = MemoryState::Relearning;
  schedule.due_at_unix_seconds = kNow + 60;
  schedule.last_reviewed_at_unix_seconds = kNow - 60;
  schedule.last_recall_feedback = RecallFeedback::Easy;
  const std::vector<ReviewEvent> events = {
      event_of(1, kNow - 60, PromptGuess::CertainlyKnow, RecallFeedback::Easy)};
  // The reverse flag is left out, since it would hide the "has reverse" word.
  const CardStateFlags flags{.suspended = true,
                             .flagged = true,
                             .deferred = true,
                             .non_reversible = true,
                             .has_reverse = true};
  const auto render = [&](Language language) {
    return card_details_text(language, "card:12", item, events, schedule, flags, kNow);
  };
  const auto split = [](const std::string& text) {
    std::vector<std::string> lines;
    // The text must end in a line feed: the last piece then closes the loop without adding an
    // empty line. Without one, npos + 1 would wrap to 0 and start again.
    for (std::size_t start = 0, end; start < text.size(); start = end + 1) {
      end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  };
  const auto english = split(render(Language::English));
  for (const auto language : {Language::Spanish, Language::Galician}) {
    const auto translated = split(render(language));
    // Stops on a different line count, as the loop below indexes both lists with the same i.
    ASSERT_EQ(translated.size(), english.size());
    for (std::size_t i = 0; i < english.size(); ++i) {
      if (!english[i].empty()) {
        EXPECT_NE(translated[i], english[i]) << "line " << i;
      }
    }
  }
}

}  // namespace
}  // namespace velmor
