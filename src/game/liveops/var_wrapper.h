#pragma once
// The remote-configuration service as the live-operations code reads it:
// fetching, defaults, and typed reads of single keys with a fallback.
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ir::game {

class IVarWrapper {
public:
  virtual ~IVarWrapper() = default;

  virtual void FetchData(bool autoActive) = 0;                                       // FetchData(0, autoActive)
  virtual void FetchData(std::chrono::seconds expireTimeSpan, bool autoActive) = 0;  // starts a fetch
  virtual void FetchData() = 0;                                                      // FetchData(0, false)
  virtual void FetchData(std::chrono::seconds expireTimeSpan) = 0;                   // FetchData(span, false)
  virtual void SetDefaultValue() = 0;
  virtual std::vector<std::string> GetKeysByPrefix(std::string_view prefix) = 0;
  virtual void Initialize() = 0;
  virtual bool HasKey(std::string_view keyName) const = 0;
  virtual bool HasRemoteKey(std::string_view key) = 0;
  virtual std::string GetString(std::string_view key) = 0;
  virtual int64_t GetLong(std::string_view key) = 0;
  virtual float GetFloat(std::string_view key) = 0;
  virtual bool GetBool(std::string_view key) = 0;
  virtual std::vector<uint8_t> GetBytes(std::string_view key) = 0;
};

}  // namespace ir::game
