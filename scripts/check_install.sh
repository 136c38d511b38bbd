#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as a host developer
# would: builds the installed examples/host.c once with pkg-config and once
# with CMake's find_package, runs both against the installed zmdual-cardsim,
# and starts the installed zmdual-demo (found through its RUNPATH).
# Usage: bash scripts/check_install.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
cmake --install "$BUILD" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name zm_sdk_dual_server.pc)
pcdir=$(dirname "$pc")
libdir=$(dirname "$pcdir")
examples=$prefix/share/doc/zm_sdk_dual_server/examples
export PKG_CONFIG_PATH=$pcdir

echo "== pkg-config zm_sdk_dual_server $(pkg-config --modversion zm_sdk_dual_server)"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -Wpedantic -Werror "$examples/host.c" -o "$tmp/host-pkgconfig" \
  $(pkg-config --cflags --libs zm_sdk_dual_server)
LD_LIBRARY_PATH=$libdir bash "$examples/run_host.sh" "$tmp/host-pkgconfig" "$prefix/bin/zmdual-cardsim"

echo "== find_package(zm_sdk_dual_server 1)"
cmake -S "$examples/host_cmake" -B "$tmp/host-cmake" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
cmake --build "$tmp/host-cmake" >/dev/null
bash "$examples/run_host.sh" "$tmp/host-cmake/host" "$prefix/bin/zmdual-cardsim"

echo "== installed zmdual-demo"
mkdir "$tmp/demo"
(cd "$tmp/demo" && env -u LD_LIBRARY_PATH "$prefix/bin/zmdual-demo" | tail -n 1)
