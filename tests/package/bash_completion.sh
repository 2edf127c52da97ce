#!/usr/bin/env bash
# The bash completion, asked through bash itself at each position it knows:
# bash_completion.sh COMPLETION_FILE FLIGHTSIM
set -u
completion=$(realpath "$1")
binary=$(realpath "$2")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# bash-completion's compopt is a builtin of bash itself; complete as a player's
# shell would, from a directory of flights of our own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_STATE_HOME=$work/state HOME=$work/home
mkdir -p "$XDG_STATE_HOME/flightsim/flights" "$HOME"
touch "$XDG_STATE_HOME/flightsim/flights/2026-12-01-160322-seed7.flight" \
  "$XDG_STATE_HOME/flightsim/flights/2026-12-02-101010-seed8.flight"
cd "$work" || exit 1
touch here.flight notes.txt
# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: cannot read $completion"; exit 1; }
complete -p flightsim > /dev/null || { echo "FAIL: $completion registers no completion"; exit 1; }

# complete WORDS...: the words of the line, the last one being completed.
complete_line() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _flightsim flightsim "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  # Each offer is one word of its own, as the shell shows it.
  local w
  for w in "${COMPREPLY[@]}"; do
    [[ $w != *$'\n'* ]] || echo "FAIL: an offer holds several lines: [$w]" >&2
  done
  printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {  # expect WHAT "EXPECTED (sorted, one a line)" WORDS...
  local what=$1 want=$2
  shift 2
  local got
  got=$(complete_line "$@" 2>&1)
  [[ $got == "$want" ]] || fail "$what: for '$*' expected [$want], got [$got]"
}

expect "approach frequencies" $'112.2\n112.7\n112.8\n115.5\n115.9\n116.4' flightsim --approach ''
expect "approach frequencies by prefix" $'115.5\n115.9' flightsim --demo --approach 115
expect "practice start points" $'final\ngate' flightsim --start ''
# The recorded flights, "last", and the flight files and directories here.
flights=$(printf '%s\n' "$XDG_STATE_HOME"/flightsim/flights/*.flight here.flight last home state | sort)
for option in --replay --debrief --card --compare; do
  expect "recorded flights after $option" "$flights" flightsim $option ''
done
expect "last by prefix" "last" flightsim --replay la
expect "files after --record" $'here.flight\nhome\nnotes.txt\nstate' flightsim --record ''
expect "files after -o" $'here.flight\nhome\nnotes.txt\nstate' flightsim --debrief last -o ''
expect "nothing to offer for a seed" "" flightsim --seed ''

# Every option of --help, and no other, is offered after a dash.
help_options=$("$binary" --help | grep -oE '(^|[ [|,])--?[a-z][a-z0-9-]*' | grep -oE -- '--?[a-z][a-z0-9-]*' |
  sort -u)
offered=$(complete_line flightsim - | sort -u)
[[ $offered == "$help_options" ]] ||
  fail "options: --help names [$(echo $help_options)], the completion offers [$(echo $offered)]"
# The frequencies offered are those --help lists.
help_freqs=$("$binary" --help | grep -oE '\b1[0-9]{2}\.[0-9]\b' | sort -u)
offered_freqs=$(complete_line flightsim --approach '')
[[ $offered_freqs == "$help_freqs" ]] ||
  fail "frequencies: --help names [$(echo $help_freqs)], the completion offers [$(echo $offered_freqs)]"

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "bash completion: every position completes as expected"
