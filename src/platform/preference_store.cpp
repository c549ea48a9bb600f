/*
 * Keeps preferences in an ordered map whose values carry their type. Reads give the caller's
 * fallback when the key is absent or holds another type. Changes reach the map first and are
 * announced through NotifyWrite afterwards, so an observer that reads the store sees the new
 * state.
 */
#include "platform/preference_store.h"

namespace ir::platform {

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int32_t MemoryPreferenceStore::GetInt(std::string_view key, int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<int32_t>(&it->second);
  return v ? *v : fallback;
}

float MemoryPreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // Nothing is converted: after SetInt("a", 3), GetFloat("a", 1.5f) returns 1.5.
  const auto* v = std::get_if<float>(&it->second);
  return v ? *v : fallback;
}

std::string MemoryPreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(fallback);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  NotifyWrite(key, value);
}

void MemoryPreferenceStore::SetFloat(std::string_view key, float value) {
  values_.insert_or_assign(std::string(key), value);
  NotifyWrite(key, value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  NotifyWrite(key, std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
  // Runs for an absent key too, so Revision advances even when nothing was removed.
  NotifyWrite(key, std::monostate{});
}

void MemoryPreferenceStore::DeleteAll() {
  auto old = std::move(values_);
  // A moved-from map has no promised content, so it is emptied before the observers run. A store
  // that was already empty reports nothing and keeps its Revision.
  values_.clear();
  for (const auto& [key, value] : old) NotifyWrite(key, std::monostate{});
}

}  // namespace ir::platform
