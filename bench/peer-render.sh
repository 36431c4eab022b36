#!/usr/bin/env bash
# The rendered race beside the two open-source racing games, in turns in one session on the software renderer, so
# only figures taken at the same moment are compared: each round runs our race (bench_render_race at quality 5,
# the game's frame with its HUD), TORCS (its quick race on forza with 8 robots, started from its menus), our race
# again and SuperTuxKart (8 karts on sandtrack, its graphics set low). Every program gets an Xvfb display of its own
# at 1280x720x24 and Mesa's software renderer. The peers' frame rate, processor time a frame (all threads) and peak
# memory come from bench/SwapCounter.c, preloaded, over 5 s windows from 40 s after TORCS's first frame (its menu)
# and 10 s after SuperTuxKart's (which also prints its own average); ours from the benchmark's own table, where the
# peers' processor time a frame compares with the `work` column (all threads; `main` is our main thread's wall time).
#   bench/peer-render.sh BUILD_DIR [ROUNDS] [FRAMES] [OTHER_BENCH]
# OTHER_BENCH, a bench_render_race of another build (the one before a change), runs beside ours in every turn.
# Installs the peers from Debian when missing (needs root); runs them in throw-away homes.
set -u
build=$(cd "${1:?usage: peer-render.sh BUILD_DIR [ROUNDS] [FRAMES]}" && pwd)
rounds=${2:-3}
frames=${3:-600}
other=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
need=()
[ -x /usr/games/torcs ] || need+=(torcs)
[ -x /usr/games/supertuxkart ] || need+=(supertuxkart)
command -v xdotool >/dev/null || need+=(xdotool)
command -v Xvfb >/dev/null || need+=(xvfb)
if [ ${#need[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null 2>&1 || { echo "cannot install ${need[*]}"; exit 1; }
fi
w=$(mktemp -d)
xpid=""
cleanup() { [ -n "$xpid" ] && kill "$xpid" 2>/dev/null; rm -rf "$w"; }
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$w/swapcounter.so" "$here/SwapCounter.c" -ldl || exit 1
export LIBGL_ALWAYS_SOFTWARE=1

display=77
start_x() {  # a display of its own for the next program
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  display=$((display + 1))
  Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 2
}

counted() {  # counted FILE SECONDS: waits until FILE has three windows or SECONDS went by
  local i
  for i in $(seq "$2"); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge 3 ] && return 0
    sleep 1
  done
  return 1
}

ours() {
  start_x
  DISPLAY=":$display" "$build/bench/bench_render_race" --quality 5 --frames "$frames" $1 2>/dev/null |
    awk '{printf "ours         %s\n", $0}'
  if [ -n "$other" ]; then
    DISPLAY=":$display" "$other" --quality 5 --frames "$frames" --no-header 2>/dev/null |
      awk '{printf "other build  %s\n", $0}'
  fi
}

robots() {  # the quick race's drivers turned into 8 robots in the settings file TORCS laid out (FILE)
  python3 - "$1" <<'PY'
import re, sys
path = sys.argv[1]
text = open(path).read()
drivers = "".join(
    f'      <section name="{i}">\n        <attnum name="idx" val="{idx}"/>\n        <attstr name="module" val="{m}"/>\n      </section>\n'
    for i, (m, idx) in enumerate([("berniw", 3), ("berniw2", 7), ("bt", 3), ("damned", 6), ("inferno", 4),
                                  ("lliaw", 5), ("olethros", 5), ("tita", 8)], start=1))
start = text.index('<section name="Drivers">')
end = text.index('<section name="Configuration">')
text = text[:start] + '<section name="Drivers">\n      <attnum name="maximum number" val="40"/>\n' + drivers + "    </section>\n    " + text[end:]
open(path, "w").write(text)
PY
}

torcs() {
  local h="$w/torcs$1" out="$w/torcs$1.txt" pid
  mkdir -p "$h"
  start_x
  # A first start lays out its settings in the home; then the window size and the race are set.
  (HOME=$h DISPLAY=":$display" timeout -s KILL 8 /usr/games/torcs >/dev/null 2>&1)
  sed -i -e 's/<attnum name="x" val="[0-9]*"/<attnum name="x" val="1280"/' \
    -e 's/<attnum name="y" val="[0-9]*"/<attnum name="y" val="720"/' "$h/.torcs/config/screen.xml"
  robots "$h/.torcs/config/raceman/quickrace.xml"
  HOME=$h DISPLAY=":$display" LD_PRELOAD="$w/swapcounter.so" SWAP_COUNTER_OUT="$out" SWAP_COUNTER_START=40 \
    /usr/games/torcs >/dev/null 2>&1 &
  pid=$!
  # Its first frame comes with the menu; the race is loaded and running well before the count starts.
  local i
  for i in $(seq 40); do
    DISPLAY=":$display" xdotool search --name torcs-bin >/dev/null 2>&1 && break
    sleep 1
  done
  sleep 3
  # Past the splash picture, then Race, Quick Race, New Race: sent to its window, the pointer over a corner of it
  # where no menu item lies (Xvfb has no window manager; an item under the pointer would take the key).
  local win
  DISPLAY=":$display" xdotool mousemove 5 715
  win=$(DISPLAY=":$display" xdotool search --name torcs-bin 2>/dev/null | head -n 1)
  for k in 1 2 3 4; do DISPLAY=":$display" xdotool key --window "$win" Return 2>/dev/null; sleep 2; done
  counted "$out" 150 || echo "torcs        (fewer than three windows counted)"
  pkill -KILL -P "$pid" 2>/dev/null; kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  [ -f "$out" ] && awk '{printf "torcs        %s\n", $0}' "$out"
}

stk() {
  local h="$w/stk$1" out="$w/stk$1.txt" log="$w/stk$1.log" cfg
  mkdir -p "$h"
  start_x
  local env=(HOME="$h" XDG_CONFIG_HOME="$h/.config" XDG_DATA_HOME="$h/.local/share" XDG_CACHE_HOME="$h/.cache"
             DISPLAY=":$display")
  # A first short start writes its settings; then they are set to its low level.
  (env "${env[@]}" timeout -s KILL 20 /usr/games/supertuxkart --windowed --screensize=1280x720 --profile-time=1 \
    --numkarts=1 >/dev/null 2>&1)
  cfg=$(find "$h/.config" -name config.xml | head -n 1)
  [ -n "$cfg" ] && sed -i -e 's/enable_dynamic_lights="[a-z]*"/enable_dynamic_lights="false"/' \
    -e 's/particles-effecs="[0-9]*"/particles-effecs="1"/' -e 's/animated-characters="[a-z]*"/animated-characters="false"/' \
    -e 's/geometry_level="[0-9]*"/geometry_level="1"/' -e 's/anisotropic="[0-9]*"/anisotropic="0"/' \
    -e 's/light_scatter="[a-z]*"/light_scatter="false"/' -e 's/enable_high_definition_textures="[0-9]*"/enable_high_definition_textures="2"/' \
    -e 's/enable_texture_compression="[a-z]*"/enable_texture_compression="false"/' -e 's/max_fps="[0-9]*"/max_fps="1000"/' "$cfg"
  env "${env[@]}" LD_PRELOAD="$w/swapcounter.so" SWAP_COUNTER_OUT="$out" SWAP_COUNTER_START=10 \
    /usr/bin/time -f 'time: %e s wall, peak %M KiB' -o "$w/stk$1.time" timeout -s KILL 240 \
    /usr/games/supertuxkart --windowed --screensize=1280x720 --profile-time=40 --numkarts=8 --track=sandtrack \
    --difficulty=2 >"$log" 2>&1
  [ -f "$out" ] && awk '{printf "supertuxkart %s\n", $0}' "$out"
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -o 'Average FPS[^,]*' | tail -n 1 | awk '{printf "supertuxkart own figure: %s\n", $0}'
  awk '{printf "supertuxkart %s\n", $0}' "$w/stk$1.time"
}

echo "peer-render: $(date -u +%H:%M) UTC, load $(cut -d' ' -f1-3 /proc/loadavg)"
header=""
for r in $(seq "$rounds"); do
  echo "round $r ($(date -u +%H:%M:%S), load $(cut -d' ' -f1 /proc/loadavg))"
  ours "$header"
  header=--no-header
  torcs "$r"
  ours "$header"
  stk "$r"
done
