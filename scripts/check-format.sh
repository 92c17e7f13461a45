#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what clang-format makes of it (the rules are in .clang-format).
# Run `cmake --build build --target format` to mend.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$OVL_ROOT"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/ovl-format.$$; then
  grep -E '^[^ ].*: (error|warning):' /tmp/ovl-format.$$ | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  rm -f /tmp/ovl-format.$$
  echo "Format check failed: run 'cmake --build build --target format' (or clang-format -i on the files above)."
  exit 1
fi
rm -f /tmp/ovl-format.$$
echo "Format check passed: ${#files[@]} files."
