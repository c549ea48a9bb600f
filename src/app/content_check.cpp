/*
 * Builds the game's scenes one after another in a headless game, gathers the names they offer in
 * one ContentIndex, and then looks up in it the names written in scripts, the screens document and
 * the sources. Buttons and animators are checked while their own scene is loaded, because the
 * index keeps names and no scene pointers. The texts come after the last scene, since a name may
 * belong to an object of just one of them. Findings from both phases go as finished lines into one
 * list, which is printed at the end and decides the exit code.
 */
#include "app/content_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <regex>
#include <sstream>

#include "app/command_line.h"
#include "content/landscape_scene.h"
#include "content/scene_registry.h"
#include "engine/animator.h"
#include "engine/button.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "game/core/game.h"
#include "game/state/config_response.h"
#include "platform/file_io.h"
#include "platform/log.h"

namespace ir::app {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Walks depth first and keeps duplicates: two objects of one name are stored twice, which makes no
// difference to a lookup.
void AddObjects(const engine::GameObject& o, std::vector<std::string>& out) {
  out.push_back(o.name());
  for (const engine::GameObject* child : o.children()) AddObjects(*child, out);
}

// Every name an animator's clips send to its own object.
void CheckAnimator(const engine::Animator& animator, const std::string& scene, std::vector<std::string>& problems) {
  const engine::AnimatorController* controller = animator.controller();
  if (!controller) return;
  const engine::GameObject& owner = animator.gameObject();
  for (const engine::AnimatorState& state : controller->states) {
    if (!state.clip) continue;
    for (const engine::AnimationEvent& event : state.clip->events) {
      // A method on a parent or child object does not count, since the components of the
      // animator's own object are the ones asked.
      const bool received = std::any_of(owner.components().begin(), owner.components().end(),
                                        [&](const auto& c) { return c->HasMethod(event.function); });
      if (!received)
        problems.push_back(fmt::format("{}: object \"{}\", clip \"{}\": the event \"{}\" at {} s reaches no method",
                                       scene, owner.Path(), state.clip->name, event.function, event.time));
    }
    for (const engine::AnimationTrack& track : state.clip->tracks) {
      // A track with an empty path names no object to look up. Other paths are resolved starting
      // from the animator's object.
      if (!track.path.empty() && !owner.Find(track.path))
        problems.push_back(fmt::format("{}: object \"{}\", clip \"{}\": the track's object \"{}\" does not exist",
                                       scene, owner.Path(), state.clip->name, track.path));
    }
  }
}

std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder,
                                              std::initializer_list<const char*> extensions) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code forms keep a missing folder from throwing: the loop body then does not run and
  // the list stays empty.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    // The extension includes its dot, so callers pass ".cpp" and not "cpp".
    const std::string ext = it->path().extension().string();
    if (std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return ext == e; }))
      files.push_back(it->path());
  }
  // Directory order is unspecified; sorting gives the problems the same order on each run.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Where(const std::string& file, int line) { return fmt::format("{}:{}", file, line); }

// "Help0..2" is Help0, Help1, Help2; "SoundOn/Off" is SoundOn and SoundOff.
std::vector<std::string> SpellOut(const std::string& token) {
  static const std::regex range(R"(^(\w*?)(\d+)\.\.(\d+)$)");
  static const std::regex alternative(R"(^(\w*?)(On)/(Off)$|^(\w*?)(In)/(Out)$)");
  std::smatch m;
  // The prefix is matched lazily so that the number keeps all its digits: "Help10..12" splits into
  // "Help", 10 and 12. A greedy prefix would take "Help1" and start counting at 0.
  if (std::regex_match(token, m, range)) {
    std::vector<std::string> out;
    for (int i = std::stoi(m[2]); i <= std::stoi(m[3]); ++i) out.push_back(m[1].str() + std::to_string(i));
    return out;
  }
  if (std::regex_match(token, m, alternative)) {
    // Groups 1 to 3 belong to On/Off and 4 to 6 to In/Out. Testing matched, not the text, tells
    // them apart even for a bare "On/Off", whose prefix is empty.
    if (m[1].matched) return {m[1].str() + "On", m[1].str() + "Off"};
    return {m[4].str() + "In", m[4].str() + "Out"};
  }
  return {token};
}

}  // namespace

