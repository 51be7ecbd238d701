#!/usr/bin/env bash
# Installs what building, running and testing need on Debian (12 or later).
set -euo pipefail
packages=(build-essential cmake qt6-base-dev libqt6sql6-sqlite libqt6svg6 libgl-dev libgtest-dev
          fonts-noto-cjk fonts-arphic-uming poppler-utils desktop-file-utils
          libsqlite3-dev libpq-dev libxlsxwriter-dev libminizip-dev unzip postgresql libqt6sql6-psql qt6-translations-l10n
          libzint-dev zbar-tools qt6-charts-dev libqt6opengl6-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
