#!/usr/bin/env bash
# Installs the Debian packages of Tools/setup/debian-packages.txt that are missing.
# Runs apt-get only as root and only when something is missing, so a prepared machine starts at once.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/debian-packages.txt")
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
