/*
 * Builds action maps, actions, bindings and control schemes from JSON text and looks them up by
 * name afterwards. FromJson reads the actions of a map before its bindings, because each binding
 * is stored inside the action it belongs to. A malformed entry throws an InputAssetError naming
 * the source and the position, so a half-built asset is not returned. Once built, the asset passes
 * the input system and the binding mask down to its actions, and its destructor takes it out of
 * the attached system.
 */
#include "engine/input_action_asset.h"

#include <nlohmann/json.hpp>

#include "engine/input_system.h"
#include "platform/json_util.h"

namespace ir::engine {

namespace {

using nlohmann::json;

// Typed access to JSON fields that turns a wrong type into an error with its position. It must
// outlive the references that Array returns.
class Reader {
public:
  explicit Reader(std::string_view source) : source_(source) {}

  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw InputAssetError(std::string(source_) + ": " + where + ": " + what);
  }

  // A missing key and an explicit null are treated alike: an error when required, otherwise an
  // empty string. A required string may still be empty, so callers that need text check for that
  // themselves.
  std::string String(const json& obj, const char* key, const std::string& where, bool required) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
      if (required) Fail(where, std::string("missing \"") + key + "\"");
      return {};
    }
    if (!it->is_string()) Fail(where, std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
  }

  bool Bool(const json& obj, const char* key, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return false;
    if (!it->is_boolean()) Fail(where, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }

  // Unlike String and Bool, this rejects an explicit null; only an absent key reads as an empty
  // list.
  const json& Array(const json& obj, const char* key, const std::string& where) const {
    auto it = obj.find(key);
    if (it == obj.end()) return empty_;
    if (!it->is_array()) Fail(where, std::string("\"") + key + "\" must be a list");
    return *it;
  }

private:
  std::string_view source_;
  // A member and not a local, because Array returns it by reference.
  const json empty_ = json::array();
};

InputActionType ParseType(const Reader& r, const std::string& type, const std::string& where) {
  if (type == "Button") return InputActionType::Button;
  if (type == "Value") return InputActionType::Value;
  if (type == "PassThrough") return InputActionType::PassThrough;
  // Fail does not return, so this path needs no return value. The comparison is case-sensitive:
  // "button" ends here.
  r.Fail(where, "unknown action type \"" + type + "\" (expected Button, Value or PassThrough)");
}

// The actions of one map ("maps[i].actions").
void ReadActions(const Reader& r, const json& jm, const std::string& where, InputActionMap& map) {
  const json& actions = r.Array(jm, "actions", where);
  for (size_t a = 0; a < actions.size(); ++a) {
    // Gives positions such as "maps[0].actions[2]" for error messages.
    std::string aw = where + ".actions[" + std::to_string(a) + "]";
    const json& ja = actions[a];
    if (!ja.is_object()) r.Fail(aw, "must be an object");
    std::string name = r.String(ja, "name", aw, true);
    if (name.empty()) r.Fail(aw, "\"name\" is empty");
    // FindAction returns the first match, so a second action of the same name could not be reached
    // by name.
    if (map.FindAction(name)) r.Fail(aw, "a second action named \"" + name + "\" in map \"" + map.name() + "\"");
    std::string type = r.String(ja, "type", aw, false);
    auto action = std::make_unique<InputAction>(map.name(), name,
                                                type.empty() ? InputActionType::Button : ParseType(r, type, aw));
    action->id = r.String(ja, "id", aw, false);
    action->expectedControlType = r.String(ja, "expectedControlType", aw, false);
    action->interactions = r.String(ja, "interactions", aw, false);
    map.actions().push_back(std::move(action));
  }
}

// The bindings of one map; a composite's parts follow the composite.
void ReadBindings(const Reader& r, const json& jm, const std::string& where, InputActionMap& map) {
  const json& bindings = r.Array(jm, "bindings", where);
  // These two carry over from one binding to the next: a part has to follow its composite,
  // directly or after other parts.
  bool inComposite = false;
  InputAction* compositeAction = nullptr;
  for (size_t b = 0; b < bindings.size(); ++b) {
    std::string bw = where + ".bindings[" + std::to_string(b) + "]";
    const json& jb = bindings[b];
    if (!jb.is_object()) r.Fail(bw, "must be an object");
    InputBinding binding;
    binding.name = r.String(jb, "name", bw, false);
    binding.id = r.String(jb, "id", bw, false);
    binding.path = r.String(jb, "path", bw, true);
    binding.interactions = r.String(jb, "interactions", bw, false);
    binding.processors = r.String(jb, "processors", bw, false);
    binding.groups = r.String(jb, "groups", bw, false);
    binding.action = r.String(jb, "action", bw, false);
    binding.isComposite = r.Bool(jb, "isComposite", bw);
    binding.isPartOfComposite = r.Bool(jb, "isPartOfComposite", bw);
    InputAction* target = nullptr;
    if (binding.isPartOfComposite) {
      if (!inComposite) r.Fail(bw, "a composite part without a composite before it");
      // The part goes to its composite's action; its own "action" text is stored but not looked
      // up.
      target = compositeAction;
    } else {
      target = map.FindAction(binding.action);
      if (!target) r.Fail(bw, "binds to unknown action \"" + binding.action + "\" of map \"" + map.name() + "\"");
      // A plain binding ends the run. In the order composite, up, plain, down, the last entry is
      // therefore rejected.
      inComposite = binding.isComposite;
      compositeAction = target;
    }
    // The order of the list is kept, since InputAction::ComputeValue takes the entries right
    // behind a composite as its parts.
    target->bindings.push_back(std::move(binding));
  }
}

std::vector<InputControlScheme> ReadSchemes(const Reader& r, const json& root) {
  std::vector<InputControlScheme> out;
  const json& schemes = r.Array(root, "controlSchemes", "top level");
  for (size_t s = 0; s < schemes.size(); ++s) {
    std::string sw = "controlSchemes[" + std::to_string(s) + "]";
    const json& js = schemes[s];
    if (!js.is_object()) r.Fail(sw, "must be an object");
    InputControlScheme scheme;
    scheme.name = r.String(js, "name", sw, true);
    scheme.bindingGroup = r.String(js, "bindingGroup", sw, false);
    // A scheme without "devices" is accepted and gets an empty list.
    const json& devices = r.Array(js, "devices", sw);
    for (size_t d = 0; d < devices.size(); ++d) {
      std::string dw = sw + ".devices[" + std::to_string(d) + "]";
      if (!devices[d].is_object()) r.Fail(dw, "must be an object");
      scheme.devices.push_back(r.String(devices[d], "devicePath", dw, true));
    }
    out.push_back(std::move(scheme));
  }
  return out;
}

}  // namespace

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view text, std::string_view source) {
  Reader r(source);
  platform::JsonError jsonError;
  std::optional<json> parsed = platform::ReadJson(text, jsonError);
  if (!parsed) {
    // A line number of zero or less means no position is known, so the message names the whole
    // document.
    r.Fail(jsonError.line > 0
               ? "line " + std::to_string(jsonError.line) + ", column " + std::to_string(jsonError.column)
               : std::string("document"),
           "not valid JSON: " + jsonError.what);
  }
  const json& root = *parsed;
  if (!root.is_object()) r.Fail("top level", "must be an object");

  auto asset = std::make_unique<InputActionAsset>();
  asset->name_ = r.String(root, "name", "top level", false);

  const json& maps = r.Array(root, "maps", "top level");
  for (size_t m = 0; m < maps.size(); ++m) {
    std::string where = "maps[" + std::to_string(m) + "]";
    const json& jm = maps[m];
    if (!jm.is_object()) r.Fail(where, "must be an object");
    auto map = std::make_unique<InputActionMap>(r.String(jm, "name", where, true));
    // The new map is not in the asset yet, so this finds only earlier maps.
    if (asset->FindActionMap(map->name())) r.Fail(where, "a second map named \"" + map->name() + "\"");
    map->id = r.String(jm, "id", where, false);

    ReadActions(r, jm, where, *map);
    ReadBindings(r, jm, where, *map);
    asset->maps_.push_back(std::move(map));
  }

  asset->schemes_ = ReadSchemes(r, root);
  return asset;
}

