/*
 * Checks how engine time drives fixed steps, delayed calls and coroutines, by stepping frames by
 * hand and reading what a recording component noted. The fixture's clock adds 1/30 s per frame
 * unless a test sets another length, so frame counts translate directly into seconds. Coroutines
 * and delayed calls append to a list on their component, and the test compares that list after a
 * given number of frames. A coroutine runs up to its first wait inside StartCoroutine, while the
 * parts after a wait need frames to pass.
 */
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/coroutine.h"
#include "engine_fixture.h"

namespace ir::engine::test {
namespace {

// Records what the engine calls on it, with the frame and game time.
class Recorder : public Behaviour {
public:
  std::vector<std::string> calls;
  int fixedSteps = 0, updates = 0;

  void Note(const std::string& what) { calls.push_back(what); }
  using Behaviour::Invoke;

  Coroutine GameWait(float s) {
    Note("game-start");
    co_await WaitForSeconds(s);
    Note("game-done");
  }
  Coroutine RealWait(float s) {
    Note("real-start");
    co_await WaitForSecondsRealtime(s);
    Note("real-done");
  }
  Coroutine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame();
      Note("frame " + std::to_string(engine().time().frameCount()));
    }
  }
  Coroutine EndOfFrameOnce() {
    co_await EndOfFrame();
    Note("eof " + std::to_string(engine().time().frameCount()));
  }

protected:
  void Awake() override {
    // Invoke finds a method by this string, so a name has to be registered before a test can call
    // it.
    RegisterMethod("resetExitValue", [this] { Note("resetExitValue"); });
    RegisterMethod("Tick", [this] { Note("tick"); });
  }
  void FixedUpdate() override { ++fixedSteps; }
  void Update() override { ++updates; }
};

class TimeTest : public EngineTest {
protected:
  Recorder* rec = nullptr;
  void SetUp() override {
    Load([this](Scene& s) { rec = &s.CreateGameObject("Rec").AddComponent<Recorder>(); });
  }
};

TEST_F(TimeTest, FixedStepsFollowTheAccumulatedGameTime) {
  // A fixed step is 0.02 s of game time: 0.1 s gives 5 steps, and a frame cut to 1/3 s holds 16
  // whole ones.
  struct Case {
    double frame;
    float scale;
    int frames;
    int steps;
  } cases[] = {
      {0.1, 1, 1, 5},       // a long frame counts all its steps
      {1.0 / 30, 1, 3, 5},  // 0.1 s over three frames
      {0.01, 1, 4, 2},      // short frames accumulate
      {0.1, 0.5f, 2, 5},    // half speed
      {0.1, 0, 10, 0},      // stopped
      {2.0, 1, 1, 16},      // capped at maximumDeltaTime (1/3 s)
  };
  for (const auto& c : cases) {
    // A fresh engine per case starts with nothing accumulated, so leftover time from one case
    // cannot add a step to the next.
    Engine e(log, random);
    static_cast<VirtualClock&>(e.clock()).SetFrameSeconds(c.frame);
    e.time().SetTimeScale(c.scale);
    e.sceneManager().Register("S", [](Scene&) {});
    e.sceneManager().LoadSceneNow("S");
    auto& r = e.activeScene()->CreateGameObject("R").AddComponent<Recorder>();
    for (int i = 0; i < c.frames; ++i) e.Frame();
    EXPECT_EQ(r.fixedSteps, c.steps) << "frame " << c.frame << " scale " << c.scale;
    EXPECT_EQ(r.updates, c.frames);
  }
}

TEST_F(TimeTest, GameAndRealTimeAdvance) {
  clock().SetFrameSeconds(0.05);
  // Four frames of 0.05 s make 0.2 s of real time but 0.1 s of game time.
  engine.time().SetTimeScale(0.5f);
  Frames(4);
  EXPECT_NEAR(engine.time().time(), 0.1, 1e-9);
  EXPECT_NEAR(engine.time().realtimeSinceStartup(), 0.2, 1e-9);
  EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.025f);
  EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 0.05f);
  EXPECT_EQ(engine.time().frameCount(), 4);
  // A negative scale is stored as 0, so game time can stop but not run backwards.
  engine.time().SetTimeScale(-3);
  EXPECT_EQ(engine.time().timeScale(), 0);
}

TEST_F(TimeTest, InvokeRunsOnGameTimeAndStopsAtTimeScaleZero) {
  rec->Invoke(rec, "resetExitValue", 0.2f);
  EXPECT_TRUE(rec->IsInvoking("resetExitValue"));
  Frames(5);  // 0.1667 s
  EXPECT_TRUE(rec->calls.empty());
  engine.time().SetTimeScale(0);
  // Stopped frames add nothing to the 0.1667 s already waited, so one frame after resuming
  // completes the 0.2 s.
  Frames(100);
  EXPECT_TRUE(rec->calls.empty());
  engine.time().SetTimeScale(1);
  Frames(1);  // 0.2 s
  EXPECT_EQ(rec->calls, std::vector<std::string>{"resetExitValue"});
  EXPECT_FALSE(rec->IsInvoking());
}

TEST_F(TimeTest, CancelInvokeByNameOrAll) {
  rec->Invoke("resetExitValue", 0.1f);
  rec->Invoke("Tick", 0.1f);
  rec->CancelInvoke("Tick");
  EXPECT_FALSE(rec->IsInvoking("Tick"));
  EXPECT_TRUE(rec->IsInvoking());
  // Four frames make 0.1333 s, past the 0.1 s delay, so the call that was not cancelled has run
  // once.
  Frames(4);
  EXPECT_EQ(rec->calls, std::vector<std::string>{"resetExitValue"});
  rec->InvokeRepeating("Tick", 0, 0.1f);
  Frames(7);  // frames 5..11: ticks at 0.1667 (next frame), 0.2333, 0.3333
  EXPECT_EQ(rec->calls.size(), 4u);
  rec->CancelInvoke();
  Frames(10);
  EXPECT_EQ(rec->calls.size(), 4u);
}

