# shellcheck shell=bash
# The title window's buttons, 75 x 25 at client (8, 504) and (320, 504): their centres, for
# every script that clicks them (the end-to-end tests, the screenshots, the benchmarks).
# shellcheck disable=SC2034 # for the scripts that source this
TITLE_START=(45 516)
# shellcheck disable=SC2034
TITLE_EXIT=(357 516)
