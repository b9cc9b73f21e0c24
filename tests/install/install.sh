#!/usr/bin/env bash
# What a user installs: cmake --install into a scratch tree holds the programs, the launcher, the
# icon, the manual pages, the help page and the PAM service, and the installed program runs; the
# prefix given to cmake --install decides where they go.
# Then the Debian package, built from a tree configured for /usr, unpacked into a scratch root:
# its dependencies name the runtime packages and its program runs.
#   install.sh SOURCE BUILD
set -euo pipefail
source=$1; build=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/runtime
mkdir -p -m 700 "$XDG_RUNTIME_DIR"

DESTDIR=$work/tree cmake --install "$build" > "$work/install.log"
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
root=$work/tree$prefix
for f in bin/glimmerhaven bin/glimmerhaven-pack share/applications/glimmerhaven-settings.desktop \
         share/icons/hicolor/scalable/apps/glimmerhaven.svg share/man/man1/glimmerhaven.1 share/man/man1/glimmerhaven-pack.1 \
         share/doc/glimmerhaven/Glimmerhaven.html share/doc/glimmerhaven/screens/settings.png share/doc/glimmerhaven/desktop.md; do
  [ -e "$root/$f" ] || fail "cmake --install left out $f"
done
find "$work/tree" -path '*pam.d/glimmerhaven' | grep -c . > /dev/null || fail "cmake --install left out the PAM service"
grep -q '^Exec=glimmerhaven /C$' "$root/share/applications/glimmerhaven-settings.desktop" || fail "the launcher does not open the settings"
out=$("$root/bin/glimmerhaven" /X 2>&1) || fail "the installed program failed: $out"
[ -z "$out" ] || fail "the installed program said something: $out"

# The prefix given when installing decides the places, whatever the tree was configured with: a
# system install puts the PAM service where PAM reads it.
DESTDIR=$work/system cmake --install "$build" --prefix /usr > "$work/install-usr.log"
[ -f "$work/system/etc/pam.d/glimmerhaven" ] || fail "--prefix /usr did not put the PAM service in /etc/pam.d"
[ -f "$work/system/usr/share/doc/glimmerhaven/Glimmerhaven.html" ] || fail "--prefix /usr did not put the help page in /usr/share/doc"
[ -x "$work/system/usr/bin/glimmerhaven" ] || fail "--prefix /usr did not put the program in /usr/bin"
cmake --install "$build" --prefix "$work/elsewhere" > "$work/install-elsewhere.log"
[ -f "$work/elsewhere/etc/pam.d/glimmerhaven" ] || fail "--prefix DIR did not keep the PAM service under DIR"
[ -f "$work/elsewhere/share/doc/glimmerhaven/Glimmerhaven.html" ] || fail "--prefix DIR did not put the help page under DIR"

# The package, from its own tree for /usr.
pkg=$build/package
cmake -S "$source" -B "$pkg" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DGH_BUILD_TESTS=OFF -DGH_BUILD_BENCH=OFF > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$pkg" --target glimmerhaven glimmerhaven-pack > "$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "build"; }
(cd "$pkg" && cpack -G DEB > "$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack"; }
deb=$(ls "$pkg"/glimmerhaven_*.deb | head -1)
[ -n "$deb" ] || fail "no package was made"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6multimedia6 qt6-qpa-plugins qt6-image-formats-plugins libpam0g libwmf; do
  grep -q "$p" <<< "$depends" || fail "the package does not depend on $p"
done
dpkg-deb -c "$deb" > "$work/contents"
grep -q ' \./etc/pam\.d/glimmerhaven$' "$work/contents" || fail "the package does not carry /etc/pam.d/glimmerhaven"
dpkg -x "$deb" "$work/root"
out=$("$work/root/usr/bin/glimmerhaven" /X 2>&1) || fail "the packaged program failed: $out"
[ -z "$out" ] || fail "the packaged program said something: $out"
# The program keeps its texts as UTF-16.
strings -el "$work/root/usr/bin/glimmerhaven" > "$work/texts"
grep -q '^/usr/share/doc/glimmerhaven/Glimmerhaven.html$' "$work/texts" \
  || fail "the packaged program looks for its help page elsewhere"
echo "install: ok ($(basename "$deb"), $(du -k "$deb" | cut -f1) kB)"
