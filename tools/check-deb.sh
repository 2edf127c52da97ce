#!/usr/bin/env bash
# Checks a built flightsim package: lintian finds no error; installed with
# dpkg into a throw-away root it runs --version and --help and its manual
# page shows; removed again, nothing of it is left. check-deb.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")
root=$(mktemp -d)
trap 'rm -rf "$root" "$root.log"' EXIT
fail() { echo "check-deb: $*" >&2; exit 1; }

echo "== lintian"
# Errors fail the check; the warnings left are explained in the README.
lintian --fail-on error --tag-display-limit 0 "$deb"

echo "== dpkg -i into $root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
# The root holds no other package, so the libraries it depends on are the
# machine's own.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" > "$root.log" 2>&1 ||
  { cat "$root.log"; fail "dpkg -i failed"; }
files=$(dpkg --root="$root" -L flightsim)
for f in /usr/games/flightsim /usr/games/flightsim-vt52-view /usr/share/man/man1/flightsim.1.gz \
  /usr/share/doc/flightsim/README.md.gz /usr/share/doc/flightsim/changelog.gz \
  /usr/share/doc/flightsim/copyright /usr/share/bash-completion/completions/flightsim \
  /usr/share/zsh/vendor-completions/_flightsim /usr/share/fish/vendor_completions.d/flightsim.fish; do
  grep -qxF "$f" <<< "$files" || fail "the package has no $f"
  [ -e "$root$f" ] || fail "$f is not installed"
done
version=$("$root/usr/games/flightsim" --version)
echo "$version"
[ "$version" = "flightsim $(dpkg-deb -f "$deb" Version)" ] ||
  fail "--version says \"$version\", the package is $(dpkg-deb -f "$deb" Version)"
"$root/usr/games/flightsim" --help | grep -q -- '--replay' || fail "--help does not list the options"
MANWIDTH=80 man -l "$root/usr/share/man/man1/flightsim.1.gz" 2> /dev/null | grep -q 'FLIGHT FILES' ||
  fail "man -l does not show the manual page"
deps=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $deps"
grep -q 'libncursesw6\|libtinfo6' <<< "$deps" || fail "the dependencies name no ncurses library: $deps"

echo "== dpkg -r"
# A player's flights live in the home directory, never in the package's
# files, so removing it leaves them alone.
dpkg --root="$root" --force-script-chrootless -r flightsim > /dev/null
left=$(cd "$root" && find . -mindepth 1 -not -path ./var -not -path ./var/lib -not -path './var/lib/dpkg*' -print)
[ -z "$left" ] || fail "left behind after removal: $left"
echo "check-deb: the package installs, runs, shows its manual page and removes cleanly"
