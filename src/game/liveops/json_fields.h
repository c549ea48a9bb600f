#pragma once
// Reading a settings record's stored fields from a JSON object, member by
// member: a member the object does not name keeps the field's value, a
// member the record does not have is ignored, and a member of the wrong type
// is an error naming the member's path ("androidPhone.version"). Readers
// write into the record they are given; callers pass a copy and keep it only
// when every member read well.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ir::game::json_fields {

using Json = nlohmann::json;

inline std::string Path(std::string_view prefix, std::string_view member) {
  return prefix.empty() ? std::string(member) : std::string(prefix) + "." + std::string(member);
}

inline bool ReadBool(const Json& object, std::string_view prefix, const char* member, bool& out, std::string& error) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  if (!it->is_boolean()) {
    error = "\"" + Path(prefix, member) + "\" must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

inline bool ReadText(const Json& object, std::string_view prefix, const char* member, std::string& out,
                     std::string& error) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    error = "\"" + Path(prefix, member) + "\" must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

template <class Int>
bool ReadInt(const Json& object, std::string_view prefix, const char* member, Int& out, std::string& error,
             int64_t minimum = std::numeric_limits<Int>::min(), int64_t maximum = std::numeric_limits<Int>::max()) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  bool ok = it->is_number_integer();
  int64_t value = 0;
  if (ok && it->is_number_unsigned()) {
    const uint64_t u = it->get<uint64_t>();
    ok = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    value = static_cast<int64_t>(u);
  } else if (ok) {
    value = it->get<int64_t>();
  }
  if (!ok || value < minimum || value > maximum) {
    error = "\"" + Path(prefix, member) + "\" must be a whole number from " + std::to_string(minimum) + " to " +
            std::to_string(maximum);
    return false;
  }
  out = static_cast<Int>(value);
  return true;
}

// An enumeration stored as its integer value, from 0 to `count` - 1.
template <class Enum>
bool ReadEnum(const Json& object, std::string_view prefix, const char* member, Enum& out, int count,
              std::string& error) {
  int value = static_cast<int>(out);
  if (!ReadInt<int>(object, prefix, member, value, error, 0, count - 1)) return false;
  out = static_cast<Enum>(value);
  return true;
}

// A nested record: `read(object, path, record, error)` reads its members.
template <class Record, class Read>
bool ReadRecord(const Json& object, std::string_view prefix, const char* member, Record& out, std::string& error,
                Read read) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  if (!it->is_object()) {
    error = "\"" + Path(prefix, member) + "\" must be an object";
    return false;
  }
  return read(*it, Path(prefix, member), out, error);
}

// An array of records; the array is replaced, each element read over a
// default record.
template <class Record, class Read>
bool ReadRecordArray(const Json& object, std::string_view prefix, const char* member, std::vector<Record>& out,
                     std::string& error, Read read) {
  const auto it = object.find(member);
  if (it == object.end()) return true;
  if (!it->is_array()) {
    error = "\"" + Path(prefix, member) + "\" must be an array";
    return false;
  }
  std::vector<Record> records;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const std::string path = Path(prefix, member) + "[" + std::to_string(i) + "]";
    if (!(*it)[i].is_object()) {
      error = "\"" + path + "\" must be an object";
      return false;
    }
    Record record{};
    if (!read((*it)[i], path, record, error)) return false;
    records.push_back(std::move(record));
  }
  out = std::move(records);
  return true;
}

}  // namespace ir::game::json_fields
