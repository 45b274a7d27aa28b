#!/bin/sh
# Installs every Debian package the build and the tests need. Idempotent and
# non-interactive: "apt-get update" runs once, and only when something is missing.
set -eu

PACKAGES="
build-essential cmake ninja-build pkg-config
libmupdf-dev mupdf-tools libjbig2dec0-dev libopenjp2-7-dev libmujs-dev libgumbo-dev libharfbuzz-dev
libfreetype-dev liblcms2-dev libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev zlib1g-dev
libqpdf-dev qpdf poppler-utils poppler-data
libjsoncpp-dev libsodium-dev libssl-dev libcurl4-openssl-dev libcpp-httplib-dev
libfontconfig-dev fonts-inter fonts-noto-cjk fonts-dejavu-core
qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev libxkbcommon-dev
libtesseract-dev tesseract-ocr-eng libsane-dev sane-utils
libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
libcups2-dev bubblewrap xdg-utils
googletest libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth dbus-daemon
"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
