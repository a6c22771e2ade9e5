#!/usr/bin/env bash
# Installs, from Debian's packages, whatever the build and the tests need that this machine lacks.
set -euo pipefail

declare -A package_of=(
  [cmake]=cmake [ninja]=ninja-build [g++]=g++ [tmux]=tmux [clang++]=clang
)
declare -A header_of=(
  [/usr/include/gtest/gtest.h]=libgtest-dev
  [/usr/include/term.h]=libncurses-dev
  [/usr/include/nlohmann/json.hpp]=nlohmann-json3-dev
)
if [ "${1:-}" = "--bench" ]; then
  header_of[/usr/include/benchmark/benchmark.h]=libbenchmark-dev
fi

missing=()
for tool in "${!package_of[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("${package_of[$tool]}")
done
for header in "${!header_of[@]}"; do
  [ -e "$header" ] || missing+=("${header_of[$header]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
