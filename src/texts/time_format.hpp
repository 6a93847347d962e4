// The current time as Unix time, UTC timestamps, and the localized duration texts.
// Every formatter accepts any 64-bit input; only reading the clock can fail.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "texts/messages.hpp"

namespace velmor {

enum class TimeUnit : std::uint8_t {
  Second = 0,
  Minute = 1,
  Hour = 2,
  Day = 3,
  Week = 4,
  Month = 5,
  Year = 6,
};

// The system clock; a reading before 1970 gives how far before it lies.
[[nodiscard]] std::expected<UnixTime, TimeBeforeEpochSpan> now_unix_time();

// "second time provided was later than self": the text of a clock before 1970.
std::string_view display_text(const TimeBeforeEpochSpan& error);
// The clock now, its failure as that display text: for operations whose errors are texts.
[[nodiscard]] std::expected<UnixTime, std::string> now_unix_time_or_text();

// "YYYY-MM-DD hh:mm:ss UTC" in the proleptic Gregorian calendar; years before 0 keep their
// minus sign inside the four-character width ("-001"), years past 9999 take more digits.
std::string format_unix_datetime(std::int64_t secs);

// The unit's word in the language, a static catalogue text.
std::string_view time_unit_word(Language language, TimeUnit unit, bool singular);

// One unit counted up to the next whole unit, from "1 minute" to years ("3 days").
std::string format_relative_duration(Language language, std::int64_t seconds);

// Days, hours, minutes and seconds, zero parts left out ("1 day, 2 minutes"); at least 1 second.
std::string format_compound_duration(Language language, std::int64_t seconds);

// Minutes and seconds ("2 minutes 5 seconds", "0 seconds"); no larger unit.
std::string format_minutes_seconds(Language language, std::uint64_t seconds);

// "in {duration} ({timestamp})" and "{duration} ago ({timestamp})".
std::string msg_duration_in(Language language, std::string_view duration,
                            std::string_view timestamp);
std::string msg_duration_ago(Language language, std::string_view duration,
                             std::string_view timestamp);

// The compound distance from `now` to `when` as "in ..." or "... ago", with `when`'s timestamp.
std::string format_relative_time(Language language, std::int64_t when, std::int64_t now);

}  // namespace velmor
