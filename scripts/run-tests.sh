#!/usr/bin/env bash
# Installs what is missing, checks format, layering and the links of the front pages, builds everything with
# warnings as errors, starts a throwaway PostgreSQL 15 cluster on 127.0.0.1, runs every test on SQLite and
# PostgreSQL, then the SQLite suite again under the sanitizers, case by case and then each test executable
# as one process, and stops the cluster whatever happens.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages
"$OVL_ROOT/scripts/check-format.sh"
"$OVL_ROOT/scripts/check-layers.sh"
"$OVL_ROOT/scripts/check-links.sh"
# Tests and benchmarks on explicitly: a build folder that run-client.sh configured without them keeps that in its cache.
build_all -DOVL_WERROR=ON -DOVL_BUILD_TESTS=ON -DOVL_BUILD_BENCH=ON

PG_BIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
PG_TMP=$(mktemp -d /tmp/ovl-pg.XXXXXX)
PG_USER=ovl_test
PG_PASSWORD=${OVL_TEST_PG_PASSWORD:-ovl_test}
run_pg() {
  # PostgreSQL refuses to run as root.
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
stop_pg() {
  run_pg "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$PG_TMP"
}
trap stop_pg EXIT
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_TMP"
printf '%s\n' "$PG_PASSWORD" > "$PG_TMP/pw"
[ "$(id -u)" -eq 0 ] && chown postgres:postgres "$PG_TMP/pw"
run_pg "$PG_BIN/initdb" -D "$PG_TMP/data" -U "$PG_USER" --pwfile="$PG_TMP/pw" -E UTF8 --locale=C.UTF-8 \
  --auth-local=trust --auth-host=scram-sha-256 >"$PG_TMP/initdb.log"
PG_PORT=""
for attempt in 1 2 3 4 5; do
  port=$((20000 + RANDOM % 20000))
  if run_pg "$PG_BIN/pg_ctl" -D "$PG_TMP/data" -l "$PG_TMP/server.log" -w -t 30 \
       -o "-c listen_addresses=127.0.0.1 -p $port -k $PG_TMP -c max_connections=300 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
       start >/dev/null; then
    PG_PORT=$port
    break
  fi
done
if [ -z "$PG_PORT" ]; then
  echo "PostgreSQL did not start:"; cat "$PG_TMP/server.log"; exit 1
fi
export OVL_TEST_PG_HOST=127.0.0.1 OVL_TEST_PG_PORT=$PG_PORT OVL_TEST_PG_USER=$PG_USER OVL_TEST_PG_PASSWORD=$PG_PASSWORD
echo "Throwaway PostgreSQL on 127.0.0.1:$PG_PORT"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$OVL_BUILD" -j "${OVL_JOBS:-$(nproc)}" --output-on-failure --timeout 600

echo "The SQLite suite under AddressSanitizer and UndefinedBehaviorSanitizer ($OVL_ASAN_BUILD)"
build_asan
ctest --test-dir "$OVL_ASAN_BUILD" -j "${OVL_JOBS:-$(nproc)}" --output-on-failure --timeout 600 -E PostgreSQL

# One process per case hides what a case leaves behind for the next (a timer, a deferred delete, a
# singleton): each executable also runs its SQLite cases in one process.
echo "Each test executable as one process under the sanitizers"
export OVL_WHOLE_LOGS=$(mktemp -d /tmp/ovl-whole.XXXXXX)
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$OVL_ROOT/tests/sanitizers/ubsan.supp"
run_whole() {
  local exe=$1 log
  log="$OVL_WHOLE_LOGS/$(basename "$exe").log"
  if (cd "$(dirname "$exe")" && timeout 1800 "$exe" --gtest_filter='-*PostgreSQL*' >"$log" 2>&1); then
    echo "passed as one process: $(basename "$exe")"
  else
    echo "FAILED as one process: $(basename "$exe") (log $log)"; tail -n 60 "$log"; return 1
  fi
}
export -f run_whole
find "$OVL_ASAN_BUILD/tests" -type f -perm -u+x -name '*_tests' | sort |
  xargs -r -n 1 -P "${OVL_JOBS:-$(nproc)}" bash -c 'run_whole "$0"'
rm -rf "$OVL_WHOLE_LOGS"
