#!/usr/bin/env bash
# Sets up, builds and starts the main program on the embedded database.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup-debian.sh"
bash "$root/tools/build.sh"
exec "${BUILD_DIR:-$root/build}/bin/tailorbook"
