#!/usr/bin/env bash
# Runs zmdual-cardsim as a user would: a free TCP port, one search request,
# then SIGTERM; --help; a pseudo-terminal, one search request, then SIGINT.
# The program must answer, log the request and end cleanly.
set -euo pipefail
prog=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
: >"$dir/out"  # exists before the poll reads it, however late the background shell opens it
"$prog" --tcp 0 --type 0x0062 --barcode G6CARD0123456789 >"$dir/out" 2>&1 &
pid=$!
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/^tcp 127\.0\.0\.1 port \([0-9]*\)$/\1/p' "$dir/out")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { cat "$dir/out"; echo "no port printed"; exit 1; }
exec 3<>"/dev/tcp/127.0.0.1/$port"
printf '\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xfe\xff\x00\x80\x00\x00\xfe\x01\x02\x00\x04\x00\x23\xb8\xe3\xa2\x00\x00\x00\x5a' >&3
# 8 + 28 + 9 + 52 + 1 bytes, none of them escaped for this card
answer=$(timeout 5 head -c 98 <&3 | od -An -tx1 | tr -d ' \n')
exec 3<&-
kill -TERM "$pid"
wait "$pid"
cat "$dir/out"
case "$answer" in
  a5a5a5a5a5a5a5a50080feff07*5a) ;;
  *) echo "unexpected answer: $answer"; exit 1 ;;
esac
grep -q '^#0 search A2/00 search / identity: 0 data bytes, serial 2 -> data (98 bytes)$' "$dir/out"
grep -q '^stopped$' "$dir/out"

# --help lists the options and ends with 0.
"$prog" --help >"$dir/help"
grep -q -- '--serial' "$dir/help"

# A generation-5 card on a pseudo-terminal: one search over the printed slave
# path, then SIGINT.
: >"$dir/serial"
"$prog" --serial --type 0x51 >"$dir/serial" 2>&1 &
pid=$!
pts=""
for _ in $(seq 50); do
  pts=$(sed -n 's/^serial \(\/dev\/.*\)$/\1/p' "$dir/serial")
  [ -n "$pts" ] && break
  sleep 0.1
done
[ -n "$pts" ] || { cat "$dir/serial"; echo "no serial path printed"; exit 1; }
stty -F "$pts" raw -echo 57600
exec 4<>"$pts"
printf '\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xa5\xfe\xff\x00\x80\x00\x00\xfe\x01\x02\x00\x04\x00\x23\xb8\xe3\xa2\x00\x00\x00\x5a' >&4
# 8 + 27 + 9 + 52 + 1 bytes
answer=$(timeout 5 head -c 97 <&4 | od -An -v -tx1 | tr -d ' \n')
exec 4<&-
kill -INT "$pid"
wait "$pid"
cat "$dir/serial"
case "$answer" in
  a5a5a5a5a5a5a5a50080feff05005100*5a) ;;
  *) echo "unexpected serial answer: $answer"; exit 1 ;;
esac
grep -q '^#0 search A2/00 search / identity: 0 data bytes, serial 2 -> data (97 bytes)$' "$dir/serial"
grep -q '^stopped$' "$dir/serial"
# Program file options: listed, and a screen the card cannot have is refused.
grep -q -- '--show DIR' "$dir/help"
grep -q -- '--screen C,P,D' "$dir/help"
if "$prog" --tcp 0 --screen 9,0,1 >/dev/null 2>&1; then echo "--screen 9,0,1 accepted"; exit 1; fi
if "$prog" --tcp 0 --screen 2,0 >/dev/null 2>&1; then echo "--screen 2,0 accepted"; exit 1; fi
echo "program check passed"
