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
# PEER_RENDER_SLICES=K (2 or more) interleaves finer: each peer runs once a round and is counted over K windows, and between two
# of them it is stopped (SIGSTOP) while ours (and OTHER_BENCH) run FRAMES frames on a display of their own, so each of
# our runs is seconds from a window of the peer's instead of a turn away. Each round then prints K - 1 runs of ours
# in TORCS's turn and K - 1 in SuperTuxKart's, each between two of the peer's windows, and each turn the ratio of the
# means (SuperTuxKart is then counted from 20 s and ended by the script, so it prints no average of its own).
# PEER_RENDER_SETTLE sets the seconds a peer runs again after a stop before its next window (default 3).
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
oxpid=""
peer=""  # the process a peer was started as, while it runs
cleanup() {
  # A peer may be left running, or stopped between two windows (SIGKILL ends a stopped process too).
  [ -n "$peer" ] && kill -KILL $(game_pids "$peer" torcs-bin) $(game_pids "$peer" supertuxkart) "$peer" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  [ -n "$oxpid" ] && kill "$oxpid" 2>/dev/null
  rm -rf "$w"
}
trap cleanup EXIT
cc -O2 -shared -fPIC -o "$w/swapcounter.so" "$here/SwapCounter.c" -ldl || exit 1
export LIBGL_ALWAYS_SOFTWARE=1

slices=${PEER_RENDER_SLICES:-0}
case $slices in
  0 | [2-9] | [1-9][0-9]) ;;
  *) echo "PEER_RENDER_SLICES: 0 (turns), or 2 or more windows a peer"; exit 2 ;;
esac
settle=${PEER_RENDER_SETTLE:-3}
failed=0
# What the swap counter is told in the slices mode: count when the gate opens, K windows.
gated=()
[ "$slices" -gt 0 ] && gated=(SWAP_COUNTER_GATE="$w/gate" SWAP_COUNTER_WINDOWS="$slices")
display=77
start_x() {  # a display of its own for the next program
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
  display=$((display + 1))
  Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xpid=$!
  sleep 2
}

counted() {  # counted FILE SECONDS [WINDOWS [PID]]: waits until FILE has WINDOWS (3) windows, SECONDS went by or PID ended
  local i
  for i in $(seq "$2"); do
    [ -f "$1" ] && [ "$(wc -l <"$1")" -ge "${3:-3}" ] && return 0
    [ -n "${4:-}" ] && ! kill -0 "$4" 2>/dev/null && return 1
    sleep 1
  done
  return 1
}

ours() {  # ours [--no-header] [DISPLAY]: on a display of its own, or on DISPLAY (kept) when given
  local d=${2:-}
  if [ -z "$d" ]; then
    start_x
    d=$display
  fi
  DISPLAY=":$d" "$build/bench/bench_render_race" --quality 5 --frames "$frames" $1 2>/dev/null |
    awk '{printf "ours         %s\n", $0}' | tee -a "$w/turn.txt"
  if [ -n "$other" ]; then
    DISPLAY=":$d" "$other" --quality 5 --frames "$frames" --no-header 2>/dev/null |
      awk '{printf "other build  %s\n", $0}'
  fi
}

# In slices mode ours runs on this display for the whole session, beside the peer's (which stays up, stopped).
ours_display=70
if [ "$slices" -gt 0 ]; then
  Xvfb ":$ours_display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  oxpid=$!
  sleep 2
  kill -0 "$oxpid" 2>/dev/null || { echo "no display :$ours_display for ours"; exit 1; }
fi

game_pids() {  # the processes under PID (itself included) whose command is NAME
  local p
  for p in $(pgrep -P "$1"); do game_pids "$p" "$2"; done
  [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "$2" ] && echo "$1"
}

ratio() {  # ratio LABEL OUT: the turn's means, ours (the runs in $w/turn.txt) over the peer's windows in OUT
  [ -f "$2" ] || return 0
  awk -v label="$1" '
    FILENAME != ARGV[1] && /window/ { pf += $3; pc += $5; pn++; if (pn == 1) first = $3; else later += $3 }
    FILENAME == ARGV[1] && /race frame/ {
      split($0, part, "|"); n = split(part[1], a, " "); split(part[3], b, " ")
      of += a[n - 1]; oc += b[2]; on++
    }
    END {
      if (on && pn && pf && pc) printf "ratio %s: fps %.2fx, cpu a frame %.2fx (ours %.1f fps, %.1f ms over %d runs; its %.1f fps, %.1f ms over %d windows)\n", label, (of / on) / (pf / pn), (oc / on) / (pc / pn), of / on, oc / on, on, pf / pn, pc / pn, pn
      # Only the first window comes before any stop: set beside the later ones, it shows what the stops did.
      if (pn > 1) printf "ratio %s: its first window %.1f fps, the later ones %.1f fps\n", label, first, later / (pn - 1)
    }' "$w/turn.txt" "$2"
}

