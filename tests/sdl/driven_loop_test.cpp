#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "headless/headless_host.h"
#include "platform/driven_host.h"
#include "platform/form.h"
#include "sdl/sdl_host.h"
#include "tests/support/game_fixture.h"

namespace talvek {
namespace {

using platform::EventDriver;

// A driver of one event, a tick of the first form due `dueUs` after the run began, and then
// the end of the run.
class OneLateTick final : public EventDriver {
 public:
  explicit OneLateTick(std::int64_t dueUs) : dueUs_(dueUs) {}
  void Attached(platform::Dispatcher&) override {}
  Step Take() override {
    Step step;
    if (taken_++ > 0) return step;
    step.kind = Step::Kind::Event;
    step.event.kind = platform::GameEvent::Kind::Timer;
    step.event.form = 0;
    step.dueUs = dueUs_;
    return step;
  }
  void Delivered() override {}

 private:
  std::int64_t dueUs_;
  int taken_ = 0;
};

// Every driven host runs the idle hook at least every 100 ms while it waits for the next event,
// as the journal's writer and the settings rely on: a second's wait takes many calls before
// the event is delivered. (The SDL host runs on SDL's off-screen video driver.)
TEST(DrivenLoopTest, TheIdleHookRunsWhileTheHostWaits) {
  struct Case {
    const char* host;
    std::function<std::unique_ptr<platform::DrivenHost>()> make;
  };
  const Case cases[] = {
      {"headless", [] { return std::make_unique<headless::HeadlessHost>(); }},
      {"SDL", [] { return std::make_unique<sdl::SdlHost>(); }},
  };
  for (const Case& c : cases) {
    const std::unique_ptr<platform::DrivenHost> host = c.make();
    platform::Form store(*host, platform::FormKind::Store, "store", 0, 0, 1000, false);
    int idle = 0, idleBeforeTick = -1;
    host->OnIdle = [&](std::int64_t) { ++idle; };
    store.Timer1.OnTimer = [&] { idleBeforeTick = idle; };
    OneLateTick driver(1'000'000);
    EXPECT_TRUE(host->RunDriven({&store}, testing::GameTest::SharedTypeface(), driver)) << c.host;
    EXPECT_GE(idleBeforeTick, 5) << c.host << ": a call every 100 ms would be 10";
  }
}

}  // namespace
}  // namespace talvek
