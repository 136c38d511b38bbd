#!/usr/bin/env bash
# Installs the Debian packages that building the library and running the demo
# need; with --test also what the tests and benchmarks need, with --fuzz also
# clang and its runtime for the fuzz targets (.ci/run asks for both).
# Runs apt-get only when something is missing; needs root (or sudo) then.
# Usage: bash scripts/deps.sh [--test] [--fuzz]
set -euo pipefail
# Building and the demo: compilers and tools, the libraries the library links,
# and the fonts it renders with.
PKGS=(build-essential g++ cmake ninja-build pkg-config
      libcairo2-dev libfreetype-dev libfontconfig-dev zlib1g-dev libboost-thread-dev
      fonts-dejavu-core fonts-liberation fonts-arphic-uming)
# The tests and benchmarks: GoogleTest, Google Benchmark, nm for the export
# check, ip and unshare for the tests that run in a private network.
TEST_PKGS=(libgtest-dev libgmock-dev libbenchmark-dev binutils iproute2 util-linux)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
FUZZ_PKGS=(clang libclang-rt-14-dev)
for a in "$@"; do
  case "$a" in
    --test) PKGS+=("${TEST_PKGS[@]}") ;;
    --fuzz) PKGS+=("${FUZZ_PKGS[@]}") ;;
    *) echo "usage: $0 [--test] [--fuzz]" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
