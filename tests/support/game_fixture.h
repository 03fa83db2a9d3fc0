#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/game.h"
#include "tests/support/fake_host.h"

namespace talvek::testing {

// A whole game on a fake host, as the message loop leaves it at start-up: the title window
// shown, its watchdog running.
class GameTest : public ::testing::Test {
 protected:
  GameTest();

  app::Game& G() { return *game_; }
  battle::GameState& S() { return game_->state; }

  // Runs a form's timer handler, as the loop does when it is due.
  static void Tick(platform::Form& form) { form.Timer1.OnTimer(); }

  FakeHost host_;
  std::unique_ptr<app::Game> game_;

  static render::Typeface& SharedTypeface();
  static assets::PictureStore& SharedPictures();
};

}  // namespace talvek::testing
