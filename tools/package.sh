#!/usr/bin/env bash
# Sets up, builds the Debian package (tailorbook_VERSION_ARCH.deb in the build folder) and
# installs it with apt: both programs in /usr/bin, their desktop entries in the menu.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bash "$root/tools/setup-debian.sh"
bash "$root/tools/build.sh"
rm -f "$build"/tailorbook_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb="$(ls "$build"/tailorbook_*.deb)"
echo "Built $deb"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# --reinstall replaces an installed package of the same version with this build.
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --reinstall "$deb"
