#!/usr/bin/env bash
# zmdual-cardsim's command line as a host developer meets it: every bad option
# ends with exit 2 and one line naming it; --version; --store creates its
# folders or refuses to start; the faults reach the wire and the log.
set -euo pipefail
prog=$1
dir=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# ---- options refused: exit 2, one line on stderr that names the option ----
touch "$dir/plainfile"
while IFS='|' read -r args word; do
  [ -n "$args$word" ] || continue
  set +e
  eval "\"$prog\" $args" >"$dir/o" 2>"$dir/e"
  rc=$?
  set -e
  [ "$rc" = 2 ] || fail "$args: exit $rc, not 2"
  [ "$(wc -l <"$dir/e")" = 1 ] || { cat "$dir/e"; fail "$args: not one line"; }
  grep -q -- "$word" "$dir/e" || { cat "$dir/e"; fail "$args: line does not name $word"; }
  [ ! -s "$dir/o" ] || fail "$args: wrote to stdout"
done <<EOF
--tcp abc|--tcp abc
--tcp 70000|--tcp 70000
--tcp -1|--tcp -1
--tcp 5x|--tcp 5x
--tcp|--tcp needs a value
--type zz --tcp 0|--type zz
--type 0x10000 --tcp 0|--type 0x10000
--byte5 300 --tcp 0|--byte5 300
--byte9 -2 --tcp 0|--byte9
--frame-version 256 --tcp 0|--frame-version 256
--tcp 0 --barcode G6CARD01234567890|--barcode
--tcp 0 --type 0x51 --barcode G5CARD0000012|--barcode
--tcp 0 --bind 1.2.3|--bind 1.2.3
--serial --bind 127.0.0.1|--bind needs --tcp
--tcp 0 --heartbeat 1000|--heartbeat needs --relay
--tcp 0 --echo|--echo needs --relay
--tcp 0 --tel ABC|--tel needs --relay
--relay 127.0.0.1:9000 --tel-on-connect|--tel-on-connect needs --tel
--relay 127.0.0.1:9000 --tel 123456789012|--tel
--relay 127.0.0.1:9000 --heartbeat 0|--heartbeat 0
--relay 127.0.0.1|--relay
--relay 127.0.0.1:0|--relay
--relay 127.0.0.1:65536|--relay
--tcp 0 --delay soon|--delay soon
--tcp 0 --delay 600001|--delay 600001
--tcp 0 --refuse 0|--refuse 0
--tcp 0 --refuse 65536|--refuse 65536
--tcp 0 --fault-at 0 --silent|--fault-at 0
--tcp 0 --fault-at 2|--fault-at needs a fault
--tcp 0 --store "$dir/plainfile/sub"|--store
--tcp 0 --bogus|--bogus
--tcp 0 extra|extra
|one of --tcp, --serial and --relay
EOF

# ---- version and help end with 0 ----
"$prog" --version >"$dir/v"
grep -Eq '^zmdual-cardsim [0-9]+\.[0-9]+\.[0-9]+$' "$dir/v" || { cat "$dir/v"; fail "--version"; }
"$prog" --help >"$dir/h"
for o in --silent --delay --refuse --close --bad-crc --fault-at --store --version; do
  grep -q -- "^  $o" "$dir/h" || fail "--help does not list $o"
done

# ---- a card on a free port; waits for its port line ----
start() {
  out=$1; shift
  : >"$out"  # exists before the poll reads it, however late the background shell opens it
  "$prog" --tcp 0 --barcode G6CARD0123456789 "$@" >"$out" 2>&1 &
  pids+=($!)
  port=""
  for _ in $(seq 50); do
    port=$(sed -n 's/^tcp 127\.0\.0\.1 port \([0-9]*\)$/\1/p' "$out")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  cat "$out"
  fail "no port printed for $*"
}
stop() {
  kill -TERM "${pids[-1]}"
  wait "${pids[-1]}"
  unset 'pids[-1]'
}
search='\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xfe\xff\x00\x80\x00\x00\xfe\x01\x02\x00\x04\x00\x23\xb8\xe3\xa2\x00\x00\x00\x5a'
waitLog() {
  for _ in $(seq 50); do
    grep -q -- "$2" "$1" && return 0
    sleep 0.1
  done
  cat "$1"
  fail "no line \"$2\""
}

# --store creates the folder with its parents and the two store folders.
start "$dir/store.out" --store "$dir/a/b/stores"
stop
[ -d "$dir/a/b/stores/ofs" ] && [ -d "$dir/a/b/stores/conf" ] || fail "--store did not create its folders"

# --bad-crc on the second request only: the two answers to one search differ
# only in the CRC's low byte and the XOR that covers it (body bytes 24 and 27).
start "$dir/crc.out" --bad-crc --fault-at 2
grep -q '^faults: bad CRC, request 2 only (logged as #1)$' "$dir/crc.out" || { cat "$dir/crc.out"; fail "fault banner"; }
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf "$search" >&3
good=$(timeout 5 head -c 98 <&3 | od -An -v -tx1 | tr -s ' \n' ' ')
printf "$search" >&3
bad=$(timeout 5 head -c 98 <&3 | od -An -v -tx1 | tr -s ' \n' ' ')
exec 3<&-
stop
read -r -a g <<<"$good"
read -r -a b <<<"$bad"
[ "${#g[@]}" = 98 ] && [ "${#b[@]}" = 98 ] || fail "answer lengths ${#g[@]} and ${#b[@]}"
diffs=""
for i in $(seq 0 97); do
  [ "${g[$i]}" = "${b[$i]}" ] || diffs="$diffs $i"
done
[ "$diffs" = " 32 35" ] || fail "bad CRC answer differs at:$diffs"

# --refuse on every request: the search is answered with a refusal.
start "$dir/refuse.out" --refuse 264
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf "$search" >&3
waitLog "$dir/refuse.out" '^#0 search A2/00 .* -> refused'
exec 3<&-
stop

# --silent: read, logged, never answered.
start "$dir/silent.out" --silent
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf "$search" >&3
waitLog "$dir/silent.out" '^#0 search A2/00 .* -> no answer$'
exec 3<&-
stop

# --close at the first request: the connection ends without an answer.
start "$dir/close.out" --close --fault-at 1
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf "$search" >&3
got=$(timeout 5 head -c 1 <&3 | od -An -tx1 | tr -d ' \n')
exec 3<&-
[ -z "$got" ] || fail "--close answered $got"
waitLog "$dir/close.out" '^#0 search A2/00 .* -> close$'
stop

# --delay: the answer still comes, whole.
start "$dir/delay.out" --delay 200 --quiet
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf "$search" >&3
n=$(timeout 5 head -c 98 <&3 | wc -c)
exec 3<&-
stop
[ "$n" = 98 ] || fail "--delay answer of $n bytes"
grep -q '^faults: delay 200 ms, every request$' "$dir/delay.out" || fail "delay banner"
echo "options check passed"
