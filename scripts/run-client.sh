#!/usr/bin/env bash
# Installs what is missing, builds the client, creates the embedded SQLite database from db/ when it
# does not exist, points the settings file at it and starts OVLClient.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
build_all -DOVL_BUILD_TESTS=OFF -DOVL_BUILD_BENCH=OFF

DATA_DIR=${OVL_DATA_DIR:-$OVL_ROOT/data}
DB_FILE=$DATA_DIR/OVL.sqlite
INI_FILE=$OVL_BUILD/OVLClient/OVLClient.ini
mkdir -p "$DATA_DIR"
if [ -f "$OVL_ROOT/db/sqlite/schema.sql" ] && [ ! -f "$DB_FILE" ]; then
  sqlite3 "$DB_FILE" < "$OVL_ROOT/db/sqlite/schema.sql"
  echo "Created $DB_FILE"
fi
if [ ! -f "$INI_FILE" ]; then
  printf '[DBConnection]\r\nConnectionString=Provider=SQLite;Data Source=%s;\r\n' "$DB_FILE" > "$INI_FILE"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the client under Xvfb."
  exec xvfb-run -a "$OVL_BUILD/OVLClient/OVLClient" "$@"
fi
exec "$OVL_BUILD/OVLClient/OVLClient" "$@"
