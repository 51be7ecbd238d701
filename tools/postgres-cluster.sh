#!/usr/bin/env bash
# Starts a throwaway PostgreSQL cluster from Debian's packages in a temporary folder, reachable
# only through a Unix socket in that folder, for the tests (and for trying the programs on
# PostgreSQL by hand). Prints the TAILORBOOK_SERVER value that reaches it; stop it with
#   bash tools/postgres-cluster.sh stop FOLDER
# The cluster runs as the calling user, or as the system user "postgres" when called as root
# (the server refuses to run as root).
set -euo pipefail
bin="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
[ -x "$bin/initdb" ] || { echo "postgres-cluster: PostgreSQL is not installed (tools/setup-debian.sh installs it)" >&2; exit 1; }
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
if [ "${1:-}" = stop ]; then
  as_owner "$bin/pg_ctl" -D "$2/data" -m fast stop >/dev/null
  rm -rf "$2"
  exit 0
fi
folder="$(mktemp -d /tmp/tailorbook-pg.XXXXXX)"
chmod 755 "$folder"
[ "$(id -u)" -eq 0 ] && chown postgres "$folder"
as_owner "$bin/initdb" -D "$folder/data" -U tailorbook -A trust -E UTF8 --locale=C >"$folder/initdb.log" 2>&1
as_owner "$bin/pg_ctl" -D "$folder/data" -l "$folder/server.log" -w \
  -o "-k $folder -c listen_addresses='' -c max_connections=200 -c fsync=off" start >/dev/null
echo "postgresql:host=$folder;role=tailorbook"
