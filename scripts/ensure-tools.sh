#!/usr/bin/env bash
# Installs, from Debian's packages, whatever one make rule needs that this machine lacks.
# Usage: scripts/ensure-tools.sh --program | --package | --test | --bench | --fuzz | --format
set -euo pipefail

# What a command or a file needs, by the Debian package that brings it.
declare -A package_of=()
declare -A file_of=()

# The C++ compiler that CMake will use: CXX when it is set (its first word; flags may follow),
# else c++, which Debian's g++ provides. A name is installed from the package that brings it; a
# path or a name of no known package must already be there.
need_compiler() {
  local compiler=${CXX:-c++}
  compiler=${compiler%% *}
  case $compiler in
    */*) ;;
    c++ | g++) package_of+=(["$compiler"]=g++) ;;
    g++-[0-9]*) package_of+=(["$compiler"]=$compiler) ;;
    clang++) package_of+=(["$compiler"]=clang) ;;
    clang++-[0-9]*) package_of+=(["$compiler"]=clang-${compiler#clang++-}) ;;
  esac
  if [ -z "${package_of[$compiler]:-}" ] && ! command -v "$compiler" >/dev/null 2>&1; then
    echo "$0: the C++ compiler $compiler (CXX) is not installed, and no Debian package is" \
         "known to bring it" >&2
    exit 1
  fi
}

# The build of the program and the demo: CMake, Ninja, a compiler, terminfo, JSON, the sample
# log.
need_program() {
  need_compiler
  package_of+=([cmake]=cmake [ninja]=ninja-build [pkg-config]=pkg-config [python3]=python3)
  file_of+=([/usr/include/term.h]=libncurses-dev
              [/usr/include/nlohmann/json.hpp]=nlohmann-json3-dev)
}

# The Debian package: CPack reads the program's libraries with file and dpkg-shlibdeps.
need_package() {
  need_program
  package_of+=([file]=file [dpkg-shlibdeps]=dpkg-dev [dpkg-deb]=dpkg)
}

# The tests: GoogleTest, tmux for the end-to-end tests, the package's check with lintian, the
# manual page's linters (mandoc, and man with groff), a validator for the JSON Schema of
# --json, and the shells whose completions are run.
need_test() {
  need_package
  package_of+=([tmux]=tmux [lintian]=lintian [mandoc]=mandoc [man]=man-db [groff]=groff-base
               [bash]=bash [zsh]=zsh [fish]=fish)
  file_of+=([/usr/include/gtest/gtest.h]=libgtest-dev
            [/usr/bin/python3]=python3
            [/usr/lib/python3/dist-packages/jsonschema/__init__.py]=python3-jsonschema)
}

case "${1:-}" in
  --program) need_program ;;
  --package) need_package ;;
  --test) need_test ;;
  --bench)
    need_program
    # mawk by name: with plain awk the figures would change when gawk is installed.
    package_of+=([mawk]=mawk)
    file_of+=([/usr/include/benchmark/benchmark.h]=libbenchmark-dev)
    ;;
  --fuzz)
    need_test
    package_of+=([clang++]=clang)
    ;;
  --format) package_of+=([clang-format]=clang-format) ;;
  *)
    echo "usage: $0 --program | --package | --test | --bench | --fuzz | --format" >&2
    exit 2
    ;;
esac

missing=()
for tool in "${!package_of[@]}"; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("${package_of[$tool]}")
done
for file in "${!file_of[@]}"; do
  [ -e "$file" ] || missing+=("${file_of[$file]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
