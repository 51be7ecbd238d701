#!/usr/bin/env bash
# Sets up, builds and runs every test (unit tests and scenario files) through ctest: first on the
# embedded server, then again on a throwaway PostgreSQL cluster (tools/postgres-cluster.sh).
# Tests named in tests/postgres-pending.txt do not yet pass on PostgreSQL and are left out of
# the second run only.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/setup-debian.sh"
bash "$root/tools/build.sh"
cd "${BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"

server="$(bash "$root/tools/postgres-cluster.sh")"
cluster="${server#postgresql:host=}"
cluster="${cluster%%;*}"
trap 'bash "$root/tools/postgres-cluster.sh" stop "$cluster"' EXIT
pending="$(grep -v '^\s*\(#\|$\)' "$root/tests/postgres-pending.txt" | sed 's/[][\.*^$+?(){}|/]/\\&/g; s/.*/^&$/' | paste -sd '|')"
echo "Again on PostgreSQL ($server):"
TAILORBOOK_SERVER="$server" QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" ${pending:+-E "$pending"}
