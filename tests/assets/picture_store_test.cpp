#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "assets/pictures.h"
#include "tests/assets/support.h"

namespace talvek::assets {
namespace {

TEST(PictureStore, UnknownNameThrowsNamingIt) {
  try {
    testing::Store().Get("Form7.Image1");
    FAIL() << "no exception";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("Form7.Image1"), std::string::npos) << e.what();
  }
  EXPECT_THROW(testing::Store().Get(""), std::out_of_range);
  EXPECT_THROW(testing::Store().Get("Form3.Image5.bmp"), std::out_of_range);
}

// Several threads asking for the same JPEGs at once, while the store's own decoders may be on
// them too, all get the one decoded picture.
TEST(PictureStore, ConcurrentGetsShareOneDecode) {
  PictureStore store;
  const char* names[] = {"Form4.Image2", "Form3.Image1", "Form5.Image3", "Form6.Image16",
                         "Form3.Image5"};
  std::vector<std::vector<const render::Picture*>> seen(4);
  std::vector<std::thread> threads;
  for (auto& mine : seen) {
    threads.emplace_back([&store, &names, &mine] {
      for (const char* name : names) mine.push_back(&store.Get(name));
    });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& mine : seen) EXPECT_EQ(mine, seen.front());
  EXPECT_EQ(seen.front()[0]->Width(), 10000);
  EXPECT_FALSE(seen.front()[0]->Empty());
}

// A store dropped at once must stop its decoders cleanly, whatever they were doing.
TEST(PictureStore, DestroyedBeforeDecodingEnds) {
  for (int i = 0; i < 3; ++i) {
    PictureStore store;
    EXPECT_EQ(store.Get("Form4.Image19").Width(), 10);
  }
}

}  // namespace
}  // namespace talvek::assets
