#!/usr/bin/env bash
# Installs what building and testing Tarvel needs on a Debian machine:
# without arguments cmake, g++, make, GoogleTest and the GNU Readline
# development files; with arguments the Debian packages named (the web
# build names its own). As root it installs the missing packages;
# otherwise it names them and fails. On a system without dpkg it leaves
# the check to the build.
#   scripts/install-deps.sh [PACKAGE ...]
set -eu
command -v dpkg-query >/dev/null || exit 0
needed=("$@")
[[ ${#needed[@]} -eq 0 ]] && needed=(cmake g++ make libgtest-dev libreadline-dev)
missing=()
for pkg in "${needed[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0
if [[ "$(id -u)" -eq 0 ]] && command -v apt-get >/dev/null; then
  echo "installing: ${missing[*]}"
  apt-get update -qq
  log="$(mktemp)"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" > "$log" 2>&1; then
    tail -20 "$log" >&2
    rm -f "$log"
    echo "could not install: ${missing[*]}" >&2
    exit 1
  fi
  rm -f "$log"
else
  echo "Please install: ${missing[*]}" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
