#!/usr/bin/env bash
# Installs what building and testing Tarvel needs on a Debian machine:
# cmake, g++, make, GoogleTest and the GNU Readline development files.
# As root it installs the missing packages; otherwise it names them.
# On a system without dpkg it leaves the check to CMake.
set -eu
command -v dpkg-query >/dev/null || exit 0
needed=(cmake g++ make libgtest-dev libreadline-dev)
missing=()
for pkg in "${needed[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ "$(id -u)" -eq 0 ]] && command -v apt-get >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
  echo "Please install: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
