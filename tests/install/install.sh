#!/usr/bin/env bash
# What a user installs: cmake --install into a scratch tree holds the programs, the launcher, the
# icon, the manual pages, the help page and the PAM service, and the installed program runs; the
# prefix given to cmake --install decides where they go.
# Then the Debian package, built from a tree configured for /usr: lintian finds nothing to warn
# about, its dependencies name the runtime packages, its program runs, and installed into a scratch
# dpkg root (dpkg does there what apt-get install, remove and purge ask of it) it keeps a local
# change to its PAM service on upgrade, leaves only that file after a remove and nothing after a
# purge.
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
         share/icons/hicolor/scalable/apps/glimmerhaven.svg share/man/man1/glimmerhaven.1.gz share/man/man1/glimmerhaven-pack.1.gz \
         share/doc/glimmerhaven/Glimmerhaven.html share/doc/glimmerhaven/screens/settings.png share/doc/glimmerhaven/desktop.md \
         share/doc/glimmerhaven/copyright share/doc/glimmerhaven/changelog.gz; do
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
cmake --build "$pkg" --target glimmerhaven glimmerhaven-pack compressed_docs > "$work/build.log" 2>&1 || { tail -30 "$work/build.log"; fail "build"; }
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

# Debian's own checks: no error and no warning (lintian says "running with root privileges is not
# recommended" as root, which is no finding about the package).
lintian --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || true
grep -E '^[EW]: ' "$work/lintian" > "$work/lintian-findings" && fail "lintian: $(cat "$work/lintian-findings")"
grep -q . <(grep -vE '^(I|N|P|X|O): |running with root privileges' "$work/lintian") &&
  fail "lintian did not run: $(cat "$work/lintian")"
maintainer=$(dpkg-deb -f "$deb" Maintainer)
grep -qi brindlewick <<< "$maintainer" && fail "the maintainer is a placeholder: $maintainer"
zcat "$work/root/usr/share/doc/glimmerhaven/changelog.gz" | head -1 | grep -q '^glimmerhaven (' ||
  fail "the changelog does not begin with the package's entry"
head -1 "$work/root/usr/share/doc/glimmerhaven/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' || fail "the copyright file is not machine-readable"
dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles > "$work/conffiles" || fail "the package has no conffiles"
grep -qx '/etc/pam.d/glimmerhaven' "$work/conffiles" || fail "/etc/pam.d/glimmerhaven is no conffile: $(cat "$work/conffiles")"

# Installed, upgraded over a local change, removed and purged, in a dpkg root of its own.
dpkgroot=$work/dpkgroot
mkdir -p "$dpkgroot/var/lib/dpkg/info" "$dpkgroot/var/lib/dpkg/updates" "$dpkgroot/var/lib/dpkg/triggers"
touch "$dpkgroot/var/lib/dpkg/status" "$dpkgroot/var/lib/dpkg/available"
d() { dpkg --root="$dpkgroot" --force-not-root --force-depends --log=/dev/null "$@" > "$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg $*"; }; }
files() { find "$dpkgroot" -mindepth 1 -path "$dpkgroot/var" -prune -o -type f -print | sed "s|^$dpkgroot||" | sort; }
d -i "$deb"
[ -x "$dpkgroot/usr/bin/glimmerhaven" ] || fail "dpkg -i did not install the program"
echo "auth required pam_deny.so # a local change" >> "$dpkgroot/etc/pam.d/glimmerhaven"
d --force-confold -i "$deb"
grep -q 'a local change' "$dpkgroot/etc/pam.d/glimmerhaven" || fail "an upgrade replaced the local change to the PAM service"
d -r glimmerhaven
left=$(files)
[ "$left" = "/etc/pam.d/glimmerhaven" ] || fail "remove left more than the PAM service: $left"
d -P glimmerhaven
left=$(find "$dpkgroot" -mindepth 1 -path "$dpkgroot/var" -prune -o -print)
[ -z "$left" ] || fail "purge left: $left"
echo "install: ok ($(basename "$deb"), $(du -k "$deb" | cut -f1) kB, lintian clean, conffile kept, purge leaves nothing)"
