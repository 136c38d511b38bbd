#!/usr/bin/env bash
# Runs a host program against a simulated card: starts zmdual-cardsim on a free
# loopback port, runs HOST 127.0.0.1 PORT in a temporary folder (the library
# writes its log files into the current one), stops the simulator and exits
# with the host's result.
# Usage: run_host.sh HOST [CARDSIM]   (CARDSIM defaults to zmdual-cardsim on PATH)
set -euo pipefail
host=$(realpath "$1")
sim=${2:-zmdual-cardsim}
dir=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
# Made first, so the poll below never reads before the simulator's shell has opened it.
: >"$dir/sim.out"
"$sim" --tcp 0 --type 0x0062 >"$dir/sim.out" 2>&1 &
pid=$!
port=""
for _ in $(seq 100); do
  port=$(sed -n 's/^tcp 127\.0\.0\.1 port \([0-9]*\)$/\1/p' "$dir/sim.out")
  [ -n "$port" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
[ -n "$port" ] || { cat "$dir/sim.out"; echo "the simulator printed no port"; exit 1; }
set +e
(cd "$dir" && "$host" 127.0.0.1 "$port")
rc=$?
set -e
exit "$rc"