namespace {
void WakeAll(engine::GameObject& o) {
  // Parents come before children, so when a child is switched on, the objects above it already
  // are.
  if (!o.activeSelf()) o.SetActive(true);
  for (engine::GameObject* child : o.children()) WakeAll(*child);
}
}  // namespace

void ContentIndex::WakeEveryObject(engine::Scene& scene) {
  // A copy: an OnEnable may add root objects while the list is walked.
  std::vector<engine::GameObject*> roots = scene.roots();
  for (engine::GameObject* root : roots) WakeAll(*root);
}

// Call this after WakeEveryObject: it records just the methods that are registered by then. Names
// add up over several calls, one for each scene.
void ContentIndex::Add(const engine::Scene& scene, std::vector<std::string>& problems) {
  for (const engine::GameObject* root : scene.roots()) AddObjects(*root, objects_);
  for (engine::Behaviour* b : scene.FindObjectsOfType<engine::Behaviour>()) {
    if (const auto* button = dynamic_cast<const engine::Button*>(b)) {
      for (const std::string& handler : button->onClick.namedHandlers()) {
        // Handlers are looked up in this scene alone and not stored in the index, so a handler
        // that another scene registers does not satisfy this button.
        if (!scene.handlers().Has(handler))
          problems.push_back(fmt::format("{}: button \"{}\": the handler \"{}\" is registered by nothing", scene.name(),
                                         b->gameObject().Path(), handler));
      }
    }
    if (const auto* animator = dynamic_cast<const engine::Animator*>(b))
      CheckAnimator(*animator, scene.name(), problems);
    // Many objects can carry the same behaviour, so methods are stored once each, unlike object
    // names.
    for (const std::string& method : b->methodNames())
      if (!Contains(methods_, method)) methods_.push_back(method);
  }
}

bool ContentIndex::HasObject(const std::string& name) const { return Contains(objects_, name); }
bool ContentIndex::HasMethod(const std::string& name) const { return Contains(methods_, name); }

std::vector<NamedReference> ScriptObjectNames(const std::string& text, const std::string& file) {
  static const std::regex click(R"(^\s*click\s+(\S+)\s*$)");
  std::vector<NamedReference> out;
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    std::smatch m;
    if (std::regex_match(line, m, click)) out.push_back({m[1].str(), Where(file, n)});
  }
  return out;
}

std::vector<NamedReference> DocObjectNames(const std::string& text, const std::string& file) {
  static const std::regex name(R"(`([A-Za-z][\w./]*)`)");
  std::vector<NamedReference> out;
  std::istringstream lines(text);
  std::string line;
  bool inSection = false;
  for (int n = 1; std::getline(lines, line); ++n) {
    // Each second-level heading opens or closes the section. A "### " heading does not start with
    // "## ", so subsections stay inside it.
    if (line.starts_with("## ")) inSection = line.starts_with("## Object names");
    if (!inSection || line.starts_with("## ")) continue;
    // The table's first column names the screen, not an object.
    std::string cells = line;
    if (line.starts_with("|")) {
      const auto second = line.find('|', 1);
      // For "| Menu | `Play` |" the second bar is at index 7 and the search starts there, leaving
      // out "Menu". A row without a second bar has no cells to search.
      cells = second == std::string::npos ? "" : line.substr(second);
    }
    for (auto it = std::sregex_iterator(cells.begin(), cells.end(), name); it != std::sregex_iterator(); ++it) {
      const std::string token = (*it)[1].str();
      // A file name such as `docs/automation.md` is no object.
      if (token.find('.') != std::string::npos && token.find("..") == std::string::npos) continue;
      // One token can become several references that share a place: "Help0..2" adds three.
      for (const std::string& spelled : SpellOut(token)) out.push_back({spelled, Where(file, n)});
    }
  }
  return out;
}

