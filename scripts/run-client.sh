#!/usr/bin/env bash
# Installs what is missing, builds the client, creates the embedded SQLite database from db/ when it
# does not exist, points the settings file at it and starts OVLClient.
#
# With --demo the client opens a filled registry instead: the "small" generated installation of a grid
# company, made once beside the embedded database (data/OVL-demo.sqlite) and kept for later runs, with a
# settings file of its own, so the empty database and its settings stay as they are.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

DEMO=0
ARGS=()
for argument in "$@"; do
  if [ "$argument" = "--demo" ]; then DEMO=1; else ARGS+=("$argument"); fi
done
set -- ${ARGS[@]+"${ARGS[@]}"}

install_packages
if [ "$DEMO" -eq 1 ]; then
  # The generator is one of the benchmark tools.
  build_all -DOVL_BUILD_TESTS=OFF -DOVL_BUILD_BENCH=ON
else
  build_all -DOVL_BUILD_TESTS=OFF -DOVL_BUILD_BENCH=OFF
fi

DATA_DIR=${OVL_DATA_DIR:-$OVL_ROOT/data}
DB_FILE=$DATA_DIR/OVL.sqlite
INI_FILE=$OVL_BUILD/OVLClient/OVLClient.ini
mkdir -p "$DATA_DIR"
if [ "$DEMO" -eq 1 ]; then
  DB_FILE=$DATA_DIR/OVL-demo.sqlite
  INI_FILE=$DATA_DIR/OVLClient-demo.ini
  if [ ! -f "$DB_FILE" ]; then
    rm -f "$DB_FILE.new"
    "$OVL_BUILD/bench/ovl_bench_generate" --scale small --database "$DB_FILE.new" > /dev/null
    mv "$DB_FILE.new" "$DB_FILE"
    echo "Created the demo installation $DB_FILE"
  fi
  set -- -ini "$INI_FILE" "$@"
fi
if [ ! -f "$DB_FILE" ]; then
  # Built aside and moved in, so a failed run leaves no half-made database behind.
  rm -f "$DB_FILE.new"
  sqlite3 -bail "$DB_FILE.new" < "$OVL_ROOT/db/sqlite/schema.sql"
  mv "$DB_FILE.new" "$DB_FILE"
  echo "Created $DB_FILE"
fi
# Point the settings file at it unless a connection is set there already (the client writes an empty key
# on its first start without one).
CONNECTION="ConnectionString=Provider=SQLite;Data Source=$DB_FILE;"
if [ ! -f "$INI_FILE" ] || ! grep -q '^\[DBConnection\]' "$INI_FILE"; then
  printf '[DBConnection]\r\n%s\r\n' "$CONNECTION" >> "$INI_FILE"
elif ! grep -q '^ConnectionString=[^[:space:]]' "$INI_FILE"; then
  if grep -q '^ConnectionString=' "$INI_FILE"; then
    CONNECTION=$CONNECTION awk '/^ConnectionString=/ { print ENVIRON["CONNECTION"] "\r"; next } { print }' \
      "$INI_FILE" > "$INI_FILE.new" && mv "$INI_FILE.new" "$INI_FILE"
  else
    CONNECTION=$CONNECTION awk '{ print } /^\[DBConnection\]/ { print ENVIRON["CONNECTION"] "\r" }' \
      "$INI_FILE" > "$INI_FILE.new" && mv "$INI_FILE.new" "$INI_FILE"
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the client under Xvfb."
  exec xvfb-run -a "$OVL_BUILD/OVLClient/OVLClient" "$@"
fi
exec "$OVL_BUILD/OVLClient/OVLClient" "$@"
