/*
 * Writes a DateTime as fixed-width text and reads it back, accepting only a complete text with
 * nothing after the seconds.
 */
#include "platform/date_time_text.h"

#include <fmt/format.h>

#include <cstdio>

namespace ir::platform {

std::string DateTimeText(const DateTime& d) {
  return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", d.month, d.day, d.year, d.hour, d.minute, d.second);
}

std::optional<DateTime> ParseDateTimeText(std::string_view text) {
  const std::string copy(text);  // sscanf needs the terminating zero
  DateTime d;
  char tail = 0;
  // Six conversions mean all fields were read and the text ended there; a seventh, into tail,
  // means something followed the seconds.
  if (std::sscanf(copy.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &d.month, &d.day, &d.year, &d.hour, &d.minute, &d.second,
                  &tail) != 6)
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.year < 1 || d.hour < 0 || d.hour > 23 ||
      d.minute < 0 || d.minute > 59 || d.second < 0 || d.second > 59)
    return std::nullopt;
  return d;
}

}  // namespace ir::platform
