#!/bin/sh
# Installs the Debian 12 packages the native build, the DLL, the Windows programs around it and
# the Wine tests need, with Direct3D 9 headless under Xvfb through Mesa's software OpenGL.
# Does nothing when they are all present. Uses sudo when not run as root.
set -eu

packages="cmake make ninja-build g++ g++-multilib clang-16 lld-16 llvm-16 googletest clang-format \
valgrind libstb-dev libgif-dev:i386 libbenchmark-dev:i386 wine wine32:i386 \
g++-mingw-w64-i686-posix mingw-w64-i686-dev \
xvfb libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 xdotool x11-apps python3"

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
echo "installing:$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
