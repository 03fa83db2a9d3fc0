// The decode-ahead ring of a streamed sound, taken from as the audio thread takes, in pieces of
// any size, while the feeder's thread tops it up: every frame comes out once and in order,
// across the ring's turns, a ring run dry, and a restart.

#include "sdl/audio/sound_stream.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "tests/sound/sound_fixture.h"

namespace talvek::sound {
namespace {

using sound_test::ScratchFolder;
using sound_test::WaitMs;

const sdl::MixFormat kMix = sdl::MixFormat::Float32(2, 44100);
constexpr std::size_t kFrames = 44100 * 7 / 2;  // three and a half turns of the ring

class SoundStreamTest : public ::testing::Test {
 protected:
  SoundStreamTest() : scratch_("talvek_sound_stream_test") {
    sound_test::WriteSound(Path(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, kFrames);
    const std::vector<unsigned char> bytes = sdl::DecodeWhole(SoundFile(Path()), kMix);
    whole_.resize(bytes.size() / sizeof(float));
    std::memcpy(whole_.data(), bytes.data(), bytes.size());
  }
  std::string Path() const { return scratch_.File("long.wav"); }

  // Takes `frames` frames in pieces of varying size, waking the feeder as the audio thread
  // does and waiting where the ring is dry, and checks each piece against the whole sound
  // from frame `from` on.
  static void TakeAndCompare(sdl::SoundStream& stream, sdl::StreamFeeder& feeder,
                             const std::vector<float>& whole, std::size_t from, std::size_t frames,
                             std::mt19937& pieces) {
    std::vector<float> piece(2 * 4096);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (std::size_t at = from; at < from + frames;) {
      const std::size_t wanted = std::min<std::size_t>(1 + pieces() % 4096, from + frames - at);
      const std::size_t got = stream.Take(piece.data(), wanted);
      ASSERT_EQ(std::memcmp(piece.data(), &whole[2 * at], 2 * got * sizeof(float)), 0)
          << "frames " << at << " to " << at + got;
      at += got;
      ASSERT_EQ(stream.Taken(), at);
      if (stream.WantsFrames()) feeder.Wake();
      if (got < wanted) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the ring stays dry";
        WaitMs(1);
      }
    }
  }

  ScratchFolder scratch_;
  std::vector<float> whole_;
};

TEST_F(SoundStreamTest, GivesEveryFrameOnceInOrderAcrossTheRingsTurns) {
  sdl::SoundStream stream(SoundFile(Path()), kMix);
  sdl::StreamFeeder feeder;
  feeder.Add(stream);
  EXPECT_EQ(stream.Length(), kFrames);
  std::mt19937 pieces(11);
  // Taking faster than any sound plays runs the ring dry again and again; the feeder fills
  // it from where it was.
  TakeAndCompare(stream, feeder, whole_, 0, kFrames, pieces);
  std::vector<float> piece(2 * 64);
  EXPECT_EQ(stream.Take(piece.data(), 64), 0u);
  EXPECT_TRUE(stream.Finished());
  feeder.Remove(stream);
}

TEST_F(SoundStreamTest, HoldsWhatIsDecodedWhileNothingTakesAndGoesOnFromThere) {
  sdl::SoundStream stream(SoundFile(Path()), kMix);
  sdl::StreamFeeder feeder;
  feeder.Add(stream);
  std::mt19937 pieces(12);
  TakeAndCompare(stream, feeder, whole_, 0, 60000, pieces);
  // A stopped channel: the feeder tops the ring up and waits.
  for (int i = 0; i < 2000 && stream.WantsFrames(); ++i) WaitMs(5);
  EXPECT_FALSE(stream.WantsFrames());
  WaitMs(100);
  EXPECT_EQ(stream.Taken(), 60000u);
  TakeAndCompare(stream, feeder, whole_, 60000, kFrames - 60000, pieces);
  EXPECT_TRUE(stream.Finished());
  feeder.Remove(stream);
}

TEST_F(SoundStreamTest, RestartGoesBackToTheFirstFrameWithTheRingFull) {
  sdl::SoundStream stream(SoundFile(Path()), kMix);
  sdl::StreamFeeder feeder;
  feeder.Add(stream);
  std::mt19937 pieces(13);
  TakeAndCompare(stream, feeder, whole_, 0, 100000, pieces);
  stream.Restart();
  EXPECT_EQ(stream.Taken(), 0u);
  EXPECT_FALSE(stream.WantsFrames());
  TakeAndCompare(stream, feeder, whole_, 0, kFrames, pieces);
  EXPECT_TRUE(stream.Finished());
  stream.Restart();
  EXPECT_FALSE(stream.Finished());
  TakeAndCompare(stream, feeder, whole_, 0, 1000, pieces);
  feeder.Remove(stream);
}

// A sound shorter than the ring is decoded whole at once and needs no feeder at all.
TEST_F(SoundStreamTest, ASoundShorterThanTheRingIsDecodedAtOnce) {
  const std::string path = scratch_.File("short.wav");
  sound_test::WriteSound(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 5000);
  sdl::SoundStream stream(SoundFile(path), kMix);
  EXPECT_FALSE(stream.WantsFrames());
  std::vector<float> piece(2 * 6000);
  EXPECT_EQ(stream.Take(piece.data(), 6000), 5000u);
  EXPECT_TRUE(stream.Finished());
}

}  // namespace
}  // namespace talvek::sound