InputAction* InputActionMap::FindAction(std::string_view name) const {
  for (const auto& a : actions_)
    if (a->name() == name) return a.get();
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
  for (auto& a : actions_) a->Disable();
}

// One enabled action is enough; a map without actions is never enabled.
bool InputActionMap::enabled() const {
  return std::any_of(actions_.begin(), actions_.end(), [](const auto& a) { return a->enabled(); });
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view name) const {
  for (const auto& m : maps_)
    if (m->name() == name) return m.get();
  return nullptr;
}

// Splits at the first slash, so "UI/Nav/Up" looks for the action "Nav/Up" in the map "UI". Without
// a slash the maps are searched in file order and the first match wins, even if later maps have an
// action of that name.
InputAction* InputActionAsset::FindAction(std::string_view path) const {
  size_t slash = path.find('/');
  if (slash == std::string_view::npos) {
    for (const auto& m : maps_)
      if (InputAction* a = m->FindAction(path)) return a;
    return nullptr;
  }
  InputActionMap* map = FindActionMap(path.substr(0, slash));
  return map ? map->FindAction(path.substr(slash + 1)) : nullptr;
}

// For callers that cannot go on without the action: throws where FindAction would return nullptr.
InputAction& InputActionAsset::GetAction(std::string_view path) const {
  InputAction* a = FindAction(path);
  if (!a)
    throw InputAssetError((name_.empty() ? std::string("input asset") : name_) + ": no action \"" + std::string(path) +
                          "\"");
  return *a;
}

// Compares the path text exactly and also sees composites and their parts. The pointer leads into
// an action's bindings vector, so adding or removing bindings there can invalidate it.
const InputBinding* InputActionAsset::FindBinding(std::string_view path) const {
  for (const auto& m : maps_)
    for (const auto& a : m->actions())
      for (const auto& b : a->bindings)
        if (b.path == path) return &b;
  return nullptr;
}

// An empty group lifts the restriction. Nothing is evaluated here: a new mask takes effect at each
// action's next evaluation.
void InputActionAsset::SetBindingMask(std::string group) {
  bindingMask_ = std::move(group);
  for (auto& m : maps_)
    for (auto& a : m->actions()) a->SetBindingMask(bindingMask_);
}

// Value actions read their controls while being enabled, so attach the asset first; without a
// system that initial check finds zero.
void InputActionAsset::Enable() {
  for (auto& m : maps_) m->Enable();
}

void InputActionAsset::Disable() {
  for (auto& m : maps_) m->Disable();
}

// The maps and actions still exist while this body runs, since members are destroyed after it.
InputActionAsset::~InputActionAsset() {
  if (system_) system_->Remove(*this);
}

// Passing nullptr detaches the asset: its actions then read zero, and the destructor no longer
// calls the system.
void InputActionAsset::AttachTo(InputSystem* system) {
  system_ = system;
  for (auto& m : maps_)
    for (auto& a : m->actions()) a->Attach(system);
}

}  // namespace ir::engine
