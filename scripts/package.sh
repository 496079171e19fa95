#!/usr/bin/env bash
# Makes the Debian package of QVS: a release build with Debian's hardening flags, then
#   build/package/qvs_VERSION_ARCH.deb
# by CPack from the project's install rules, checked by desktop-file-validate, appstreamcli and
# lintian (errors fail the script; the warnings left are explained in the README).
#   scripts/package.sh           (as root or with sudo, for the packages it installs)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

# Only for making and checking the package: file is what CPack's dpkg-shlibdeps step needs;
# shared-mime-info, libglib2.0-bin (gio) and bash-completion try the file types and completion.
PACKAGING_PACKAGES=(dpkg-dev fakeroot file librsvg2-bin desktop-file-utils appstream lintian
                    shared-mime-info libglib2.0-bin bash-completion)
qvs_ensure_packages "${QVS_PACKAGES[@]}" "${PACKAGING_PACKAGES[@]}"

# Debian's hardening flags, all of them (bindnow too).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
out=$PWD/build/package
tree=$out/tree
mkdir -p "$out"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
echo "== release build in $tree"
cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVS_BUILD_TESTS=OFF \
  -DQVS_PACKAGE=ON -DQVS_PACKAGE_DIRECTORY="$out" "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
nice cmake --build "$tree" >"$out/build.log" 2>&1 || { tail -n 40 "$out/build.log"; exit 1; }

echo "== cpack"
rm -f "$out"/qvs_*.deb
(cd "$tree" && cpack -G DEB >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; exit 1; }
deb=$(ls "$out"/qvs_*.deb)
echo "$deb"
dpkg-deb --field "$deb" Package Version Architecture Depends Recommends

echo "== checks"
contents=$(mktemp -d)
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$deb" "$contents"
status=0
echo "-- desktop-file-validate"
desktop-file-validate "$contents"/usr/share/applications/*.desktop || status=1
echo "-- appstreamcli validate --no-net"
appstreamcli validate --no-net --explain "$contents"/usr/share/metainfo/*.metainfo.xml || status=1
echo "-- file types by content: an example kvr, a new kwp and a watch list, all without extension"
mkdir -p "$contents/try/mime/packages"
cp "$contents"/usr/share/mime/packages/qvs.xml "$contents/try/mime/packages/"
update-mime-database "$contents/try/mime" 2>/dev/null
cp "$contents"/usr/share/doc/qvs/examples/boiler-room.kvr "$contents/try/configuration"
"$contents"/usr/bin/qvsctl site new "$contents/try/site.kwp" >/dev/null
mv "$contents/try/site.kwp" "$contents/try/site"
# The head of a watch list as the watch window saves it.
printf '[WATCH]\nVERSION=1\nINTERVAL=1000\nSPAN=60\n' >"$contents/try/watch"
for file in configuration site watch; do
  type=$(XDG_DATA_DIRS="$contents/try:/usr/share" gio info -a standard::content-type \
    "$contents/try/$file" | sed -n 's/.*content-type: //p')
  echo "$file: $type"
done | tee "$contents/try/types"
grep -qx "configuration: application/x-kavro-config" "$contents/try/types" || status=1
grep -qx "site: application/x-kavro-site" "$contents/try/types" || status=1
grep -qx "watch: application/x-kavro-watch" "$contents/try/types" || status=1
echo "-- bash completion: every command of qvsctl --help"
commands=$("$contents"/usr/bin/qvsctl --help | sed -n '/^Commands:/,/^$/s/^  \([a-z]\+\) .*/\1/p' | sort)
offered=$(bash -c '. /usr/share/bash-completion/bash_completion; . "$1"
  COMP_WORDS=(qvsctl ""); COMP_CWORD=1; _qvsctl qvsctl "" qvsctl; printf "%s\n" "${COMPREPLY[@]}"' \
  bash "$contents"/usr/share/bash-completion/completions/qvsctl | grep -v '^-' | sort)
if [ "$commands" = "$offered" ]; then
  echo "$(echo $offered)"
else
  echo "qvsctl --help lists: $(echo $commands); completion offers: $(echo $offered)"
  status=1
fi
echo "-- lintian"
lintian --fail-on error --info "$deb" || status=1
[ "$status" = 0 ] && echo "== $deb: every check passed" || echo "== $deb: a check failed" >&2
exit "$status"
