#!/usr/bin/env bash
# Installs the Debian packages that are missing for what is asked:
#   play     debian-packages-play.txt: building and playing the player (Tools/run.sh)
#   develop  that and debian-packages-develop.txt: the tests, fuzzing and benchmarks (Tools/test.sh)
# Runs apt-get only as root and only when something is missing, so a prepared machine starts at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case "${1:-}" in
    play) lists=("$here/debian-packages-play.txt") ;;
    develop) lists=("$here/debian-packages-play.txt" "$here/debian-packages-develop.txt") ;;
    *) echo "usage: install-deps.sh play|develop" >&2; exit 2 ;;
esac
mapfile -t wanted < <(grep -hvE '^\s*(#|$)' "${lists[@]}")
# One query for the whole list: the installed ones print "name install ok installed".
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
    awk '$NF == "installed" && $(NF-1) == "ok" { print $1 }')
missing=()
for package in "${wanted[@]}"; do
    [[ " ${installed[*]} " == *" $package "* ]] || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (run as root to install them): ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# apt's own output goes to a log, printed only when the installation fails. dpkg skips its fsync calls: a machine
# that loses power mid-install reinstalls, and the install takes a fraction of the time.
log="$(mktemp "${TMPDIR:-/tmp}/oxbel-install.XXXXXX")"
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends -o Dpkg::Options::=--force-unsafe-io \
        "${missing[@]}"; } > "$log" 2>&1; then
    cat "$log"
    exit 1
fi
rm -f "$log"