std::vector<NamedReference> InvokedNames(const std::string& text, const std::string& file) {
  // The word boundary keeps out longer names that end in Invoke, such as CancelInvoke. The name
  // has to be a literal on the same line as the parenthesis; one passed in a variable is not
  // collected.
  static const std::regex invoke(R"(\bInvoke(?:Repeating)?\(\s*"([^"]+)\")");
  std::vector<NamedReference> out;
  std::istringstream lines(text);
  std::string line;
  for (int n = 1; std::getline(lines, line); ++n) {
    // Without "//" the find gives npos, and substr then returns the whole line.
    const std::string code = line.substr(0, line.find("//"));  // not in comments
    for (auto it = std::sregex_iterator(code.begin(), code.end(), invoke); it != std::sregex_iterator(); ++it)
      out.push_back({(*it)[1].str(), Where(file, n)});
  }
  return out;
}

// Failures before the first scene go to err and return kExitStartupFailed; unresolved names go to
// out and return kExitScriptFailed, so a caller can tell the two apart.
int RunContentCheck(const std::filesystem::path& sourceDir, std::ostream& out, std::ostream& err) {
  game::GameOptions options;
  options.assetsDir = sourceDir / "assets";
  options.seed = 1;
  options.headless = true;
  std::string error;
  std::unique_ptr<game::Game> game = game::Game::Create(options, {}, error);
  if (!game) {
    err << "iron-rampart: --check-content: the game could not be made: " << error << "\n";
    return kExitStartupFailed;
  }
  const auto sheet =
      game::LoadBalanceSheetFile(options.BalanceSheetPath().string(), game->global(), game->balanceTables());
  if (sheet.error) {
    err << "iron-rampart: --check-content: " << sheet.Message() << "\n";
    return kExitStartupFailed;
  }
  // Silent battles: the check needs the scenes' objects, not their sounds.
  auto process = std::make_shared<content::LandscapeProcess>();
  game->services().resolver.Register<content::LandscapeProcess>(process);
  content::RegisterScenes(*game);

  std::vector<std::string> problems;
  ContentIndex index;
  engine::SceneManager& scenes = game->engine().sceneManager();
  int built = 0;
  // An unregistered scene is a problem of its own and is left out of the built count. For the
  // others the order matters: load, run a frame, wake the objects, and index last, when the
  // registrations are in.
  auto build = [&](std::string_view name) {
    if (!scenes.LoadSceneNow(name)) {
      problems.push_back(fmt::format("the scene \"{}\" is not registered", name));
      return;
    }
    game->engine().Frame();  // Start runs, and with it the last registrations
    engine::Scene& scene = *game->engine().activeScene();
    ContentIndex::WakeEveryObject(scene);
    index.Add(scene, problems);
    ++built;
  };
  build(content::kLoadingSceneName);
  for (int castle = 0; castle < 3; ++castle) {
    // Set before the load, which builds the scene for the current level. A problem's text names
    // the scene but not the castle, so one that all three share is listed three times.
    game->global().levelId = castle;
    build(content::kMainSceneName);
  }

  // Returns how many names were looked up, resolved or not, for the summary's count.
  const auto check = [&](const std::vector<NamedReference>& refs, const char* kind, auto&& resolves) {
    for (const NamedReference& r : refs)
      if (!resolves(r.name)) problems.push_back(fmt::format("{}: {} \"{}\" does not exist", r.where, kind, r.name));
    return refs.size();
  };
  const auto relative = [&](const std::filesystem::path& p) { return p.lexically_relative(sourceDir).string(); };
  const auto read = [&](const std::filesystem::path& p) {
    // An unreadable file adds one problem and then counts as empty text, so the check carries on
    // with the other files.
    std::optional<std::string> text = platform::ReadWholeFile(p);
    if (!text) problems.push_back(fmt::format("{}: cannot be read", relative(p)));
    return text.value_or("");
  };
  // A name passes if at least one of the built scenes has it; the texts do not say which scene
  // they mean.
  const auto object = [&](const std::string& n) { return index.HasObject(n); };
  const auto method = [&](const std::string& n) { return index.HasMethod(n); };
  size_t names = 0;
  for (const auto& file : FilesBelow(sourceDir / "tests" / "scenario", {".script"}))
    names += check(ScriptObjectNames(read(file), relative(file)), "the object", object);
  const auto doc = sourceDir / "docs" / "screens.md";
  names += check(DocObjectNames(read(doc), relative(doc)), "the object", object);
  for (const auto& file : FilesBelow(sourceDir / "src", {".cpp", ".h"}))
    names += check(InvokedNames(read(file), relative(file)), "the Invoke method", method);

  for (const std::string& p : problems) out << "check-content: " << p << "\n";
  out << fmt::format("check-content: {} scenes built, {} written names checked, {} problem{}\n", built, names,
                     problems.size(), problems.size() == 1 ? "" : "s");
  return problems.empty() ? kExitOk : kExitScriptFailed;
}

}  // namespace ir::app
