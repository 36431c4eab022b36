#!/bin/sh
# The look never changes a race. One level is raced headless at every quality level, 0 (fastest) to 5, twice, each
# run in a fresh process with its own data folder: unseen, and seen, mixing the race's sound into a file
# (--sound-out), so the game builds the art a player would see at that level (the plain look below 2, the detailed
# look from 2 up) instead of an unseen run's stand-ins. At each level the seen race must give the unseen race's
# result table and recording byte for byte, and from 1 up every seen race the same as at 1, the plain look against
# the detailed one. Level 0 alone may race differently from the others: it steps the physics coarser, by design.
#   SameRaceAtEveryQuality.sh path/to/ringroad LEVEL
set -eu
game=$1
level=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
race() {  # race NAME [OPTIONS...]: the result table in $work/NAME.txt, the recording in $work/NAME/recode.bin
    name=$1
    shift
    mkdir -p "$work/$name"
    RINGROAD_DATA_DIR="$work/$name" "$game" --headless --race "$level" "$@" 2>/dev/null >"$work/$name.out" || {
        echo "the $name run failed"
        exit 1
    }
    grep -E '^(level| *[0-9]+ )' "$work/$name.out" >"$work/$name.txt" || true
    [ -s "$work/$name.txt" ] || { echo "the $name run printed no result table"; exit 1; }
    [ -s "$work/$name/recode.bin" ] || { echo "the $name run left no recording"; exit 1; }
}
same() {  # same A B: the runs A and B gave the same results and recording
    diff "$work/$1.txt" "$work/$2.txt" || { echo "$1 and $2: the results differ"; exit 1; }
    cmp "$work/$1/recode.bin" "$work/$2/recode.bin" || { echo "$1 and $2: the recordings differ"; exit 1; }
}
for q in 0 1 2 3 4 5; do
    race "unseen$q" --quality "$q"
    race "seen$q" --quality "$q" --sound-out "$work/seen$q.wav"
    # A sound file with more than its header: the run was seen and heard.
    [ "$(wc -c <"$work/seen$q.wav")" -gt 44 ] || { echo "quality $q: no sound was mixed, so the run was not seen"; exit 1; }
    same "unseen$q" "seen$q"
    if [ "$q" -ge 2 ]; then same seen1 "seen$q"; fi
done
echo "the same race unseen and seen at every quality 0-5, and the same at 1-5"
