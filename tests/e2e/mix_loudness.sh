#!/usr/bin/env bash
# The mix of a battle as a loudness meter reads it: the recorded short game replayed three
# times at once in the windows, recorded by SDL's disk audio driver, once as it sounds, once
# with the effects turned down and once with the music turned down (to 1 %, 80 dB down: out of
# the measurement, but still there to mark when Start was pressed), and measured with
# libebur128 (mix_meter). The parts are found from the journal's script: the intro from Start
# (each recording's first sound) for 2 s, then the level-1 battle, its approach wave for its
# first 26 s and its boss fight from 28 s to 88 s.
# Each figure is given as the recordings are and as a laptop's speakers play them, through a
# 200 Hz fourth-order high-pass (mix_meter --high-pass 200), so that the next change to a sound
# is measured the same way.
# Checked, with margins for a busy machine: the boss fight between -19 and -14 LUFS, at most
# -1 dBTP, within 7 LU of the intro; the effects more than 6 dB over the music in at most 12 %
# of 100-ms slices of the boss fight (10 % on a quiet machine), as recorded and through the
# high-pass; each music (the title's in the intro, the battle's in the boss fight) at most 3 LU
# quieter through the high-pass; and no silence longer than 10 ms as the title music hands over
# to the battle's.
# Usage: mix_loudness.sh GAME_DIR GAME_BINARY JOURNAL MIX_METER JOURNAL_VOLUMES
E2E_WIDTH=1280 E2E_HEIGHT=720
source "$(dirname "$0")/lib.sh"
game_dir=$1 game=$2 journal=$3 meter=$4 volumes=$5
start_xvfb

pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; cleanup' EXIT
# replay NAME MUSIC_VOLUME EFFECTS_VOLUME: a replay plays at the volumes its journal's header
# holds, so it is given a copy that starts at these.
version=$("$game" --version | cut -d' ' -f2)
replay() {
  "$volumes" "$journal" "$work/$1.tvj" "$version" "$2" "$3" || fail "cannot set the volumes of a copy"
  (cd "$game_dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
    exec "$game" --replay "$work/$1.tvj" >"$work/$1.out" 2>"$work/$1.err") &
  pids+=($!)
}
replay mix 100 100
replay music 100 1
replay effects 1 100

# Every recording holds the whole level-1 battle once its clock has passed Start by 92 s. The
# disk driver writes 352800 bytes a second, as the sound plays.
declare -A onset
for name in mix music effects; do
  for _ in $(seq 3000); do
    [[ -s "$work/$name.raw" ]] &&
      onset[$name]=$("$meter" onset "$work/$name.raw" 2>/dev/null | awk '{print $2}') && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "the replay ended early: $(cat "$work/$name.err")"
    sleep 0.1
  done
  [[ -n "${onset[$name]}" ]] || fail "the $name replay never sounded"
  need=$(awk -v o="${onset[$name]}" 'BEGIN { printf "%d", (o + 92) * 352800 }')
  for _ in $(seq 3000); do
    [[ $(stat -c %s "$work/$name.raw") -ge $need ]] && break
    kill -0 "${pids[0]}" 2>/dev/null || fail "the replay ended early: $(cat "$work/$name.err")"
    sleep 0.1
  done
  [[ $(stat -c %s "$work/$name.raw") -ge $need ]] || fail "the $name replay did not get through the battle"
done
for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done

# figure NAME: from mix_meter's output on stdin
figure() { awk -v n="$1" '$1 == n {print $2}'; }
# part NAME SECONDS: the second in recording NAME that lies SECONDS after Start
part() { awk -v o="${onset[$1]}" -v s="$2" 'BEGIN { printf "%.3f", o + s }'; }
# loudness [--high-pass HZ] NAME FROM TO: of recording NAME, FROM to TO seconds after Start
loudness() {
  local filter=()
  [[ $1 == --high-pass ]] && filter=("$1" "$2") && shift 2
  "$meter" "${filter[@]}" loudness "$work/$1.raw" "$(part "$1" "$2")" "$(part "$1" "$3")"
}
# slices [--high-pass HZ]: the effects against the music over the boss fight
slices() { "$meter" "$@" slices "$work/effects.raw" "$(part effects 30)" "$work/music.raw" "$(part music 30)" 60; }
intro=$(loudness mix 0 2)
approach=$(loudness mix 2.5 28)
boss=$(loudness mix 30 90)
for p in intro approach boss; do
  echo "$p: $(figure lufs <<<"${!p}") LUFS integrated, $(figure truepeak <<<"${!p}") dBTP true peak"
done

# The title music is heard in the intro and the battle music in the boss fight; the effects
# are the boss fight's. Each as recorded and through the high-pass, and what the filter takes.
declare -A loss
for what in "title music:music 0 2" "battle music:music 30 90" "effects:effects 30 90"; do
  read -r name from to <<<"${what#*:}"
  full=$(loudness "$name" "$from" "$to" | figure lufs)
  high=$(loudness --high-pass 200 "$name" "$from" "$to" | figure lufs)
  loss[${what%%:*}]=$(awk -v a="$full" -v b="$high" 'BEGIN { printf "%.2f", a - b }')
  echo "${what%%:*}: $full LUFS, through the high-pass $high LUFS: ${loss[${what%%:*}]} LU lost"
done

mixed=$(slices) filtered=$(slices --high-pass 200)
for s in mixed filtered; do
  [[ $s == mixed ]] && label="boss fight" || label="boss fight through the high-pass"
  echo "$label: effects louder than the music in $(figure louder <<<"${!s}") % of 100-ms slices," \
    "by more than 6 dB in $(figure over6db <<<"${!s}") %, the median slice $(figure median <<<"${!s}") dB"
done

# The intro's click stops the title music and the battle's first tick starts the battle music;
# the silence between them depends on where the two fall in the mixer's buffers, so it is
# looked for in both recordings that hold the music.
gap=0
for name in mix music; do
  g=$("$meter" gap "$work/$name.raw" "$(part "$name" 1.5)" "$(part "$name" 3)" | figure gap)
  echo "from the title music to the battle music in the $name recording: the longest silence $g ms"
  gap=$((g > gap ? g : gap))
done

check() { awk "BEGIN { exit !($1) }" || fail "$2"; }
b=$(figure lufs <<<"$boss") i=$(figure lufs <<<"$intro")
check "$b >= -19 && $b <= -14" "the boss fight measures $b LUFS"
check "$(figure truepeak <<<"$boss") <= -1 && $(figure truepeak <<<"$approach") <= -1" "a true peak above -1 dBTP"
check "$b - $i <= 7 && $i - $b <= 7" "the intro ($i LUFS) and the boss fight ($b LUFS) differ by more than 7 LU"
# The slices compare two replays that ran apart, each sound landing where its own run's ticks
# and mixer buffers put it: on a quiet machine this mix measures 8 to 9 % (its target is 10 %),
# and a busy machine or the sanitizers move the figure by a point or two either way.
check "$(figure over6db <<<"$mixed") <= 12" "the effects bury the music"
check "$(figure over6db <<<"$filtered") <= 12" "the effects bury the music on small speakers"
for m in "title music" "battle music"; do
  check "${loss[$m]} <= 3" "the $m loses ${loss[$m]} LU on small speakers"
done
check "$gap <= 10" "$gap ms of silence between the title music and the battle music"
echo "mix: ok"
