#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer, or of another library on its own layer.
# The include roots already stop most of it at compile time; this also covers the areas that share a
# library (books below cards below the undo stack) and platform/ and export-tool/, whose root is wider.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$OVL_ROOT"

# area (folder of the source, or first component of an include spelling) -> "rank library".
# A file may include an area of a lower rank, or of its own library at its own rank.
declare -A LAYER=(
  [platform]="0 platform"
  [Common]="1 foundation"
  [DAL]="2 model"
  [Classifiers]="2 model"
  [EventCards]="3 model"
  [Undo]="4 model"
  [ModelServices]="5 model_services"
  [DataSources]="5 datasources"
  [Reports]="5 reports"
  [ReportsWidgets]="7 reports_widgets"
  [Export]="6 exchange"
  [Import]="6 exchange"
  [Shell]="6 shell"
  [ClassifierScreens]="7 classifier_screens"
  [EventScreens]="8 event_screens"
  [ExchangeScreens]="9 exchange_screens"
)
declare -A FOLDER_AREA=(
  [platform]=platform
  [export-tool]=export-tool
  [OVLClient/foundation/Common]=Common
  [OVLClient/model/DAL]=DAL
  [OVLClient/model/Classifiers]=Classifiers
  [OVLClient/model/EventCards]=EventCards
  [OVLClient/model]=Undo
  [OVLClient/model_services/ModelServices]=ModelServices
  [OVLClient/datasources/DataSources]=DataSources
  [OVLClient/reports/Reports]=Reports
  [OVLClient/reports_widgets/Reports]=ReportsWidgets
  [OVLClient/exchange/Export]=Export
  [OVLClient/exchange/Import]=Import
  [OVLClient/shell/Shell]=Shell
  [OVLClient/classifier_screens/ClassifierScreens]=ClassifierScreens
  [OVLClient/event_screens/EventScreens]=EventScreens
  [OVLClient/exchange_screens/ExchangeScreens]=ExchangeScreens
)
# The export tool shares no code with the client: platform/ only.
LAYER[export-tool]="1 export-tool"

# The area of a source path: the longest folder of FOLDER_AREA it lies in.
area_of_file() {
  local dir=${1%/*} best="" key
  for key in "${!FOLDER_AREA[@]}"; do
    if [[ $dir == "$key" || $dir == "$key"/* ]] && [ ${#key} -gt ${#best} ]; then best=$key; fi
  done
  [ -n "$best" ] && echo "${FOLDER_AREA[$best]}"
}

# The area an include spelling names; empty for headers of the file's own folder or outside the project.
area_of_include() {
  case $1 in
    OVLUndoControllerU.h | OVLUndoRecordsU.h) echo Undo ;;
    */*) local first=${1%%/*}; [ -n "${LAYER[$first]:-}" ] && echo "$first" ;;
  esac
}

status=0
while IFS= read -r file; do
  case $file in OVLClient/OVLClient.cpp | tests/* | bench/*) continue ;; esac
  area=$(area_of_file "$file")
  if [ -z "$area" ]; then
    if [[ $file == OVLClient/* ]]; then
      echo "layering: $file lies in a folder scripts/check-layers.sh does not know; add its area there"
      status=1
    fi
    continue
  fi
  read -r rank lib <<<"${LAYER[$area]}"
  while IFS= read -r line; do
    [[ $line =~ ^[0-9]+:#include\ \"([^\"]+)\" ]] || continue
    spelling=${BASH_REMATCH[1]}
    target=$(area_of_include "$spelling") || true
    [ -z "$target" ] && continue
    read -r trank tlib <<<"${LAYER[$target]}"
    if [ "$trank" -lt "$rank" ] || { [ "$trank" -eq "$rank" ] && [ "$tlib" == "$lib" ]; }; then continue; fi
    echo "layering: $file:${line%%:*} ($area, $lib) includes \"$spelling\" ($target, $tlib)"
    status=1
  done < <(grep -nE '^#include "' "$file")
done < <(git ls-files '*.cpp' '*.h')

if [ $status -ne 0 ]; then
  echo "Layering check failed: a lower layer includes a higher one (layers in CONTRIBUTING.md)."
  exit 1
fi
echo "Layering check passed."
