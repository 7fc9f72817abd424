#!/usr/bin/env bash
# Fails when a C++ source or header of the tree is not as clang-format (with the root
# .clang-format) would write it; lists the files that differ.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
mapfile -t files < <(find viewer setup tests bench fuzz samples \( -name '*.cpp' -o -name '*.h' \) | sort)
if ! clang-format --dry-run --Werror "${files[@]}" 2> /tmp/nami-format-check.$$; then
  grep -o '^[^:]*:[0-9]*' /tmp/nami-format-check.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/nami-format-check.$$
  echo "run: clang-format -i <file> (or over the whole tree) and commit the result"
  exit 1
fi
rm -f /tmp/nami-format-check.$$
echo "${#files[@]} files formatted"
