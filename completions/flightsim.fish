# fish completion for flightsim

function __flightsim_flights
    set -l dir $HOME/.local/state
    set -q XDG_STATE_HOME; and set dir $XDG_STATE_HOME
    echo last
    for f in $dir/flightsim/flights/*.flight
        echo $f
    end
end

complete -c flightsim -f
complete -c flightsim -l seed -x -d 'seed of the random source'
complete -c flightsim -l pace -x -d 'real time of one pass, seconds'
complete -c flightsim -l vt52 -d 'send the console byte stream to standard output'
complete -c flightsim -l record -r -F -d 'record the flight to FILE'
complete -c flightsim -l no-record -d 'record nothing'
complete -c flightsim -l demo -d 'watch the autopilot fly the whole flight'
complete -c flightsim -l start -x -a 'gate final' -d 'practice an approach'
complete -c flightsim -l approach -x -a '115.9 112.7 112.2 115.5 116.4 112.8' -d 'the approach, by its station frequency'
complete -c flightsim -l replay -r -F -a '(__flightsim_flights)' -d 'fly a recorded flight again'
complete -c flightsim -l from -x -a 'brakes-released lift-off climb-out-done en-route vor-tuned gate capture 1000-ft 500-ft flare touchdown stopped' -d 'with --replay: start watching at a pass or an event'
complete -c flightsim -l until -x -a 'brakes-released lift-off climb-out-done en-route vor-tuned gate capture 1000-ft 500-ft flare touchdown stopped' -d 'with --replay: pause at a pass or an event'
complete -c flightsim -l logbook -d 'list the recorded flights'
complete -c flightsim -l long -d 'with --logbook: the full file names'
complete -c flightsim -l debrief -r -F -a '(__flightsim_flights)' -d 'draw a recorded flight as an SVG picture'
complete -c flightsim -l csv -d 'with --debrief: a table of every pass'
complete -c flightsim -s o -l output -r -F -d 'with --debrief: write to OUT'
complete -c flightsim -l verify -d 'with --logbook: fly every flight again, check its score line'
complete -c flightsim -l compare -r -F -a '(__flightsim_flights)' -d 'with --debrief: earlier flights drawn faintly'
complete -c flightsim -l challenge -d 'fly the seed of the day from the briefing'
complete -c flightsim -l card -r -F -a '(__flightsim_flights)' -d 'print the approach and landing card of a recorded flight'
complete -c flightsim -s h -l help -d 'show the usage'
complete -c flightsim -l version -d 'show the version'
