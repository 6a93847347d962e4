/*
 * Pins the wording of dates, durations and relative times, and the reading of the clock they are
 * measured against. Each table pairs a number of seconds with its exact text and includes the
 * limits of its integer type, where careless arithmetic would overflow. The duration styles differ
 * in rounding, largest unit and lower limit, so they are not interchangeable. A relative time
 * joins a compound duration to the date of the moment it describes. The clock tests replace the
 * clock, except for the last, which reads the real one.
 */
#include "texts/time_format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/clock.hpp"

namespace velmor {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

struct DatetimeCase {
  std::int64_t secs;
  std::string_view text;
};

// Seconds before 1970 must round down to the earlier day: -1 is day -1 at second 86399, not day 0
// at second -1. Year 0 exists and is followed backwards by year -1. The year fills at least four
// characters with the sign counted in, hence "0000" and "-001", and grows beyond that when needed.
constexpr DatetimeCase kDatetimes[] = {
    {0, "1970-01-01 00:00:00 UTC"},
    {-1, "1969-12-31 23:59:59 UTC"},
    {86'399, "1970-01-01 23:59:59 UTC"},
    {86'400, "1970-01-02 00:00:00 UTC"},
    {951'782'400, "2000-02-29 00:00:00 UTC"},
    {951'868'799, "2000-02-29 23:59:59 UTC"},
    {1'700'000'000, "2023-11-14 22:13:20 UTC"},
    {-62'135'596'801, "0000-12-31 23:59:59 UTC"},
    {-62'167'219'200, "0000-01-01 00:00:00 UTC"},
    {-62'167'305'600, "-001-12-31 00:00:00 UTC"},
    {-62'198'755'200, "-001-01-01 00:00:00 UTC"},
    {253'402'300'799, "9999-12-31 23:59:59 UTC"},
    {253'402'300'800, "10000-01-01 00:00:00 UTC"},
    {kMax, "292277026596-12-04 15:30:07 UTC"},
    {kMin, "-292277022657-01-27 08:29:52 UTC"},
};

TEST(FormatUnixDatetime, WritesProlepticUtcDatesForEveryInput) {
  for (const auto& c : kDatetimes) {
    EXPECT_EQ(format_unix_datetime(c.secs), c.text) << c.secs;
  }
}

struct DurationCase {
  std::int64_t seconds;
  std::string_view text;
};

// The unit is chosen from the exact seconds and only then is the count rounded up, so 3599 gives
// "60 minutes" and not "1 hour". Anything below a minute, negatives included, counts as one
// minute. Weeks run until 56 days; from there months of 30 days take over, and 56 / 30 rounds up
// to 2. Years start at 360 days but are counted in 365-day units, so 31536001 is the first value
// to give 2.
constexpr DurationCase kRelativeDurations[] = {
    {kMin, "1 minute"},      {-5, "1 minute"},          {0, "1 minute"},
    {60, "1 minute"},        {61, "2 minutes"},         {120, "2 minutes"},
    {121, "3 minutes"},      {3'599, "60 minutes"},     {3'600, "1 hour"},
    {3'601, "2 hours"},      {86'399, "24 hours"},      {86'400, "1 day"},
    {604'799, "7 days"},     {604'800, "1 week"},       {4'838'399, "8 weeks"},
    {4'838'400, "2 months"}, {31'103'999, "12 months"}, {31'104'000, "1 year"},
    {31'536'000, "1 year"},  {31'536'001, "2 years"},   {kMax, "292471208678 years"},
};

TEST(FormatRelativeDuration, CountsOneUnitUpToTheNextWholeUnit) {
  for (const auto& c : kRelativeDurations) {
    EXPECT_EQ(format_relative_duration(Language::English, c.seconds), c.text) << c.seconds;
  }
}

// Nothing is rounded here: 90061 splits into 86400 + 3600 + 60 + 1, and 172920 skips its empty
// hours and seconds. Days are the largest unit, so 34560000 stays "400 days". Values below 1 are
// raised to one second, which keeps the text from being empty.
constexpr DurationCase kCompoundDurations[] = {
    {kMin, "1 second"},
    {-1, "1 second"},
    {0, "1 second"},
    {1, "1 second"},
    {59, "59 seconds"},
    {60, "1 minute"},
    {3'661, "1 hour, 1 minute, 1 second"},
    {7'260, "2 hours, 1 minute"},
    {86'400, "1 day"},
    {90'000, "1 day, 1 hour"},
    {90'061, "1 day, 1 hour, 1 minute, 1 second"},
    {172'920, "2 days, 2 minutes"},
    {34'560'000, "400 days"},
    {kMax, "106751991167300 days, 15 hours, 30 minutes, 7 seconds"},
};

TEST(FormatCompoundDuration, LeavesOutZeroPartsAndStopsAtDays) {
  for (const auto& c : kCompoundDurations) {
    EXPECT_EQ(format_compound_duration(Language::English, c.seconds), c.text) << c.seconds;
  }
}

struct MinutesSecondsCase {
  std::uint64_t seconds;
  std::string_view text;
};

// Zero stays "0 seconds" here, unlike in the other two styles. Minutes never turn into hours, so
// 3720 is 62 minutes, and a zero seconds part is dropped once there are minutes. A space joins the
// parts, not a comma.
constexpr MinutesSecondsCase kMinutesSeconds[] = {
    {0, "0 seconds"},
    {1, "1 second"},
    {59, "59 seconds"},
    {60, "1 minute"},
    {61, "1 minute 1 second"},
    {120, "2 minutes"},
    {121, "2 minutes 1 second"},
    {125, "2 minutes 5 seconds"},
    {3'720, "62 minutes"},
    {7'200, "120 minutes"},
    {std::numeric_limits<std::uint64_t>::max(), "307445734561825860 minutes 15 seconds"},
};

TEST(FormatMinutesSeconds, HasNoLargerUnitAndNoLowerClamp) {
  for (const auto& c : kMinutesSeconds) {
    EXPECT_EQ(format_minutes_seconds(Language::English, c.seconds), c.text) << c.seconds;
  }
}

struct RelativeTimeCase {
  std::int64_t when;
  std::int64_t now;
  std::string_view text;
};

// Equal times count as past, and their distance of 0 is raised to "1 second ago". The last two
// rows overflow by just one: from -1 to kMax, and from kMin to 0, is 2^63 seconds, while the
// largest signed value is 2^63 - 1.
constexpr RelativeTimeCase kRelativeTimes[] = {
    {1'700'000'000, 1'700'000'000 - 90, "in 1 minute, 30 seconds (2023-11-14 22:13:20 UTC)"},
    {1'700'000'000, 1'700'000'000, "1 second ago (2023-11-14 22:13:20 UTC)"},
    {1'700'000'000, 1'700'000'000 - 1, "in 1 second (2023-11-14 22:13:20 UTC)"},
    {1'700'000'000, 1'700'000'000 + 86'400, "1 day ago (2023-11-14 22:13:20 UTC)"},
    // The distance between the extremes does not fit in 64 bits and stops at the largest one.
    {kMax, kMin,
     "in 106751991167300 days, 15 hours, 30 minutes, 7 seconds (292277026596-12-04 15:30:07 UTC)"},
    {kMin, kMax,
     "106751991167300 days, 15 hours, 30 minutes, 7 seconds ago (-292277022657-01-27 08:29:52 "
     "UTC)"},
    {kMax, -1,
     "in 106751991167300 days, 15 hours, 30 minutes, 7 seconds (292277026596-12-04 15:30:07 UTC)"},
    {kMin, 0,
     "106751991167300 days, 15 hours, 30 minutes, 7 seconds ago (-292277022657-01-27 08:29:52 "
     "UTC)"},
};

// The date in brackets belongs to the first argument, the moment described, and not to the current
// time.
TEST(FormatRelativeTime, SaysInOrAgoAndSaturatesAtTheExtremes) {
  for (const auto& c : kRelativeTimes) {
    EXPECT_EQ(format_relative_time(Language::English, c.when, c.now), c.text)
        << c.when << " " << c.now;
  }
}

struct UnitWordCase {
  TimeUnit unit;
  std::string_view english_singular, english_plural;
  std::string_view spanish_singular, spanish_plural;
  std::string_view galician_singular, galician_plural;
};

// Spanish and Galician differ only in the year row, so that row alone would catch the two
// languages being swapped.
constexpr UnitWordCase kUnitWords[] = {
    {TimeUnit::Second, "second", "seconds", "segundo", "segundos", "segundo", "segundos"},
    {TimeUnit::Minute, "minute", "minutes", "minuto", "minutos", "minuto", "minutos"},
    {TimeUnit::Hour, "hour", "hours", "hora", "horas", "hora", "horas"},
    {TimeUnit::Day, "day", "days", "día", "días", "día", "días"},
    {TimeUnit::Week, "week", "weeks", "semana", "semanas", "semana", "semanas"},
    {TimeUnit::Month, "month", "months", "mes", "meses", "mes", "meses"},
    {TimeUnit::Year, "year", "years", "año", "años", "ano", "anos"},
};

// The last argument asks for the singular when true; the choice is the caller's, and no count is
// passed.
TEST(TimeUnitWord, GivesTheCatalogueFormForLanguageAndNumber) {
  for (const auto& c : kUnitWords) {
    EXPECT_EQ(time_unit_word(Language::English, c.unit, true), c.english_singular);
    EXPECT_EQ(time_unit_word(Language::English, c.unit, false), c.english_plural);
    EXPECT_EQ(time_unit_word(Language::Spanish, c.unit, true), c.spanish_singular);
    EXPECT_EQ(time_unit_word(Language::Spanish, c.unit, false), c.spanish_plural);
    EXPECT_EQ(time_unit_word(Language::Galician, c.unit, true), c.galician_singular);
    EXPECT_EQ(time_unit_word(Language::Galician, c.unit, false), c.galician_plural);
  }
}

struct TranslatedCase {
  Language language;
  std::string text;
  std::string_view expected;
};

// Word order comes from the template: "ago" follows the duration in English, while "hace" and
// "hai" precede it. The commas and brackets stay the same. The two rows that pass a placeholder
// name as a value check that it is printed literally and not filled again.
TEST(TimeTexts, TakeTheLanguagesWordsAndWordOrderButKeepDigitsAndJoiners) {
  const TranslatedCase cases[] = {
      {Language::Spanish, format_relative_duration(Language::Spanish, 31'536'001), "2 años"},
      {Language::Galician, format_relative_duration(Language::Galician, 31'536'001), "2 anos"},
      {Language::Spanish, format_compound_duration(Language::Spanish, 90'061),
       "1 día, 1 hora, 1 minuto, 1 segundo"},
      {Language::Galician, format_compound_duration(Language::Galician, 172'920),
       "2 días, 2 minutos"},
      {Language::Spanish, format_minutes_seconds(Language::Spanish, 125), "2 minutos 5 segundos"},
      {Language::Galician, format_minutes_seconds(Language::Galician, 61), "1 minuto 1 segundo"},
      {Language::Spanish, format_relative_time(Language::Spanish, 1'700'000'000, 1'700'000'090),
       "hace 1 minuto, 30 segundos (2023-11-14 22:13:20 UTC)"},
      {Language::Galician, format_relative_time(Language::Galician, 1'700'000'000, 1'700'000'000),
       "hai 1 segundo (2023-11-14 22:13:20 UTC)"},
      {Language::Spanish, format_relative_time(Language::Spanish, 1'700'000'090, 1'700'000'000),
       "en 1 minuto, 30 segundos (2023-11-14 22:14:50 UTC)"},
      {Language::Galician, msg_duration_in(Language::Galician, "{timestamp}", "x"),
       "en {timestamp} (x)"},
      {Language::English, msg_duration_ago(Language::English, "3 days", "{duration}"),
       "3 days ago ({duration})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.text, c.expected);
  }
}

struct ClockCase {
  ClockReading reading;
  bool ok;
  std::int64_t secs;
  std::int64_t nanos;
};

// A reading is whole seconds plus nanoseconds that count forward, so {-1, 999'999'999} is a single
// nanosecond before 1970 and is still refused. In an accepted reading nanos holds the full time
// since 1970, seconds included, and not just the fraction.
constexpr ClockCase kClockReadings[] = {
    {{0, 0}, true, 0, 0},
    {{1'700'000'000, 123'456'789}, true, 1'700'000'000, 1'700'000'000'123'456'789},
    {{-1, 999'999'999}, false, 0, 0},
    {{-1, 0}, false, 0, 0},
    {{-86'400, 0}, false, 0, 0},
};

TEST(NowUnixTime, ReadsTheClockAndRefusesTimesBefore1970) {
  for (const auto& c : kClockReadings) {
    // The override lasts for one pass of the loop, so each reading replaces the clock afresh and
    // none remains in force for the next test.
    const platform::ScopedClockOverride clock(c.reading);
    const auto now = now_unix_time();
    // This has to stop the test on a mismatch, because the lines below read either the value or
    // the error, and each may be read only when it is present.
    ASSERT_EQ(now.has_value(), c.ok) << c.reading.seconds;
    if (c.ok) {
      EXPECT_EQ(now->secs, c.secs);
      EXPECT_EQ(now->nanos, c.nanos);
    } else {
      EXPECT_EQ(display_text(now.error()), "second time provided was later than self");
    }
  }
}

// Uses the machine's own clock, which must be set later than the lower bound. Dividing nanos gives
// exactly secs only if both come from one reading; two readings could fall on either side of a
// second.
TEST(NowUnixTime, GivesTheSameInstantInSecondsAndNanoseconds) {
  const auto now = now_unix_time();
  ASSERT_TRUE(now.has_value());
  EXPECT_GT(now->secs, 1'600'000'000);
  EXPECT_EQ(now->nanos / 1'000'000'000, now->secs);
}

}  // namespace
}  // namespace velmor
