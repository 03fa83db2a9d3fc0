#pragma once

#include <cairo.h>

#include "tools/artgen/image.h"

// Every picture of the catalogue, by family. Keyed pictures take their key colour from the
// catalogue; each file of this folder draws one family.
namespace talvek::artgen {

// ships.cpp: the talvek, its tinted copies, the large view of it and the hostile frigate.
Image Talvek(Rgb key);
// The talvek as vectors, in the sprite's own coordinates, without the sprite's weathering.
void DrawTalvek(cairo_t* cr);
enum class Tint { RepairGreen, DamageRed };
Image TintedCopy(const Image& ship, Rgb key, Tint tint);
Image LargeShip(Rgb key);
Image HostileFrigate(Rgb key);

// bosses.cpp: the bosses of levels 1 to 5.
Image Boss(int level, Rgb key);

// effects.cpp: explosion frames 0 to 9, engine flames and the warp flash.
Image ExplosionFrame(int frame, Rgb key);
enum class Flame { Dim, Bright, Long };
Image EngineFlame(Flame flame, Rgb key);
// The flame as vectors, in the flame picture's own coordinates.
void DrawEngineFlame(cairo_t* cr, Flame flame);
Image WarpFlash(Rgb key);

// scenery.cpp: the asteroid and the two cans.
Image Asteroid(Rgb key);
Image Can(bool red, Rgb key);

// icons.cpp: module icons, status icons and the capacitor gauge.
enum class Icon { Guns, Repairer, Afterburner, Shield, Armour, Structure };
Image IconPicture(Icon icon, int width, int height);
Image CapacitorGauge();

// badges.cpp: the badges of achievements 1 to 15. The boss badges show the bosses themselves.
struct BossArt {
  const Image* bosses[5];
  Rgb key;
};
Image Badge(int achievement, const BossArt& art);

// backdrops.cpp: the battle panorama, the intro nebula and the result screens' explosion.
Image BattleBackdrop();
Image IntroNebula();
Image ExplosionBackdrop();

// logos.cpp: the title logo, its small copy and the wider second emblem.
Image TitleLogo(Rgb key);
Image SmallTitleLogo(Rgb key);
Image SecondLogo(Rgb key);

}  // namespace talvek::artgen
