#pragma once
// The text form date-times are kept in by the preference store,
// "MM/dd/yyyy HH:mm:ss" in local time (the results screen's day, the daily
// best's day, the energy, daily-reward and reminder times). One writer and one
// strict reader, so every key reads back what any other part wrote.
#include <optional>
#include <string>
#include <string_view>

#include "platform/wall_clock.h"

namespace ir::platform {

std::string DateTimeText(const DateTime& d);
// Strict: six fields of at most their form's digits, each in range, and
// nothing after them; anything else is nothing.
std::optional<DateTime> ParseDateTimeText(std::string_view text);

}  // namespace ir::platform
