#!/usr/bin/env bash
# The layers of src/ point down: every #include "FOLDER/..." of a file in
# src/X/ must name X itself or a folder X may depend on (the table below,
# drawn in docs/architecture.md). Fails on an upward include, and on a
# folder the table does not know, so that a new folder takes its place in
# the layers on purpose.
#
#   check_layers.sh SRC_DIR
set -u
src="${1:?usage: check_layers.sh SRC_DIR}"

# Folder -> the folders its files may include: those of the rows below
# its own in the picture of docs/architecture.md, and the partner joined to
# it there by <--> (types and text: values and their texts use each other;
# eval and exec: expressions call procedures, statements evaluate).
declare -A allowed=(
  [platform]=""
  [base]="platform"
  [lexer]="base platform"
  [ast]="base platform"
  [parser]="lexer ast base platform"
  [text]="types lexer ast base platform"
  [types]="text lexer ast base platform"
  [eval]="exec parser text types lexer ast base platform"
  [exec]="eval parser text types lexer ast base platform"
  [driver]="eval exec parser text types lexer ast base platform"
)

status=0
while IFS= read -r -d '' file; do
  rel="${file#"$src"/}"
  folder="${rel%%/*}"
  if [[ "$rel" != */* ]]; then
    echo "$rel: a source file outside every layer folder"
    status=1
    continue
  fi
  if [[ -z "${allowed[$folder]+set}" ]]; then
    echo "$rel: folder $folder/ has no place in the layer table of $0"
    status=1
    continue
  fi
  while IFS=: read -r line target; do
    used="${target%%/*}"
    [[ "$target" == */* ]] || continue  # a file beside it
    [[ "$used" == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $used "* ]]; then
      echo "$rel:$line: includes $target, but $folder/ may include only: ${allowed[$folder]:-nothing}"
      status=1
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
           sed -E 's/^([0-9]+):[^"]*"([^"]*)".*/\1:\2/')
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ $status -eq 0 ]]; then
  echo "layers: every include of $src points down"
fi
exit $status
