#pragma once
// The achievement side of the games service (Google Play Games) as the
// achievement manager sees it: report an achievement as fully reached. The
// service itself drops reports while the player is signed out; the manager
// makes them up by re-reporting everything at the next sign-in.
#include <string>
#include <string_view>
#include <vector>

namespace ir::game {

class IGamesService {
public:
  virtual ~IGamesService() = default;
  virtual void ReportAchievement(std::string_view achievementId) = 0;
};

// A stand-in that keeps every report it accepts, in order; while `signedIn`
// is false reports are dropped, as the real service does.
class RecordingGamesService : public IGamesService {
public:
  bool signedIn = true;
  std::vector<std::string> reported;

  void ReportAchievement(std::string_view achievementId) override {
    if (signedIn) reported.emplace_back(achievementId);
  }
};

}  // namespace ir::game
