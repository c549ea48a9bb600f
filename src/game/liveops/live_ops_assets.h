#pragma once
// Remotely tunable settings objects. Each LiveOps data asset carries built-in
// values and a remote-config key; when the remote-configuration wrapper
// announces an activation whose key list holds that key, the asset reads the
// key's text value and, if it is a JSON object addressed to it, overwrites
// its stored fields from it member by member.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "game/foundation/services.h"
#include "game/liveops/signals.h"
#include "game/liveops/var_wrapper.h"

namespace ir::game {

class ISignalManager;

// Base of the settings assets: hooks for being loaded and unloaded.
class ManagedObject {
public:
  virtual ~ManagedObject() = default;
  virtual void OnBegin() {}
  virtual void OnEnd() {}
};

// The header read from a remote value before it is applied.
struct JsonData {
  bool overrideDefaults = true;  // a JSON without the member counts as true
  std::string key;
  std::string experimentName;
  std::string variantName;
};

class LiveOpsAssets : public ManagedObject {
public:
  // `assetName` is the asset type's name, used in log lines.
  LiveOpsAssets(Services& services, std::string assetName);
  ~LiveOpsAssets() override;

  const std::string& Key() const { return key; }
  const std::string& Experiment() const { return experimentName; }
  const std::string& Variant() const { return variantName; }
  std::chrono::sys_seconds LastUpdateTime() const {
    return std::chrono::sys_seconds(std::chrono::seconds(lastUpdateTime));
  }
  const std::string& AssetName() const { return assetName_; }

  // Resolves the wrapper if needed and subscribes to LiveOpsDataActivated.
  void OnBegin() override;
  // Logs and unsubscribes. Also run by the destructor if still subscribed.
  void OnEnd() override;

  void OnLiveOpsDataActivated(const LiveOpsDataActivated& signal);

  // Applies a remote text value (see the class comment). Values that are
  // empty, not JSON objects, not valid JSON, addressed to another key or
  // holding a member of the wrong type are logged and change nothing.
  void ApplyRemoteValue(const std::string& text);

  // Reads every stored field the object names (header and the concrete
  // asset's own), all or nothing. False with `error` set when a member has
  // the wrong type; the asset is then unchanged.
  bool ReadStoredFields(const nlohmann::json& object, std::string& error);

  // The stored fields as JSON, header first.
  nlohmann::json StoredFieldsJson() const;

  std::shared_ptr<IVarWrapper> liveOpsWrapper;
  std::string key;
  std::string experimentName;
  std::string variantName;
  int64_t lastUpdateTime = 0;  // seconds since 1970-01-01 00:00 UTC
  bool overrideDefaults = true;
  bool isExperimentOn = false;
  bool isSynced = false;

protected:
  // Read the concrete asset's members into a staged copy; Commit makes the
  // staged copy the asset's values.
  virtual bool StageOwnFields(const nlohmann::json& object, std::string& error) = 0;
  virtual void CommitOwnFields() = 0;
  virtual nlohmann::json OwnFieldsJson() const = 0;

  Services& services_;

private:
  std::string assetName_;
  ISignalManager* subscribedBus_ = nullptr;
};

}  // namespace ir::game
