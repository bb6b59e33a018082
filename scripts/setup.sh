#!/usr/bin/env bash
# Installs the Debian packages Brevik needs to build, test and run.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  libsqlite3-dev libssl-dev zlib1g-dev libminizip-dev
  libcpp-httplib-dev libqrencode-dev
  libgsf-1-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev
  fonts-wqy-microhei xvfb
  qt6-qpa-plugins xauth libxcb1-dev
  unicode-data libbz2-dev
  libicu-dev
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "setup: installing ${missing[*]}"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
