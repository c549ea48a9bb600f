/*
 * Keeps a settings asset in step with its remote value. Between OnBegin and OnEnd the asset
 * listens for activations; one that lists its key makes it fetch the text and pass it through
 * ApplyRemoteValue, which checks form and header before any field is touched. ReadStoredFields
 * then reads everything into locals and the concrete asset's staged copy, and assigns only after
 * all reads have succeeded, so a rejected value leaves the previous settings whole.
 */
#include "game/liveops/live_ops_assets.h"

#include <algorithm>

#include <fmt/format.h>

#include "game/foundation/signal_manager.h"
#include "game/liveops/json_fields.h"
#include "game/state/value_text.h"
#include "platform/json_util.h"

namespace ir::game {

LiveOpsAssets::LiveOpsAssets(Services& services, std::string assetName)
    : services_(services), assetName_(std::move(assetName)) {}

LiveOpsAssets::~LiveOpsAssets() {
  // A concrete asset's OnEnd has already run in its own destructor when
  // it unloads explicitly; this only removes a subscription left behind.
  if (subscribedBus_) subscribedBus_->UnsubscribeSignal(this, &LiveOpsAssets::OnLiveOpsDataActivated);
}

void LiveOpsAssets::OnBegin() {
  if (!liveOpsWrapper) liveOpsWrapper = services_.resolver.Resolve<IVarWrapper>();
  SignalManager& bus = SignalManager::Me(services_);
  bus.SubscribeSignal(this, &LiveOpsAssets::OnLiveOpsDataActivated);
  subscribedBus_ = &bus;
}

void LiveOpsAssets::OnEnd() {
  services_.logger.Debug("Firebase: OnEnd called for " + assetName_);
  if (subscribedBus_) subscribedBus_->UnsubscribeSignal(this, &LiveOpsAssets::OnLiveOpsDataActivated);
  // Clearing the pointer keeps the destructor, or a second OnEnd, from unsubscribing again.
  subscribedBus_ = nullptr;
}

void LiveOpsAssets::OnLiveOpsDataActivated(const LiveOpsDataActivated& signal) {
  // Tries again in case OnBegin found no wrapper. If there is still none, the text below stays
  // empty and ApplyRemoteValue logs it and returns.
  if (!liveOpsWrapper) liveOpsWrapper = services_.resolver.Resolve<IVarWrapper>();
  if (std::find(signal.keys.begin(), signal.keys.end(), key) == signal.keys.end()) return;
  const std::string text = liveOpsWrapper ? liveOpsWrapper->GetString(key) : std::string();
  ApplyRemoteValue(text);
}

void LiveOpsAssets::ApplyRemoteValue(const std::string& text) {
  auto& log = services_.logger;
  // This test has to come first, since front() is undefined on an empty string.
  if (text.empty()) {
    log.Debug("Firebase: Json for key " + key + " is empty from  Deserialize()");
    return;
  }
  // Only the very first character is looked at, so plain texts and numbers are dropped with a
  // debug line instead of being reported as JSON errors.
  if (text.front() != '{') {
    log.Debug("Firebase: Not a json Value. Return from here");
    return;
  }
  platform::JsonError jsonError;
  const std::optional<nlohmann::json> parsed = platform::ReadJson(text, jsonError);
  if (!parsed) {
    log.Error(fmt::format("Firebase: Json for key {} is not valid JSON and is ignored: {}", key, jsonError.Text()));
    return;
  }
  const nlohmann::json& object = *parsed;
  JsonData header;
  std::string error;
  if (!object.is_object() || !json_fields::ReadBool(object, "", "overrideDefaults", header.overrideDefaults, error) ||
      !json_fields::ReadText(object, "", "key", header.key, error)) {
    log.Error(fmt::format("Firebase: Json for key {} is ignored: {}", key,
                          error.empty() ? std::string("not a JSON object") : error));
    return;
  }
  // The value must name this asset. A JSON without "key" leaves header.key empty and so does not
  // match an asset that has a key, while one without "overrideDefaults" keeps the default of true
  // and can still be applied.
  if (!(header.overrideDefaults && header.key == key)) {
    log.Debug(fmt::format("Firebase: Override default {0} or Key does not match {1} != {2}",
                          FormatBool(header.overrideDefaults), header.key, key));
    return;
  }
  bool read = false;
  try {
    read = ReadStoredFields(object, error);
  } catch (const nlohmann::json::exception& e) {
    // The readers check every type first; a value that still surprises the
    // library is bad input like any other.
    error = e.what();
  }
  if (!read) log.Error(fmt::format("Firebase: Json for key {} is ignored: {}", key, error));
}

bool LiveOpsAssets::ReadStoredFields(const nlohmann::json& object, std::string& error) {
  using namespace json_fields;
  if (!object.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // The locals begin with the present values, so a member missing from the object is later
  // assigned back unchanged.
  std::string newKey = key, newExperiment = experimentName, newVariant = variantName;
  int64_t newLastUpdate = lastUpdateTime;
  bool newOverride = overrideDefaults, newExperimentOn = isExperimentOn;
  // The chain stops at the first member that fails, so `error` describes that one. StageOwnFields
  // comes last and writes only to the staged copy, which is why returning here needs no rollback.
  if (!ReadText(object, "", "key", newKey, error) || !ReadText(object, "", "experimentName", newExperiment, error) ||
      !ReadText(object, "", "variantName", newVariant, error) ||
      !ReadInt<int64_t>(object, "", "lastUpdateTime", newLastUpdate, error) ||
      !ReadBool(object, "", "overrideDefaults", newOverride, error) ||
      !ReadBool(object, "", "isExperimentOn", newExperimentOn, error) || !StageOwnFields(object, error)) {
    return false;
  }
  key = newKey;
  experimentName = newExperiment;
  variantName = newVariant;
  lastUpdateTime = newLastUpdate;
  overrideDefaults = newOverride;
  isExperimentOn = newExperimentOn;
  CommitOwnFields();
  return true;
}

nlohmann::json LiveOpsAssets::StoredFieldsJson() const {
  nlohmann::json own = OwnFieldsJson();
  nlohmann::json result = {{"key", key},
                           {"experimentName", experimentName},
                           {"variantName", variantName},
                           {"lastUpdateTime", lastUpdateTime},
                           {"overrideDefaults", overrideDefaults},
                           {"isExperimentOn", isExperimentOn}};
  // Own members are merged in after the header, so one with the same name as a header member would
  // replace it.
  for (auto& [member, value] : own.items()) result[member] = value;
  return result;
}

}  // namespace ir::game
