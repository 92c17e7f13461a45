#!/usr/bin/env bash
# Every relative link of the front pages resolves to a file or folder of the repository.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
pages=(README.md CONTRIBUTING.md bench/README.md export-tool/README.md platform/report/README.md)
broken=0
for page in "${pages[@]}"; do
  [ -f "$page" ] || continue
  dir=$(dirname "$page")
  # [text](target) and ![alt](target); web addresses and anchors within the page are not files.
  while IFS= read -r target; do
    path=${target%%#*}
    case "$target" in http://*|https://*|mailto:*|'#'*) continue ;; esac
    [ -n "$path" ] || continue
    # A file git tracks, or a folder holding one.
    if [ -z "$(git ls-files -- "$dir/$path" | head -n 1)" ]; then
      echo "$page: the link \"$target\" names no file of the repository"
      broken=1
    fi
  done < <(grep -oE '\]\([^) ]+\)' "$page" | sed -E 's/^\]\(//; s/\)$//')
done
[ "$broken" -eq 0 ] && echo "Links: every link of the front pages resolves"
exit "$broken"
