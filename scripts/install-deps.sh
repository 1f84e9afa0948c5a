#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need (with --fuzz also
# what the fuzz targets need); skips what is there.
set -euo pipefail

packages=(
  g++ make cmake pkg-config
  qt6-base-dev qt6-image-formats-plugins libgl-dev
  libfreeimage3 zlib1g-dev liblcms2-dev libxcb1-dev
  libavif-dev libheif-dev libjxl-dev libseccomp-dev
  libavif-bin libjxl-tools
  libgtest-dev libbenchmark-dev
)
# make fuzz only: clang with its libFuzzer and sanitizer runtimes, and the symbolizer.
if [ "${1:-}" = "--fuzz" ]; then packages+=(clang libclang-rt-dev llvm); fi
# make test-cluster only: a Slurm controller and daemon, and munge for their credentials.
if [ "${1:-}" = "--cluster" ]; then packages+=(slurm-wlm munge); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
