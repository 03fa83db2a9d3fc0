/*
 * Words a run's place in the table for the player: StandingText picks one of three phrases by the
 * rank, and the two helpers write the numbers in it.
 */
#include "scores/standing.h"

#include <string_view>

namespace talvek::scores {

namespace {

// "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", ... "21st".
std::string Ordinal(int n) {
  const int tens = n % 100;
  std::string_view suffix = "th";
  // The teens keep "th" in every hundred: 111 leaves 11 here, while 121 leaves 21 and goes on to
  // take "st".
  if (tens < 11 || tens > 13) {
    if (n % 10 == 1) suffix = "st";
    if (n % 10 == 2) suffix = "nd";
    if (n % 10 == 3) suffix = "rd";
  }
  return std::to_string(n) + std::string(suffix);
}

}  // namespace

std::string GroupedNumber(std::int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out = value < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three: 12840 gets one before the 8. The
    // check on i keeps 840 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

std::string StandingText(const platform::RunStanding& standing) {
  if (standing.rank == 1) return "New best: " + GroupedNumber(standing.best);
  const std::string of = "your best " + std::to_string(standing.kept);
  const std::string best = " \u2014 best " + GroupedNumber(standing.best);
  if (standing.rank == 0) return "Not among " + of + best;
  return Ordinal(standing.rank) + " of " + of + best;
}

}  // namespace talvek::scores
