# bash completion for flightsim                            -*- shell-script -*-

# The recorded flights, newest first, and "last".
_flightsim_flights() {
  local dir=${XDG_STATE_HOME:-$HOME/.local/state}/flightsim/flights
  local f IFS=$'\n'
  COMPREPLY+=($(compgen -W last -- "$cur"))
  if [[ -d $dir ]]; then
    for f in "$dir"/*.flight; do
      [[ -e $f && $f == "$cur"* ]] && COMPREPLY+=("$f")
    done
  fi
  # Any other flight file by its path.
  compopt -o filenames 2>/dev/null
  COMPREPLY+=($(compgen -f -X '!*.flight' -- "$cur") $(compgen -d -- "$cur"))
}

_flightsim() {
  local cur prev IFS=$'\n'
  COMPREPLY=()
  cur=${COMP_WORDS[COMP_CWORD]}
  prev=${COMP_WORDS[COMP_CWORD - 1]}
  case $prev in
    --approach)
      IFS=$' \t\n'
      COMPREPLY=($(compgen -W '115.9 112.7 112.2 115.5 116.4 112.8' -- "$cur"))
      return ;;
    --start)
      IFS=$' \t\n'
      COMPREPLY=($(compgen -W 'gate final' -- "$cur"))
      return ;;
    --from | --until)
      IFS=$' \t\n'
      COMPREPLY=($(compgen -W 'brakes-released lift-off climb-out-done en-route vor-tuned gate capture 1000-ft 500-ft flare touchdown stopped' -- "$cur"))
      return ;;
    --replay | --debrief | --card | --compare)
      _flightsim_flights
      return ;;
    --record | -o | --output)
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -f -- "$cur"))
      return ;;
    --seed | --pace)
      return ;;
  esac
  if [[ $cur == -* || -z $cur ]]; then
    IFS=$' \t\n'
    COMPREPLY=($(compgen -W '--seed --pace --vt52 --challenge --record --no-record --demo --start
      --approach --replay --from --until --logbook --long --verify --debrief --csv -o --output --card --compare -h --help
      --version' -- "$cur"))
  fi
}
complete -F _flightsim flightsim
