/*
 * Splits second counts by integer division into calendar dates or duration parts and words those
 * parts in the chosen language. A timestamp goes from seconds to a day number and a second of the
 * day, and from the day number to a date, with no time zone or locale involved. Durations come in
 * three forms, one rounded-up unit, a list of non-zero parts, or minutes with seconds, which share
 * one helper for number and word. The relative time joins a compound duration with a timestamp.
 */
#include "texts/time_format.hpp"

#include <array>

#include "platform/saturating.hpp"
#include "texts/builder_support.hpp"
#include "texts/message_templates.hpp"
#include "texts/message_values.hpp"

namespace velmor {
namespace {

// Lengths in seconds. Month and year are fixed at 30 and 365 days and serve durations alone; dates
// go through civil_from_days.
constexpr std::int64_t kMinute = 60;
constexpr std::int64_t kHour = 3'600;
constexpr std::int64_t kDay = 86'400;
constexpr std::int64_t kWeek = 604'800;
constexpr std::int64_t kMonth = 2'592'000;
constexpr std::int64_t kYear = 31'536'000;

constexpr std::string_view kClockBeforeEpoch = "second time provided was later than self";

// Division rounding towards negative infinity, so that times before 1970 count back.
std::int64_t floor_div(std::int64_t value, std::int64_t divisor) {
  // Built-in division rounds towards zero, so -1 / 86400 is 0 with remainder -1; the correction
  // makes it day -1. An exact multiple such as -86400 needs none. The divisor must be positive.
  const std::int64_t quotient = value / divisor;
  return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Both arguments positive; no overflow near the top of the range.
std::int64_t ceil_div(std::int64_t value, std::int64_t divisor) {
  // 61 over 60 gives 1 + 1 = 2, and 120 over 60 stays 2. A negative value with a remainder would
  // come out one too high.
  return value / divisor + (value % divisor != 0 ? 1 : 0);
}

// The year is signed and counts through 0, so the year before 1 is 0 and not -1. Months and days
// start at 1.
struct CivilDate {
  std::int64_t year = 0;
  unsigned month = 0;
  unsigned day = 0;
};

// Days since 1970-01-01 to a proleptic Gregorian date, in 400-year eras counted from 0000-03-01.
CivilDate civil_from_days(std::int64_t days) {
  // Moves day 0 back to 0000-03-01. With the year starting in March the leap day falls at its very
  // end and shifts no other month.
  const std::int64_t z = days + 719'468;
  // 146097 days make one full 400-year cycle. Rounding down keeps day_of_era between 0 and 146096
  // for negative days too.
  const std::int64_t era = floor_div(z, 146'097);
  const std::int64_t day_of_era = z - era * 146'097;
  // Takes the leap days out before dividing by 365: one for 4 years, none for a century, one again
  // for 400 years. For 1970-01-01 day_of_era is 135080, so (135080 - 92 + 3 - 0) / 365 gives year
  // 369 of era 4.
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1'460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  // From March on, each run of five months has 153 days, which this formula uses to find the
  // month: 0 is March and 11 is February. Day 306 of the year gives 1532 / 153 = 10, January, and
  // below day 1.
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  const auto day = static_cast<unsigned>(day_of_year - (153 * mp + 2) / 5 + 1);
  const auto month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  // January and February belong to the March-based year before, so they get one year added: 369 +
  // 1600 + 1 = 1970.
  const std::int64_t year = year_of_era + 400 * era + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

// Needs a value from 0 to 99; beyond that the characters would no longer be digits.
void append_two_digits(std::string& text, std::int64_t value) {
  text.push_back(static_cast<char>('0' + value / 10));
  text.push_back(static_cast<char>('0' + value % 10));
}

// At least four characters, the minus sign of a negative year counted among them.
std::string year_text(std::int64_t year) {
  // The negation is done in unsigned arithmetic, which is defined even for the smallest 64-bit
  // value.
  const std::string digits = count_text(year < 0 ? 0 - static_cast<std::uint64_t>(year)
                                                 : static_cast<std::uint64_t>(year));
  const std::string sign = year < 0 ? "-" : "";
  const std::size_t width = 4 - sign.size();
  // The comparison guards an unsigned subtraction that would wrap for long years. Year -5 has
  // width 3 and becomes "-005"; 12345 gets no padding.
  const std::string padding(digits.size() < width ? width - digits.size() : 0, '0');
  return sign + padding + digits;
}

// Indexed by the numeric value of TimeUnit, so the order must stay that of the enum.
constexpr std::array<templates::PluralTemplate, 7> kUnitWords = {
    templates::kSecondWord, templates::kMinuteWord, templates::kHourWord, templates::kDayWord,
    templates::kWeekWord,   templates::kMonthWord,  templates::kYearWord,
};

// Exactly 1 takes the singular, so 0 takes the plural, as in "0 seconds".
std::string count_and_unit(Language language, std::uint64_t count, TimeUnit unit) {
  std::string text = count_text(count);
  text.push_back(' ');
  text.append(time_unit_word(language, unit, count == 1));
  return text;
}

struct UnitChoice {
  TimeUnit unit;
  std::int64_t length;
};

// The unit of the one-unit duration, chosen on the seconds as given (before any clamp): weeks
// run up to 8 weeks and months up to 12 months of 30 days.
UnitChoice relative_unit(std::int64_t seconds) {
  // The caller counts up after this choice, so 3599 seconds read as 60 minutes and not as 1 hour.
  if (seconds < kHour)
    return {TimeUnit::Minute, kMinute};
  if (seconds < kDay)
    return {TimeUnit::Hour, kHour};
  if (seconds < kWeek)
    return {TimeUnit::Day, kDay};
  // 55 days still count up to 8 weeks; 56 days leave this branch and become 2 months.
  if (seconds < 8 * kWeek)
    return {TimeUnit::Week, kWeek};
  // The limit is 360 days, less than a year of 365, but counting up still makes day 360 read as 1
  // year.
  if (seconds < 12 * kMonth)
    return {TimeUnit::Month, kMonth};
  return {TimeUnit::Year, kYear};
}

}  // namespace

std::expected<UnixTime, TimeBeforeEpochSpan> now_unix_time() {
  return platform::read_system_clock();
}

std::string_view display_text(const TimeBeforeEpochSpan&) {
  return kClockBeforeEpoch;
}

std::string format_unix_datetime(std::int64_t secs) {
  const std::int64_t days = floor_div(secs, kDay);
  // The remainder directly: days * kDay itself overflows for the earliest inputs.
  const std::int64_t remainder = secs % kDay;
  // Matches the floored day number: second -1 is day -1 with second 86399, shown as 1969-12-31
  // 23:59:59 UTC.
  const std::int64_t second_of_day = remainder < 0 ? remainder + kDay : remainder;
  const CivilDate date = civil_from_days(days);
  std::string text = year_text(date.year);
  text.push_back('-');
  append_two_digits(text, date.month);
  text.push_back('-');
  append_two_digits(text, date.day);
  text.push_back(' ');
  append_two_digits(text, second_of_day / kHour);
  text.push_back(':');
  append_two_digits(text, second_of_day % kHour / kMinute);
  text.push_back(':');
  append_two_digits(text, second_of_day % kMinute);
  text.append(" UTC");
  return text;
}

// The form is picked by a number, so the flag becomes 1 or 2. The index is not checked; unit must
// be one of the enumerators.
std::string_view time_unit_word(Language language, TimeUnit unit, bool singular) {
  return builder::counted(language, kUnitWords[static_cast<std::size_t>(unit)], singular ? 1 : 2);
}

std::string format_relative_duration(Language language, std::int64_t seconds) {
  // Zero and negative input count as 1 second, which counts up to "1 minute". 90000 seconds are a
  // day and an hour and read as 2 days.
  const std::int64_t clamped = seconds < 1 ? 1 : seconds;
  const UnitChoice choice = relative_unit(seconds);
  return count_and_unit(language, static_cast<std::uint64_t>(ceil_div(clamped, choice.length)),
                        choice.unit);
}

std::string format_compound_duration(Language language, std::int64_t seconds) {
  // The largest unit must come first, because each step hands only its remainder to the next.
  constexpr std::array<UnitChoice, 4> kParts = {{
      {TimeUnit::Day, kDay},
      {TimeUnit::Hour, kHour},
      {TimeUnit::Minute, kMinute},
      {TimeUnit::Second, 1},
  }};
  // At least 1 second keeps the result from being empty, since every part would be skipped for 0.
  std::int64_t rest = seconds < 1 ? 1 : seconds;
  std::string text;
  for (const UnitChoice& part : kParts) {
    const std::int64_t quantity = rest / part.length;
    if (quantity == 0)
      continue;
    if (!text.empty())
      text.append(", ");
    text.append(count_and_unit(language, static_cast<std::uint64_t>(quantity), part.unit));
    rest %= part.length;
  }
  return text;
}

// Minutes are not carried into hours: 7265 seconds give 121 minutes and 5 seconds.
std::string format_minutes_seconds(Language language, std::uint64_t seconds) {
  const std::uint64_t minutes = seconds / 60;
  const std::uint64_t remainder = seconds % 60;
  if (minutes == 0)
    return count_and_unit(language, remainder, TimeUnit::Second);
  const std::string minutes_part = count_and_unit(language, minutes, TimeUnit::Minute);
  if (remainder == 0)
    return minutes_part;
  const std::string seconds_part = count_and_unit(language, remainder, TimeUnit::Second);
  return builder::fill(language, templates::kMinutesSeconds,
                       {{"minutes", minutes_part}, {"seconds", seconds_part}});
}

std::string msg_duration_in(Language language, std::string_view duration,
                            std::string_view timestamp) {
  return builder::fill(language, templates::kDurationIn,
                       {{"duration", duration}, {"timestamp", timestamp}});
}

std::string msg_duration_ago(Language language, std::string_view duration,
                             std::string_view timestamp) {
  return builder::fill(language, templates::kDurationAgo,
                       {{"duration", duration}, {"timestamp", timestamp}});
}

std::string format_relative_time(Language language, std::int64_t when, std::int64_t now) {
  const std::string timestamp = format_unix_datetime(when);
  // Equal times take the second branch and read as 1 second ago, because the compound duration
  // starts at 1. The subtraction saturates, since two distant times can lie further apart than 64
  // bits hold.
  if (when > now) {
    const std::string duration = format_compound_duration(language, saturating_sub(when, now));
    return msg_duration_in(language, duration, timestamp);
  }
  const std::string duration = format_compound_duration(language, saturating_sub(now, when));
  return msg_duration_ago(language, duration, timestamp);
}

// The error becomes plain text here, so how far the clock lies before 1970 is no longer available
// to the caller.
std::expected<UnixTime, std::string> now_unix_time_or_text() {
  auto now = now_unix_time();
  if (!now)
    return std::unexpected(std::string(display_text(now.error())));
  return *now;
}

}  // namespace velmor
