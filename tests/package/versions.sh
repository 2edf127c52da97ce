#!/usr/bin/env bash
# One version everywhere: the program's, the manual page's and the Debian
# changelog's newest entry. versions.sh SOURCE_DIR FLIGHTSIM
set -u
source_dir=$1
program=$("$2" --version | sed -n 's/^flightsim //p')
manual=$(sed -n '1s/^\.TH .* "flightsim \([^"]*\)".*/\1/p' "$source_dir/doc/flightsim.1")
changelog=$(sed -n '1s/^flightsim (\([^)]*\)).*/\1/p' "$source_dir/debian/changelog")
if [ -n "$program" ] && [ "$program" = "$manual" ] && [ "$program" = "$changelog" ]; then
  echo "version $program everywhere"
  exit 0
fi
echo "FAIL: the program says [$program], the manual page [$manual], debian/changelog [$changelog]"
exit 1
