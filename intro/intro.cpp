#include "intro/intro.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "battle/state.h"
#include "game/context.h"
#include "game/hint.h"

namespace talvek::intro {

namespace {

using battle::GameState;
using render::FrameSurface;
using render::Point;
namespace colour = render::colour;

constexpr std::string_view kVersionText = "1.5 08/12/09";

// The letterbox bands cover rows 0 to kBandDepth and the same depth from the bottom edge; the
// red lines and the streaks run along their inner edges.
constexpr int kBandDepth = 100;
constexpr int kBackdropWidth = 2500;
constexpr int kCreditsEnd = -300;
constexpr int kCreditLineSpacing = 18;
// The second logo's left edge lies this far left of the centre column.
constexpr int kSecondLogoHalf = 200;

// Every point of the intro hangs off the window's centre, read at the moment of use.
Point Centre(const platform::Form& form) {
  return {form.ClientWidth() / 2, form.ClientHeight() / 2};
}

// The exhaust's bases. A particle's offset is measured from each of them: the test base decides
// when it respawns, the two emitter bases put its dots behind the large ship's two nozzles.
Point TestBase(Point c) {
  return {c.x - 179, c.y - 133};
}
Point FirstEmitter(Point c) {
  return {c.x - 451, c.y - 192};
}
Point SecondEmitter(Point c) {
  return {c.x - 306, c.y - 245};
}

// A particle spawns at this offset from the bases, which puts its two dots on the large ship's
// nozzles, the points (180, 136) and (325, 83) of its picture; it leaves them at 10 to 29
// pixels a tick.
constexpr Point kExhaustSpawn{219, 114};
constexpr int kExhaustSlowest = 10;
constexpr int kExhaustSpeeds = 20;

using render::Line;

// A line to the diagonal neighbour sets exactly the one pixel p.
void Dot(FrameSurface& surface, Point p) {
  Line(surface, p.x, p.y, p.x + 1, p.y + 1);
}

void Backdrop(game::Context& context) {
  const GameState& s = context.state;
  context.FrameSurface.Draw(-s.IntroPanX, 100 - s.IntroPanX / 3,
                            context.pictures.Get("Form3.Image1"));
}

// One pixel on every second tick until the backdrop's right edge meets the window's; the new
// position shows from the next tick.
void Pan(game::Context& context, const platform::Form& form) {
  GameState& s = context.state;
  if (s.IntroPanPhase > 1) s.IntroPanPhase = 0;
  if (s.IntroPanPhase == 0 && form.ClientWidth() < kBackdropWidth - s.IntroPanX) ++s.IntroPanX;
  ++s.IntroPanPhase;
}

void Countdown(GameState& s) {
  if (s.IntroCountdown > 0) s.IntroCountdown -= 10;
}

// The colour of a spark by its age plus flicker: white up to 9, yellow to 15, red to 25, then
// black, so an old spark fades into the backdrop before it respawns.
render::Colour SparkColour(int age) {
  render::Colour c = colour::White;
  if (age > 9) c = colour::Yellow;
  if (age > 15) c = colour::Red;
  if (age > 25) c = colour::Black;
  return c;
}

void Jitter(game::Context& context, std::size_t i) {
  GameState& s = context.state;
  switch (context.random.Random(4) + 1) {
    case 1:
      s.ExhaustX[i] += context.random.Random(3);
      break;
    case 2:
      s.ExhaustX[i] -= context.random.Random(3);
      break;
    case 3:
      s.ExhaustY[i] += context.random.Random(3);
      break;
    default:
      s.ExhaustY[i] -= context.random.Random(3);
      break;
  }
}

// A particle respawns once its test point has left the open area (left of the window or above
// the top band's edge), judged from where it stood before this tick's move; a respawned
// particle is drawn at its spawn points in the colour of its old age. The random draws keep
// this order: flicker, jitter direction and amount, respawn speed.
void ExhaustParticle(game::Context& context, const platform::Form& form, std::size_t i) {
  GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;

  surface.Pen.Color(SparkColour(s.ExhaustAge[i] + context.random.Random(3) + 1));

  const Point test = TestBase(Centre(form));
  const Point t{test.x + s.ExhaustX[i], test.y + s.ExhaustY[i]};

  s.ExhaustX[i] -= s.ExhaustSpeed[i];
  s.ExhaustY[i] -= s.ExhaustSpeed[i] / 3;
  ++s.ExhaustAge[i];
  Jitter(context, i);
  if (t.x < 0 || t.y < kBandDepth) SpawnExhaustParticle(context, i);

  if (s.IntroCountdown < 1) {
    const Point first = FirstEmitter(Centre(form));
    const Point second = SecondEmitter(Centre(form));
    Dot(surface, {first.x + s.ExhaustX[i], first.y + s.ExhaustY[i]});
    Dot(surface, {second.x + s.ExhaustX[i], second.y + s.ExhaustY[i]});
  }
}

void Exhaust(game::Context& context, const platform::Form& form) {
  for (std::size_t i = 0; i < context.state.ExhaustX.size(); ++i) ExhaustParticle(context, form, i);
}

// Each line carries a black shadow one pixel right and down.
void Credits(game::Context& context, const platform::Form& form) {
  const GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  surface.Font.Color(colour::White);
  surface.Font.Size(12);
  surface.Brush.Style(render::BrushStyle::Clear);
  for (int k = 1; k <= static_cast<int>(s.CreditLines.size()); ++k) {
    const std::string& line = s.CreditLines[static_cast<std::size_t>(k - 1)];
    const int y = s.CreditsTop + kCreditLineSpacing * k;
    render::RimmedTextOut(surface, form.ClientWidth() - 250, y, line, render::kShadow);
  }
}

// The block rises until every line lies under the top band.
void Scroll(GameState& s) {
  if (s.CreditsTop > kCreditsEnd) s.CreditsTop -= 2;
}

void LetterboxBands(game::Context& context, const platform::Form& form) {
  FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(colour::Black);
  for (int y = 0; y <= kBandDepth; ++y) {
    Line(surface, 0, y, form.ClientWidth(), y);
    Line(surface, 0, form.ClientHeight() - y, form.ClientWidth(), form.ClientHeight() - y);
  }
}

// Drawn over the exhaust, so the trails seem to leave from behind the ship.
void LargeShip(game::Context& context, const platform::Form& form) {
  const Point c = Centre(form);
  context.FrameSurface.Draw(c.x - 412, c.y - 214, context.pictures.Get("Form3.Image2"));
}

void BorderLines(game::Context& context, const platform::Form& form) {
  FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(colour::Red);
  Line(surface, 0, kBandDepth, form.ClientWidth(), kBandDepth);
  const int bottom = form.ClientHeight() - kBandDepth;
  Line(surface, 0, bottom, form.ClientWidth(), bottom);
}

// A streak that lands exactly on the right edge stays there for the tick, drawn just outside
// the window; only one beyond it starts over at the left.
void StarStreaks(game::Context& context, const platform::Form& form) {
  GameState& s = context.state;
  FrameSurface& surface = context.FrameSurface;
  surface.Pen.Color(colour::Yellow);
  for (std::size_t i = 0; i < s.StreakX.size(); ++i) {
    s.StreakX[i] += s.StreakSpeed[i];
    if (s.StreakX[i] > form.ClientWidth()) s.StreakX[i] = 0;
    const int x = s.StreakX[i];
    Line(surface, x, kBandDepth, x + 4, kBandDepth);
    const int bottom = form.ClientHeight() - kBandDepth;
    Line(surface, x, bottom, x + 4, bottom);
  }
}

void TitleLogo(game::Context& context, const platform::Form& form) {
  context.FrameSurface.Draw(Centre(form).x - 365, 10, context.pictures.Get("Form3.Image3"));
}

void SecondLogo(game::Context& context, const platform::Form& form) {
  context.FrameSurface.Draw(Centre(form).x - kSecondLogoHalf, form.ClientHeight() - 150,
                            context.pictures.Get("Form3.Image4"));
}

void VersionText(game::Context& context, const platform::Form& form) {
  FrameSurface& surface = context.FrameSurface;
  surface.Font.Size(12);
  surface.Brush.Style(render::BrushStyle::Clear);
  surface.Font.Color(colour::Silver);
  surface.TextOut(form.ClientWidth() - 120, 10, kVersionText);
}

}  // namespace

// The intro clears nothing: the backdrop and the bands cover what the window shows. The order
// decides what covers what and which value of the state each step sees.
void DrawIntro(game::Context& context, const platform::Form& form) {
  Backdrop(context);
  Pan(context, form);
  Countdown(context.state);
  Exhaust(context, form);
  Credits(context, form);
  Scroll(context.state);
  LetterboxBands(context, form);
  LargeShip(context, form);
  BorderLines(context, form);
  StarStreaks(context, form);
  TitleLogo(context, form);
  SecondLogo(context, form);
  VersionText(context, form);
}

void SpawnExhaustParticle(game::Context& context, std::size_t i) {
  GameState& s = context.state;
  s.ExhaustX[i] = kExhaustSpawn.x;
  s.ExhaustY[i] = kExhaustSpawn.y;
  s.ExhaustSpeed[i] = context.random.Random(kExhaustSpeeds) + kExhaustSlowest;
  s.ExhaustAge[i] = 0;
}

// Centred in the band's height and in the width left of the second logo, which stands in the
// middle of the band and reaches within 7 rows of the bottom edge; in a window too narrow for
// that, from a few pixels right of the left edge.
void DrawIntroHint(game::Context& context, const platform::Form& form) {
  constexpr int kLeftMargin = 8;
  const int logoLeft = Centre(form).x - kSecondLogoHalf;
  const int half = game::MoveOnHintWidth(context) / 2;
  const int top = form.ClientHeight() - kBandDepth / 2 - game::MoveOnHintHeight(context) / 2;
  game::DrawMoveOnHintAt(context, std::max(logoLeft / 2, half + kLeftMargin), top);
}

}  // namespace talvek::intro
