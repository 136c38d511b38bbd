#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need.
# Runs apt-get only when something is missing; needs root (or sudo) then.
set -euo pipefail
PKGS=(build-essential g++ cmake ninja-build pkg-config binutils
      clang libclang-rt-14-dev
      libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev
      libcairo2-dev libfreetype-dev libboost-thread-dev
      fonts-dejavu-core fonts-liberation fonts-arphic-uming
      iproute2 util-linux)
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
