#pragma once
// The content reference check (--check-content). Buttons name their handlers,
// animation clips their events, Invoke calls their methods, and scripts and
// docs/screens.md name objects, all as texts that are looked up only when
// they are used. The check builds every scene (the main scene once for each
// castle) and reports each such name that resolves to nothing, with where it
// was written, so a misspelt name fails a test instead of logging at play time.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace ir::engine {
class Scene;
}

namespace ir::app {

// What the built scenes offer to names: objects, the scene handlers and the
// methods behaviours registered for Invoke.
class ContentIndex {
public:
  // Activates every object of the scene, so that each behaviour has run its
  // Awake and registered its methods (a throwaway scene: its objects'
  // OnEnable runs too).
  static void WakeEveryObject(engine::Scene& scene);
  // Checks the scene's buttons and animators and remembers what it offers.
  // Problems are added as "<scene>: <what is wrong>".
  void Add(const engine::Scene& scene, std::vector<std::string>& problems);
  bool HasObject(const std::string& name) const;
  bool HasMethod(const std::string& name) const;

private:
  std::vector<std::string> objects_;
  std::vector<std::string> methods_;
};

// The names written in text, with the file and line that wrote them.
struct NamedReference {
  std::string name;
  std::string where;  // "file:line"
};
// `click <Name>` lines of a scenario script.
std::vector<NamedReference> ScriptObjectNames(const std::string& text, const std::string& file);
// The object names of the "Object names" section of docs/screens.md, with
// "Help0..2" and "SoundOn/Off" spelled out.
std::vector<NamedReference> DocObjectNames(const std::string& text, const std::string& file);
// The method names of the Invoke and InvokeRepeating calls of C++ code, not
// of its comments.
std::vector<NamedReference> InvokedNames(const std::string& text, const std::string& file);

// Builds every scene of a fresh headless game and checks every reference of
// the scenes, of tests/scenario/*.script, docs/screens.md and the sources
// below sourceDir/src. Prints each problem and a summary; 0 when all resolve.
int RunContentCheck(const std::filesystem::path& sourceDir, std::ostream& out, std::ostream& err);

}  // namespace ir::app
