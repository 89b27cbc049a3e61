#!/bin/sh
# Installs the Debian 12 packages the native build, the DLL, the Windows programs around it and
# the Wine tests need, with Direct3D 9 headless under Xvfb through Mesa's software OpenGL; Node.js,
# Chromium and Firefox ESR for the web build and its page's tests; and the npm packages those tests use, at
# the versions tests/web/package-lock.json pins. Does nothing when they are all present. Uses
# sudo when not run as root.
set -eu
# The folder with links resolved: npm ci, given a prefix through a link, misses the lock file's root.
here=$(cd "$(dirname "$0")/.." && pwd -P)

packages="cmake make ninja-build g++ g++-multilib clang-16 lld-16 llvm-16 googletest clang-format-14 \
valgrind libstb-dev libgif-dev:i386 libbenchmark-dev:i386 wine wine32:i386 \
g++-mingw-w64-i686-posix mingw-w64-i686-dev \
xvfb libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386 xdotool x11-apps python3 nodejs chromium firefox-esr"

if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
# Debian's Node.js comes without npm; other builds of it bring their own.
command -v npm > /dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
    echo "installing:$missing"
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends $missing
fi

# The browser drivers use the system's Chromium and Firefox and download no browser of their own;
# prettier holds the scripts' format.
web=$here/tests/web
version() { node -p "require(process.argv[1])$2.version" "$1" 2>/dev/null || true; }
for driver in playwright-core puppeteer-core prettier; do
    wanted=$(version "$web/package-lock.json" "['packages']['node_modules/$driver']")
    if [ "$(version "$web/node_modules/$driver/package.json" "")" != "$wanted" ]; then
        echo "installing the page tests' npm packages"
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1 \
            npm ci --prefix "$web" --no-audit --no-fund --loglevel=error
        break
    fi
done
