// Date-times as the game stores them: an instant of the system clock, written as ISO 8601
// local date-time text ("2026-12-23T14:05:09", whole seconds) and read back by the same code.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kegloop {

using DateTime = std::chrono::system_clock::time_point;

/// A calendar date and time of day in local time (month and day from 1).
struct LocalDate {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

/// The wall clock of every date-time the game reads (ad pacing, waits, rewards).
DateTime DateTimeNow();
/// Tests set the clock that DateTimeNow reads; none gives the system clock back.
void SetClockForTests(std::optional<DateTime> now);
/// Midnight at the start of the local day of `t`.
DateTime LocalMidnight(DateTime t);
DateTime ToDateTime(const LocalDate& d);
LocalDate ToLocalDate(DateTime t);
/// "YYYY-MM-DDTHH:MM:SS" in local time.
std::string FormatDateTime(DateTime t);
/// Reads what FormatDateTime writes (a space instead of the T and a fraction of a second
/// are accepted too); none for anything else.
std::optional<DateTime> ParseDateTime(std::string_view text);

}  // namespace kegloop
