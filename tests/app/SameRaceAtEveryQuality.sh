#!/bin/sh
# Races one level headless at the plain look (quality 1) and at the detailed look (quality 5), each in a fresh
# process with its own data folder: the result tables and the recordings must be the same byte for byte, since the
# art only draws.
#   SameRaceAtEveryQuality.sh path/to/ringroad LEVEL
set -eu
game=$1
level=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for q in 1 5; do
    mkdir -p "$work/q$q"
    RINGROAD_DATA_DIR="$work/q$q" "$game" --headless --race "$level" --quality "$q" 2>/dev/null |
        grep -E '^(level| *[0-9]+ )' >"$work/result$q.txt"
done
[ -s "$work/result1.txt" ] || { echo "no result table"; exit 1; }
diff "$work/result1.txt" "$work/result5.txt"
cmp "$work/q1/recode.bin" "$work/q5/recode.bin"
echo "same results and recording at quality 1 and 5"
