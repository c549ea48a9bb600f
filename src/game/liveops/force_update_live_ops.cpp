/*
 * Turns the forced-update settings into JSON and back. Reading works on a copy that becomes
 * staged_ only if every member has the right type; the base class then commits it.
 */
#include "game/liveops/force_update_live_ops.h"

#include "game/liveops/json_fields.h"

namespace ir::game {

using namespace json_fields;

namespace {

bool ReadInfo(const Json& o, std::string_view p, ForceUpdateInfo& r, std::string& e) {
  return ReadBool(o, p, "isActive", r.isActive, e) && ReadText(o, p, "version", r.version, e) &&
         ReadText(o, p, "storeUrl", r.storeUrl, e);
}

}  // namespace

bool ForceUpdateLiveOps::StageOwnFields(const nlohmann::json& o, std::string& e) {
  // Starting from the current values keeps whatever the JSON leaves out, even inside an entry:
  // {"androidTv": {"version": "1.5"}} changes that one text and leaves the TV entry's switch and
  // address alone.
  Fields f = fields;
  const bool ok = ReadBool(o, "", "isActive", f.isActive, e) &&
                  ReadRecord(o, "", "androidPhone", f.androidPhone, e, ReadInfo) &&
                  ReadRecord(o, "", "androidTv", f.androidTv, e, ReadInfo) &&
                  ReadRecord(o, "", "appleIOS", f.appleIOS, e, ReadInfo) &&
                  ReadRecord(o, "", "appleTvOS", f.appleTvOS, e, ReadInfo);
  if (ok) staged_ = f;
  return ok;
}

nlohmann::json ForceUpdateLiveOps::OwnFieldsJson() const {
  return {{"isActive", fields.isActive},
          {"androidPhone", fields.androidPhone.ToJson()},
          {"androidTv", fields.androidTv.ToJson()},
          {"appleIOS", fields.appleIOS.ToJson()},
          {"appleTvOS", fields.appleTvOS.ToJson()}};
}

}  // namespace ir::game
