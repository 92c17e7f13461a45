#!/usr/bin/env bash
# Makes the screenshots of the README (docs/) and of the user guide (Help/images/) anew from the demo
# installation, under a virtual X server of a fixed size, so they can be made again when the screens change.
# The client runs on a copy of the demo database in a folder of its own: nothing of the demo changes.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_all -DOVL_BUILD_BENCH=ON

# The demo installation of run-client.sh --demo, made the same way when it is not there yet.
DEMO_DB=${OVL_DEMO_DB:-${OVL_DATA_DIR:-$OVL_ROOT/data}/OVL-demo.sqlite}
if [ ! -f "$DEMO_DB" ]; then
  mkdir -p "$(dirname "$DEMO_DB")"
  rm -f "$DEMO_DB.new"
  "$OVL_BUILD/bench/ovl_bench_generate" --scale small --database "$DEMO_DB.new" >/dev/null
  mv "$DEMO_DB.new" "$DEMO_DB"
fi

WORK=$(mktemp -d /tmp/ovl-screenshots.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
cp "$DEMO_DB" "$WORK/demo.sqlite"
mkdir -p "$WORK/client" "$WORK/shots"
cp "$OVL_BUILD/OVLClient/OVLClient" "$WORK/client/"
cp -r "$OVL_ROOT/fr" "$OVL_ROOT/Help" "$WORK/client/"
printf '[DBConnection]\r\nConnectionString=Provider=SQLite;Data Source=%s;\r\n' "$WORK/demo.sqlite" \
  > "$WORK/client/OVLClient.ini"

# The client itself: the events page it opens on, the administration pages and a reference book. The
# navigation bar's group headers stand where a 1366 x 768 screen puts them.
cat > "$WORK/client.sh" <<'EOF'
set -euo pipefail
cd "$1/client"
./OVLClient & pid=$!
xdotool search --sync --onlyvisible --name '^VOR' >/dev/null
sleep 3
shot() { sleep "${2:-1.5}"; import -window root "$1/shots/$3.png"; }
click() { xdotool mousemove "$1" "$2" click 1; }
shot "$1" 0 main-window
click 90 733; shot "$1" 1.5 connection        # Администрирование, its first page
click 92 215; shot "$1" 1.5 settings          # Настройки
click 90 80; shot "$1" 2 books                # Справочники, its first page
kill "$pid"
EOF
xvfb-run -a -s "-screen 0 1366x768x24" bash "$WORK/client.sh" "$WORK"

# The pages the galleries open with an item chosen: a device with its form, a card in its editor, a formed
# report.
run_gallery() { xvfb-run -a -s "-screen 0 1366x768x24" "$OVL_BUILD/bench/$1" --database "$WORK/demo.sqlite" "${@:2}" >/dev/null; }
run_gallery ovl_complex_pages_gallery --screenshot "$WORK/shots/complex"
run_gallery ovl_event_card_editor_gallery --screenshot "$WORK/shots/editor"
run_gallery ovl_report_pages_gallery --templates "$OVL_ROOT" --screenshot "$WORK/shots/report"
run_gallery ovl_events_page_gallery --screenshot "$WORK/shots/events.png"

mkdir -p "$OVL_ROOT/Help/images" "$OVL_ROOT/docs"
keep() { cp "$WORK/shots/$1" "$OVL_ROOT/Help/images/$2"; }
keep main-window.png main-window.png
keep connection.png connection.png
keep settings.png settings.png
keep books.png books.png
keep complex-devices.png devices.png
keep editor-main.png card-editor.png
keep report-2.png report.png
keep events.png events.png
cp "$WORK/shots/main-window.png" "$OVL_ROOT/docs/main-window.png"
echo "Screenshots written to Help/images/ and docs/"
