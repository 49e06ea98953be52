#!/bin/sh
# Installs what the build, the program and the tests need on Debian 12.
# Does nothing when everything is already there.
set -e
PKGS="cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config ccache
qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libqt6multimedia6 libgl-dev
gstreamer1.0-plugins-base gstreamer1.0-plugins-good
zlib1g-dev libjpeg62-turbo-dev libpng-dev libgif-dev libspng-dev
libgtest-dev libgmock-dev libbenchmark-dev
fonts-liberation fonts-dejavu-core espeak-ng sox llvm-14
libxcb1-dev xvfb xauth pulseaudio pulseaudio-utils poppler-utils"
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
