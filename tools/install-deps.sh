#!/usr/bin/env bash
# Installs the Debian packages a task needs, if any is missing:
#   install-deps.sh run       the game alone (a compiler, CMake, ncurses)
#   install-deps.sh test      and the tests, benchmarks and fuzzers (default)
#   install-deps.sh package   and the Debian package's tools
# Unversioned packages, so the distribution's default compilers are used.
set -euo pipefail
task=${1:-test}
run=(g++ cmake make libncurses-dev)
case $task in
  run) want=("${run[@]}") ;;
  test) want=("${run[@]}" libgtest-dev libbenchmark-dev tmux clang libclang-rt-dev libxml2-utils libmpfr-dev zsh fish) ;;
  package) want=("${run[@]}" git debhelper dpkg-dev lintian man-db) ;;
  *) echo "install-deps.sh: unknown task $task (run, test or package)" >&2; exit 2 ;;
esac
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${want[@]}"; do
  have "$p" || need+=("$p")
done
[ ${#need[@]} -eq 0 ] && exit 0
echo "installing: ${need[*]}"
# As root apt-get runs as it is; otherwise through sudo.
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
