#!/usr/bin/env bash
# An installation into a fresh prefix holds exactly the two programs, their backup files where an
# installed program looks for them ("../share/tailorbook" from its folder), and for each program a
# desktop entry that validates, runs the installed program and shows an installed icon.
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected="bin/setmanager
bin/tailorbook
share/applications/setmanager.desktop
share/applications/tailorbook.desktop
share/icons/hicolor/scalable/apps/setmanager.svg
share/icons/hicolor/scalable/apps/tailorbook.svg
share/tailorbook/system
share/tailorbook/template"
installed="$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
fail=0
if [ "$installed" != "$expected" ]; then
  echo "installed files differ from the expected ones:"
  diff <(echo "$expected") <(echo "$installed") || true
  fail=1
fi
for program in tailorbook setmanager; do
  entry="$prefix/share/applications/$program.desktop"
  [ -f "$entry" ] || continue
  desktop-file-validate "$entry" || fail=1
  command="$(sed -n 's/^Exec=//p' "$entry")"
  icon="$(sed -n 's/^Icon=//p' "$entry")"
  [ -x "$prefix/bin/${command%% *}" ] || { echo "$program.desktop runs '$command', which is not installed"; fail=1; }
  [ -s "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "$program.desktop shows '$icon', which is not installed"; fail=1; }
done
exit $fail
