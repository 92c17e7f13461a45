# Shared by the scripts: privilege helper, package installation, build.
set -euo pipefail

OVL_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
OVL_BUILD=${OVL_BUILD:-$OVL_ROOT/build}
OVL_ASAN_BUILD=${OVL_ASAN_BUILD:-$OVL_ROOT/build-asan}

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

OVL_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6sql6-sqlite libqt6sql6-psql libsqlite3-dev libgl-dev
  libxlsxwriter-dev libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev
  postgresql sqlite3 xvfb xauth clang-format poppler-utils libqt6opengl6-dev imagemagick adwaita-icon-theme unzip
  xdotool qt6-translations-l10n
)

# Installs the Debian packages that are missing; does nothing when all are present.
install_packages() {
  local missing=()
  for p in "${OVL_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

# A compiler killed for want of memory or disk leaves ninja's FAILED line with no message: tell what the machine
# had left, then build once more on two jobs so that a real error is printed plainly.
build_dir() {
  local dir=$1
  if ! cmake --build "$dir" -j "${OVL_JOBS:-$(nproc)}"; then
    echo "The build in $dir failed. Free disk and memory:"
    df -h "$dir" || true
    free -m || true
    cmake --build "$dir" -j 2
  fi
}

build_all() {
  cmake -S "$OVL_ROOT" -B "$OVL_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  build_dir "$OVL_BUILD"
}

# The second build, under AddressSanitizer and UndefinedBehaviorSanitizer: -O1 and line tables only, which
# compile fast and still give readable reports.
build_asan() {
  cmake -S "$OVL_ROOT" -B "$OVL_ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DOVL_ASAN=ON -DOVL_WERROR=ON -DOVL_BUILD_BENCH=OFF "$@"
  build_dir "$OVL_ASAN_BUILD"
}
