#pragma once

#include <array>
#include <string_view>

namespace talvek::app {

// The instruction text of the title window, line by line.
inline constexpr std::array<std::string_view, 44> kInstructionLines = {
    "TALVEK ",
    "by Quillan",
    "7 Dec 2009",
    "",
    "Controls:",
    "----------------",
    "Cursor keys control the talvek.",
    "F1 = Cycle the guns.",
    "F2 = Cycle the Armour Repairer",
    "F3 = Cycle the Afterburner",
    "",
    "Alternatively, left-click on the module icons in-game.",
    "",
    "F4 = Toggle music on and off.",
    "F5 = Game Speed Toggle",
    "----------------",
    "Each ship has shield, armour and structure, according to its size and",
    "fitting. When shield is destroyed, armour starts to decrease. When",
    "armour is gone, structure is damaged. When structure is gone, the",
    "ship explodes.",
    "",
    "Shields will replenish automatically over time, but the only way to repair",
    "armour is to use the armour repairer.  Structure cannot be repaired.",
    "",
    "Picking up ejected cans (blue and orange) will help replenish shields ",
    "and  capacitor.",
    "",
    "ACHIEVEMENTS",
    "--------------------------------",
    "1. Killed the Sovrak",
    "2. Killed the Elvaris",
    "3. Killed the Tyvan",
    "4. Killed the Ostrane",
    "5. Killed the Brevannon",
    "6. Scored 1000 points",
    "7. Scored 2000 points",
    "8. Scored 5000 points",
    "9. Picked up a Red Can",
    "10. Picked up a Blue Can",
    "11. Survived a battle with Hull Damage",
    "12. Finished the Sovrak fight with full Shields/Armour/Structure",
    "13. Got 100% accuracy in a fight",
    "14. Defeated the Elvaris in record time",
    "15. Didnt use the armour repper before meeting the Tyvan.",
};

// The lines that the intro scrolls.
inline constexpr std::array<std::string_view, 20> kCreditLines = {
    "Game developed by Quillan",
    "www.talvek.example",
    " ",
    "Based on Duskreach by Orvath",
    "www.duskreach.example",
    " ",
    "Music by Quillan",
    "Graphics taken from gameplay",
    "screenshots from Duskreach.",
    " ",
    "Special thanks to the staff",
    "of Orvath for creating such a",
    "fantastic MMO game.",
    " ",
    "This game is for fellow fans",
    "of Duskreach... consider it",
    "a thank you for letting me",
    "play in the sandbox with you.",
    " ",
    "Look for Dunmere in-game.",
};

}  // namespace talvek::app
