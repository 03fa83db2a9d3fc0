// What recording the journal costs a battle tick: the same boss-fight tick at 1920 x 1080 on
// the headless host, once as it is and once with every answer and event recorded, and the
// recording of one tick's records alone, beside the floor of touching a whole frame's memory
// once in the same run. The target: recording costs less than 2 % of the tick.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/application.h"
#include "bench/floor.h"
#include "platform/dispatcher.h"
#include "platform/journal/journal_writer.h"
#include "platform/journal/recording_host.h"
#include "tests/support/fake_host.h"
#include "tests/support/game_fixture.h"

namespace talvek::platform::journal {
namespace {

struct Battle {
  explicit Battle(bool record) {
    host.fullWidth = bench::kFloorWidth;
    host.fullHeight = bench::kFloorHeight;
    Host* gameHost = &host;
    if (record) {
      writer = std::make_unique<JournalWriter>(JournalHeader{"bench", "bench", {}});
      recording = std::make_unique<RecordingHost>(host, *writer);
      gameHost = recording.get();
    }
    application = std::make_unique<app::Application>(*gameHost, testing::GameTest::SharedTypeface(),
                                                     testing::GameTest::SharedPictures());
    std::vector<Form*> forms = {&application->Form1, &application->Form2, &application->Form3,
                                &application->Form4, &application->Form5, &application->Form6};
    host.Attach(forms);
    dispatcher = std::make_unique<Dispatcher>(forms);
    if (recording) recording->Observe(*dispatcher);
    host.dispatcher = dispatcher.get();
    application->Form1.Show();
    application->Form1.Button1Click();
    application->Form2.Image1Click();
    application->state.Level = 1;
    application->state.FrigatesLeft = 0;
    host.keysDown = {Key::F1, Key::Up};
  }

  void Tick() {
    application->state.PlayerStructure = 50;
    application->state.BossStructure = 100;
    host.timeOfDay += 30;
    GameEvent tick;
    tick.form = 3;
    dispatcher->Deliver(tick);
    host.presented.clear();
    host.sounds.clear();
  }

  testing::FakeHost host;
  std::unique_ptr<JournalWriter> writer;
  std::unique_ptr<RecordingHost> recording;
  std::unique_ptr<app::Application> application;
  std::unique_ptr<Dispatcher> dispatcher;
};

void BM_BossFightTick(benchmark::State& state) {
  Battle battle(state.range(0) != 0);
  for (auto _ : state) {
    battle.Tick();
    benchmark::DoNotOptimize(battle.application->FrameSurface.Pixels());
  }
  state.SetLabel(state.range(0) ? "recorded" : "not recorded");
}
BENCHMARK(BM_BossFightTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The recording part alone: what one battle tick adds (its event, the time of day, nine key
// reads, the hand-over to the compressing thread).
void BM_RecordATick(benchmark::State& state) {
  JournalWriter writer({"bench", "bench", {}});
  std::int64_t us = 0;
  for (auto _ : state) {
    GameEvent tick;
    tick.form = 3;
    writer.Records().Event(tick, us += 30'000);
    writer.Commit();
    writer.Records().TimeOfDay(static_cast<std::int32_t>(us / 1000));
    for (int k = 0; k < 9; ++k) writer.Records().Key(static_cast<Key>(k), k == 4);
  }
}
BENCHMARK(BM_RecordATick);

}  // namespace
}  // namespace talvek::platform::journal
