#!/usr/bin/env bash
# The zsh and fish completions read by their shells, and fish asked at the
# positions it completes. Skipped (77) where neither shell is installed.
# other_shells.sh COMPLETIONS_DIR
set -u
dir=$1
ran=0
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
if command -v zsh > /dev/null; then
  ran=1
  zsh -n "$dir/_flightsim" || fail "zsh cannot read _flightsim"
fi
if command -v fish > /dev/null; then
  ran=1
  fish -n "$dir/flightsim.fish" || fail "fish cannot read flightsim.fish"
  ask() { fish -c "source '$dir/flightsim.fish'; complete -C '$1'" | cut -f1 | sort | tr '\n' ' '; }
  [ "$(ask 'flightsim --approach ')" = "112.2 112.7 112.8 115.5 115.9 116.4 " ] ||
    fail "fish after --approach: $(ask 'flightsim --approach ')"
  [ "$(ask 'flightsim --start ')" = "final gate " ] || fail "fish after --start: $(ask 'flightsim --start ')"
  ask 'flightsim --replay ' | grep -qw last || fail "fish after --replay offers no last"
fi
[ $ran = 1 ] || { echo "neither zsh nor fish is installed"; exit 77; }
((failures == 0)) || exit 1
echo "the other shells read their completions"
