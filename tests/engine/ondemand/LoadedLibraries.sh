#!/bin/sh
# Runs the game once and checks which shared libraries the loader opened, from the loader's own trace
# (LD_DEBUG=files lists every file it loads, the ones opened with dlopen included).
#   LoadedLibraries.sh path/to/ringroad headless   a short headless race: none of the desktop libraries (FreeType
#                                                  aside: the track's signs and the racer cards lay text out with
#                                                  the game font even headless)
#   LoadedLibraries.sh path/to/ringroad window     three frames in a window: SDL2 and libepoxy (needs $DISPLAY)
set -eu
game=$1
mode=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
desktop='libSDL2|libepoxy|libopenal|libcurl|libX11|libGL|libpulse|libasound|libssl|libkrb5|libldap'
case $mode in
headless)
    RINGROAD_DATA_DIR="$work" LD_DEBUG=files "$game" --headless --race 1 >"$work/out.txt" 2>"$work/trace.txt"
    grep -q '^level' "$work/out.txt" || { echo "the race printed no result"; cat "$work/out.txt"; exit 1; }
    if grep -E "file=[^ ]*($desktop)" "$work/trace.txt"; then
        echo "a headless race loaded desktop libraries (above)"
        exit 1
    fi
    echo "a headless race loaded none of the desktop libraries"
    ;;
window)
    [ -n "${DISPLAY:-}" ] || exit 77
    RINGROAD_DATA_DIR="$work" RINGROAD_AUDIO=null LD_DEBUG=files "$game" --size 320x180 --frames 3 \
        >"$work/out.txt" 2>"$work/trace.txt"
    for lib in libSDL2 libepoxy; do
        grep -qE "file=[^ ]*$lib" "$work/trace.txt" || { echo "a window run did not load $lib"; exit 1; }
    done
    echo "a window run loaded SDL2 and libepoxy on first need"
    ;;
*)
    echo "usage: $0 GAME headless|window"
    exit 2
    ;;
esac
