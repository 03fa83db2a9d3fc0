// The head-up display: gauge, module and status icons, numbers, captions and score.

#include "battle/phases.h"

#include "app/game.h"

namespace talvek::battle {

void KillClockBar(Game&) {}
void SmallTitleLogo(Game&) {}
void LowerHud(Game&) {}
void Numbers(Game&) {}
void BossCaption(Game&) {}
void ScoreText(Game&) {}

}  // namespace talvek::battle
