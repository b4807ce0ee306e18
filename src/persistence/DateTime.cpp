/*
 * Converts between instants of the system clock, local calendar fields and a fixed text form.
 * LocalTm takes an instant apart and ToDateTime puts one together, and the other conversions go
 * through these two, so the process's time zone decides every result. Parsing runs the pair back
 * to back to check the date it read. The one piece of shared state is `testNow`, which replaces
 * the current time but leaves the conversions alone.
 */
#include "persistence/DateTime.h"

#include <charconv>
#include <ctime>

namespace kegloop {

namespace {
std::optional<DateTime> testNow;
}

DateTime DateTimeNow() { return testNow ? *testNow : std::chrono::system_clock::now(); }

void SetClockForTests(std::optional<DateTime> now) { testNow = now; }

static std::tm LocalTm(DateTime t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm {};
    localtime_r(&tt, &tm);
    return tm;
}

DateTime ToDateTime(const LocalDate& d) {
    std::tm tm {};
    tm.tm_year = d.year - 1900;
    tm.tm_mon = d.month - 1;
    tm.tm_mday = d.day;
    tm.tm_hour = d.hour;
    tm.tm_min = d.minute;
    tm.tm_sec = d.second;
    tm.tm_isdst = -1;  // let the zone's rules decide
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

LocalDate ToLocalDate(DateTime t) {
    std::tm tm = LocalTm(std::chrono::floor<std::chrono::seconds>(t));
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// LocalDate's defaults supply 00:00:00. Building the day anew, rather than subtracting the time of
// day, stays right on days when the clocks change.
DateTime LocalMidnight(DateTime t) {
    std::tm tm = LocalTm(t);
    return ToDateTime({tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday});
}

std::string FormatDateTime(DateTime t) {
    // Whole seconds, rounded down also before 1970.
    t = std::chrono::floor<std::chrono::seconds>(t);
    std::tm tm = LocalTm(t);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return buf;
}

std::optional<DateTime> ParseDateTime(std::string_view s) {
    size_t pos = 0;
    // Takes exactly `digits` characters and moves `pos` only on success. "5:" fails as a two-digit
    // field because from_chars stops at the colon.
    auto number = [&](size_t digits, int lo, int hi, int& out) {
        if (pos + digits > s.size()) return false;
        auto r = std::from_chars(s.data() + pos, s.data() + pos + digits, out);
        if (r.ec != std::errc() || r.ptr != s.data() + pos + digits || out < lo || out > hi) return false;
        pos += digits;
        return true;
    };
    auto literal = [&](auto pred) {
        if (pos >= s.size() || !pred(s[pos])) return false;
        ++pos;
        return true;
    };
    LocalDate d;
    // The || chain stops at the first mismatch, so each piece starts where the last one ended.
    // Second 60 is let through and mktime carries it into the next minute.
    if (!number(4, 1, 9999, d.year) || !literal([](char c) { return c == '-'; }) || !number(2, 1, 12, d.month) ||
        !literal([](char c) { return c == '-'; }) || !number(2, 1, 31, d.day) ||
        !literal([](char c) { return c == 'T' || c == ' '; }) || !number(2, 0, 23, d.hour) ||
        !literal([](char c) { return c == ':'; }) || !number(2, 0, 59, d.minute) ||
        !literal([](char c) { return c == ':'; }) || !number(2, 0, 60, d.second))
        return std::nullopt;
    // The fraction is checked but dropped: "09.75" reads as second 9, while a bare "09." is
    // refused.
    if (pos < s.size() && s[pos] == '.') {
        ++pos;
        size_t digits = 0;
        while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos, ++digits;
        if (digits == 0) return std::nullopt;
    }
    if (pos != s.size()) return std::nullopt;
    DateTime t = ToDateTime(d);
    // mktime quietly moves 31 February to March: such text is not a date we wrote.
    std::tm back = LocalTm(t);
    if (back.tm_mday != d.day || back.tm_mon + 1 != d.month) return std::nullopt;
    return t;
}

}  // namespace kegloop