TEST_F(TimeTest, MissingInvokeMethodIsLogged) {
  rec->Invoke("NoSuchMethod", 0);
  Frames(1);
  EXPECT_TRUE(capture->Contains("Rec.NoSuchMethod"));
}

TEST_F(TimeTest, GameSecondsStopWhilePausedButRealSecondsDoNot) {
  rec->StartCoroutine(rec->GameWait(0.4f));
  rec->StartCoroutine(rec->RealWait(0.4f));
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"game-start", "real-start"}));
  engine.time().SetTimeScale(0);
  Frames(12);  // 0.4 s real
  EXPECT_EQ(rec->calls.back(), "real-done");
  EXPECT_EQ(rec->calls.size(), 3u);
  engine.time().SetTimeScale(1);
  // The pause used up none of the game wait: 11 frames give 0.3667 s, and the twelfth reaches 0.4
  // s.
  Frames(11);
  EXPECT_EQ(rec->calls.size(), 3u);
  Frames(1);
  EXPECT_EQ(rec->calls.back(), "game-done");
}

TEST_F(TimeTest, NextFrameAndEndOfFrame) {
  Frames(1);
  rec->StartCoroutine(rec->Frames(2));
  rec->StartCoroutine(rec->EndOfFrameOnce());
  EXPECT_TRUE(rec->calls.empty());
  Frames(1);
  // Started between frames: end-of-frame is the next frame's step 6.
  EXPECT_EQ(rec->calls, (std::vector<std::string>{"frame 2", "eof 2"}));
  engine.time().SetTimeScale(0);  // frames still come
  Frames(1);
  EXPECT_EQ(rec->calls.back(), "frame 3");
}

TEST_F(TimeTest, DisablingOrDestroyingTheOwnerStopsItsSequences) {
  rec->StartCoroutine(rec->GameWait(0.1f));
  rec->SetEnabled(false);
  // Disabling drops the sequence at once, before another frame. The ten frames that follow would
  // have been enough for its 0.1 s wait.
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
  Frames(10);
  EXPECT_EQ(rec->calls, std::vector<std::string>{"game-start"});
  EXPECT_FALSE(rec->StartCoroutine(rec->GameWait(0.1f)));  // refused while disabled
  EXPECT_TRUE(capture->Contains("Coroutine couldn't be started"));

  rec->SetEnabled(true);
  rec->StartCoroutine(rec->GameWait(0.1f));
  // Deactivating the object stops the sequence just as disabling the component did.
  rec->gameObject().SetActive(false);
  Frames(10);
  EXPECT_EQ(std::count(rec->calls.begin(), rec->calls.end(), "game-done"), 0);

  rec->gameObject().SetActive(true);
  rec->StartCoroutine(rec->GameWait(0.1f));
  rec->Invoke("Tick", 0.1f);
  engine.activeScene()->Destroy(&rec->gameObject());
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

// A sequence that starts and stops others, and stops itself.
class Chain : public Behaviour {
public:
  std::vector<std::string> log;
  // Kept as a member so that the test can ask the scheduler about the child after the parent
  // stopped it.
  CoroutineHandle other;
  Coroutine Child() {
    log.push_back("child");
    // The wait outlasts the five frames the test runs, so the child ends by being stopped.
    co_await WaitForSeconds(10);
    log.push_back("child-late");
  }
  Coroutine Parent() {
    other = StartCoroutine(Child());
    co_await NextFrame();
    StopCoroutine(other);
    log.push_back("stopped-child");
    // Short takes two frames to pass 0.05 s (0.0333, then 0.0667), and the parent resumes after it
    // has ended.
    CoroutineHandle waited = StartCoroutine(Short());
    co_await WaitForCoroutine(waited);
    log.push_back("after-short");
  }
  Coroutine Short() {
    co_await WaitForSeconds(0.05f);
    log.push_back("short");
  }
  // Takes a pointer because the handle is not known until StartCoroutine returns. The first
  // NextFrame gives the caller time to store it before it is read, and the pointed-to handle must
  // stay alive until then.
  Coroutine SelfStop(CoroutineHandle* self) {
    co_await NextFrame();
    // Stopping the running sequence does not interrupt it: the code goes on to the next co_await
    // and is not resumed from there.
    StopCoroutine(*self);
    log.push_back("continues-to-next-wait");
    co_await NextFrame();
    log.push_back("never");
  }
};

TEST_F(EngineTest, SequencesStartAndStopEachOther) {
  Scene& s = Empty();
  auto& c = s.CreateGameObject("C").AddComponent<Chain>();
  c.StartCoroutine(c.Parent());
  Frames(5);
  EXPECT_EQ(c.log, (std::vector<std::string>{"child", "stopped-child", "short", "after-short"}));
  EXPECT_FALSE(engine.scheduler().IsRunning(c.other));

  CoroutineHandle self;
  c.log.clear();
  self = c.StartCoroutine(c.SelfStop(&self));
  Frames(3);
  EXPECT_EQ(c.log, std::vector<std::string>{"continues-to-next-wait"});
  EXPECT_EQ(engine.scheduler().runningCount(), 0u);
}

}  // namespace
}  // namespace ir::engine::test