interleave() {  # interleave LABEL PID NAME OUT: K windows of the peer (the gate opens each), ours between them
  local label=$1 pid=$2 name=$3 out=$4 j wait_s g
  : >"$w/turn.txt"
  for j in $(seq "$slices"); do
    echo "$j" >"$w/gate"
    wait_s=60
    [ "$j" = 1 ] && wait_s=150
    counted "$out" "$wait_s" "$j" "$pid" || { printf '%-13s(window %s not counted)\n' "$label" "$j"; return 1; }
    [ "$j" = "$slices" ] && break
    g=$(game_pids "$pid" "$name")
    # Left running, the peer would share the processors with ours.
    [ -n "$g" ] || { printf '%-13s(no %s process to stop)\n' "$label" "$name"; return 1; }
    kill -STOP $g
    ours "$header" "$ours_display"
    header=--no-header
    kill -CONT $g
    # Time to run again before the next window, so it does not count a catch-up after the stop (see the first
    # window beside the later ones in the ratio lines).
    sleep "$settle"
  done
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
  rm -f "$w/gate"
  env HOME="$h" DISPLAY=":$display" LD_PRELOAD="$w/swapcounter.so" SWAP_COUNTER_OUT="$out" SWAP_COUNTER_START=40 \
    "${gated[@]}" /usr/games/torcs >/dev/null 2>&1 &
  pid=$!
  peer=$pid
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
  if [ "$slices" -gt 0 ]; then
    interleave torcs "$pid" torcs-bin "$out" || failed=1
  else
    counted "$out" 150 || echo "torcs        (fewer than three windows counted)"
  fi
  pkill -KILL -P "$pid" 2>/dev/null; kill -KILL "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  peer=""
  [ -f "$out" ] && awk '{printf "torcs        %s\n", $0}' "$out"
  [ "$slices" -gt 0 ] && ratio torcs "$out"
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
  # A 40 s race counted from 10 s. In the slices mode its race outlasts the windows and the stops between them
  # (both limits count wall time, stops included, and grow with the windows) and is ended once they are counted;
  # the first window waits 20 s from its first frame, past the loading screen, which swaps too.
  local start=10 limit=240 race=40 pid g
  if [ "$slices" -gt 0 ]; then
    start=20 limit=$((300 + slices * 300)) race=$((200 + slices * 300))
  fi
  rm -f "$w/gate"
  env "${env[@]}" LD_PRELOAD="$w/swapcounter.so" SWAP_COUNTER_OUT="$out" SWAP_COUNTER_START=$start "${gated[@]}" \
    /usr/bin/time -f 'time: %e s wall, peak %M KiB' -o "$w/stk$1.time" timeout -s KILL $limit \
    /usr/games/supertuxkart --windowed --screensize=1280x720 --profile-time=$race --numkarts=8 --track=sandtrack \
    --difficulty=2 >"$log" 2>&1 &
  pid=$!
  peer=$pid
  if [ "$slices" -gt 0 ]; then
    interleave supertuxkart "$pid" supertuxkart "$out" || failed=1
    g=$(game_pids "$pid" supertuxkart)
    if [ -n "$g" ]; then kill -KILL $g; else pkill -TERM -P "$pid"; fi
  fi
  wait "$pid" 2>/dev/null
  peer=""
  [ -f "$out" ] && awk '{printf "supertuxkart %s\n", $0}' "$out"
  if [ "$slices" -gt 0 ]; then
    # Ended before its race is over, it prints no average of its own, and its wall time holds the stops.
    ratio supertuxkart "$out"
    return 0
  fi
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -o 'Average FPS[^,]*' | tail -n 1 | awk '{printf "supertuxkart own figure: %s\n", $0}'
  awk '{printf "supertuxkart %s\n", $0}' "$w/stk$1.time"
}

echo "peer-render: $(date -u +%H:%M) UTC, load $(cut -d' ' -f1-3 /proc/loadavg)"
header=""
for r in $(seq "$rounds"); do
  echo "round $r ($(date -u +%H:%M:%S), load $(cut -d' ' -f1 /proc/loadavg))"
  if [ "$slices" -gt 0 ]; then
    echo "turn torcs"
    torcs "$r"
    echo "turn supertuxkart"
    stk "$r"
    continue
  fi
  ours "$header"
  header=--no-header
  torcs "$r"
  ours "$header"
  stk "$r"
done
exit "$failed"
