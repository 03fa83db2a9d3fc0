#!/usr/bin/env bash
# Runs bench/game_run.sh the given number of rounds (3 unless told) with the same arguments,
# shows each round's table, and then every figure's min / median / max over the rounds, game
# beside floor.
# Usage: bench/game_rounds.sh [-n ROUNDS] [game_run.sh's options and arguments]
#   e.g. bench/game_rounds.sh -n 3 --hog build 3840 2160
set -euo pipefail
rounds=3
if [[ "${1:-}" == -n ]]; then
  rounds=$2
  shift 2
fi
tables=$(mktemp) out=$(mktemp)
trap 'rm -f "$tables" "$out"' EXIT
for round in $(seq "$rounds"); do
  "$(dirname "$0")/game_run.sh" "$@" >"$out"
  echo "round $round of $rounds:"
  grep -E '^(round at|\| |battle CPU time by thread)' "$out" | tee -a "$tables"
done
echo "min / median / max of $rounds rounds"
# Each figure's values in the order of the rounds, game and floor apart; "-" where there is none.
awk -F'|' '
  !/^\|/ {next}
  {
    name = $2; gsub(/^ +| +$/, "", name)
    if (name == "figure") next
    if (!(name in seen)) {seen[name] = 1; order[++figures] = name}
    for (c = 3; c <= 4; c++) {v = $(NF - 5 + c); gsub(/ /, "", v); values[name, c] = values[name, c] " " v}
  }
  function spread(list,    n, a, i, j, t) {
    n = split(list, a, " ")
    if (n == 0 || a[1] == "-") return "-"
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) {t = a[i]; a[i] = a[j]; a[j] = t}
    return a[1] " / " a[int((n + 1) / 2)] " / " a[n]
  }
  END {
    printf "| %-40s | %-22s | %-22s |\n", "figure", "game", "floor"
    for (f = 1; f <= figures; f++)
      printf "| %-40s | %-22s | %-22s |\n", order[f], spread(values[order[f], 3]), spread(values[order[f], 4])
  }' "$tables"
grep '^round at' "$tables" | sed 's/^/  /'
