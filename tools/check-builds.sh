#!/usr/bin/env bash
# Replays every run of the stream fixture (tests/streams/runs.txt) in builds
# made by other compilers and at other optimisation levels, and compares the
# endings, lengths and hashes each sends with the fixture's: the same seed
# and keys must send the same bytes from every build.
#
#   tools/check-builds.sh [LEG ...]    legs: gcc-O0 gcc-O2 gcc-O3 clang-O0 clang-O2 clang-O3 sanitize
#
# Each leg builds in build-check-LEG; JOBS sets the build's jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
legs=("$@")
[ ${#legs[@]} -eq 0 ] && legs=(gcc-O0 gcc-O2 gcc-O3 clang-O0 clang-O2 clang-O3 sanitize)
fixture=tests/streams/runs.txt
failed=0
for leg in "${legs[@]}"; do
  dir=build-check-$leg
  flags=(-DFLIGHTSIM_TESTS=ON -DFLIGHTSIM_BENCH=OFF -DFLIGHTSIM_WERROR=OFF)
  case $leg in
    gcc-O?) cxx=g++ flags+=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-${leg#gcc-}") ;;
    clang-O?) cxx=clang++ flags+=(-DCMAKE_BUILD_TYPE=None "-DCMAKE_CXX_FLAGS=-${leg#clang-}") ;;
    sanitize) cxx=g++ flags+=(-DFLIGHTSIM_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug) ;;
    *) echo "unknown leg: $leg" >&2; exit 2 ;;
  esac
  mkdir -p "$dir"
  log=$dir/check.log
  CXX=$cxx cmake -S . -B "$dir" "${flags[@]}" > "$log" 2>&1 || { cat "$log"; exit 1; }
  cmake --build "$dir" -j "$jobs" --target flightsim_record_streams >> "$log" 2>&1 ||
    { tail -30 "$log"; exit 1; }
  start=$(date +%s)
  "$dir/flightsim_record_streams" --rehash < "$fixture" > "$dir/runs.txt"
  seconds=$(( $(date +%s) - start ))
  runs=$(grep -vc '^#' "$fixture")
  differ=$(diff <(grep -v '^#' "$fixture") <(grep -v '^#' "$dir/runs.txt") | grep -c '^>' || true)
  if [ "$differ" -eq 0 ]; then
    echo "$leg: all $runs runs send the fixture's bytes (${seconds} s)"
  else
    echo "$leg: $differ of $runs runs send other bytes (see $dir/runs.txt)"
    failed=1
  fi
done
exit $failed
