#!/usr/bin/env bash
# CPack builds the Debian package from the build tree; lintian finds nothing to say about it,
# it holds the installed files and the documentation Debian asks for, and it depends on the Qt 6
# widgets library and the window's font.
# Usage: deb_test.sh SOURCE_DIR BUILD_DIR
source_dir=$1 build=$2
source "$source_dir/tests/e2e/x_session.sh"
tmp=$E2E_TMP

app_id=${CITAC_APP_ID:?CTest passes the desktop id}
echo "-- cpack -G DEB builds one package"
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$tmp/cpack.log")"
debs=("$tmp"/out/*.deb)
if ((${#debs[@]} != 1)) || [[ ! -f ${debs[0]} ]]; then fail "expected one .deb, got: ${debs[*]}"; fi
deb=${debs[0]}

echo "-- lintian reports no tag at all, pedantic and experimental ones included"
lintian --fail-on error,warning,info,pedantic --info --pedantic --display-experimental "$deb" \
    >"$tmp/lintian" 2>"$tmp/lintian.err" || fail "lintian: $(cat "$tmp/lintian" "$tmp/lintian.err")"
# A tag is a line "X: package ...": E, W, I, P, X (experimental), O (overridden), C (classification).
if grep -E '^[A-Z]: ' "$tmp/lintian"; then fail "lintian found the tags above"; fi

echo "-- dpkg-deb -c lists the binary, the menu entry, the icons, the metainfo and the documentation"
dpkg-deb -c "$deb" | awk '{ print $NF }' >"$tmp/contents"
expected_files=(
    ./usr/bin/citac
    ./usr/share/applications/"$app_id".desktop
    ./usr/share/icons/hicolor/scalable/apps/"$app_id".svg
    ./usr/share/metainfo/"$app_id".metainfo.xml
    ./usr/share/doc/citac/copyright
    ./usr/share/doc/citac/changelog.gz
    ./usr/share/doc/citac/screenshot.png
    ./usr/share/man/man1/citac.1.gz
    ./usr/share/man/cs/man1/citac.1.gz
)
for size in 16 22 24 32 48 64 128 256; do
    expected_files+=(./usr/share/icons/hicolor/${size}x$size/apps/"$app_id".png)
done
for file in "${expected_files[@]}"; do
    grep -qxF "$file" "$tmp/contents" || fail "the package lacks $file; it has: $(cat "$tmp/contents")"
done

echo "-- dpkg-deb -I: the dependencies, the recommended translations and Wayland platform, the maintainer"
dpkg-deb -I "$deb" >"$tmp/info"
depends=$(sed -n 's/^ Depends: //p' "$tmp/info")
grep -qE "(^|, )libqt6widgets6( |,|$)" <<<"$depends" || fail "no libqt6widgets6 in Depends: $depends"
# Every text of the window, the buttons' captions too, is in the face the program embeds.
if grep -qE "(^|, )fonts-dejavu" <<<"$depends"; then
    fail "the package still depends on an installed DejaVu: $depends"
fi
for package in qt6-translations-l10n qt6-wayland; do
    grep -qE "^ Recommends: (.*, )?$package(,|\$)" "$tmp/info" || fail "$package is not recommended"
done
grep -qE '^ Maintainer: .+<.+@.+>' "$tmp/info" || fail "no maintainer: $(cat "$tmp/info")"
grep -qE '^ Description: .+' "$tmp/info" || fail "no description"
grep -qx ' Package: citac' "$tmp/info" || fail "the package is not named citac"
grep -qE '^ Installed-Size: [1-9][0-9]*$' "$tmp/info" || fail "no Installed-Size"

echo "-- the packaged files are the built ones"
dpkg-deb -x "$deb" "$tmp/root"
cmp "$build/packaging/$app_id.desktop" "$tmp/root/usr/share/applications/$app_id.desktop" ||
    fail "the packaged menu entry differs from the built one"
cmp "$build/packaging/icons/32x32/$app_id.png" "$tmp/root/usr/share/icons/hicolor/32x32/apps/$app_id.png" ||
    fail "the packaged icon differs from the built one"
file "$tmp/root/usr/bin/citac" | grep -q 'ELF .* executable' || fail "usr/bin/citac is not a program"

echo "-- the copyright names the holder and grants no licence; the changelog is this version's"
doc=$tmp/root/usr/share/doc/citac
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright" ||
    fail "the copyright file is not in the machine-readable format"
grep -qx 'Copyright: [0-9]\{4\} Čítač authors' "$doc/copyright" || fail "no copyright holder"
grep -qx 'License: LicenseRef-proprietary' "$doc/copyright" || fail "the program's licence changed"
version=$(sed -n 's/^ Version: //p' "$tmp/info")
[[ $(zcat "$doc/changelog.gz" | head -n 1) == "citac ($version) "* ]] ||
    fail "the changelog does not start with $version: $(zcat "$doc/changelog.gz" | head -n 1)"

echo "-- the compressed files carry no name and no time (gzip -n)"
for file in "$doc/changelog.gz" "$tmp"/root/usr/share/man/{,cs/}man1/citac.1.gz; do
    # Bytes 4 to 7 are the time and bit 3 of byte 3 says a file name follows.
    read -r flags time < <(od -An -tu1 -j3 -N5 "$file" | awk '{ print $1, $2 + $3 + $4 + $5 }')
    ((time == 0 && (flags & 8) == 0)) || fail "$file has a time or a name in its header"
done

echo "-- both manual pages render without a warning and list the exit codes"
for page in man1 cs/man1; do
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$tmp/root/usr/share/man/$page/citac.1.gz" 2>"$tmp/man.err")
    [[ ! -s $tmp/man.err ]] || fail "man $page: $(cat "$tmp/man.err")"
    grep -q 'Alt+F4' <<<"$rendered" || fail "the $page page lacks the keys"
    grep -qE '^ +1 +[a-zp]' <<<"$rendered" || fail "the $page page lacks exit code 1"
done
echo "-- with no locale at all (env -i) and in C, the English page renders its Czech names in ASCII"
page=$tmp/root/usr/share/man/man1/citac.1.gz
for locale in "" LANG=C; do
    rendered=$(env -i PATH="$PATH" $locale MANWIDTH=80 man --warnings -l "$page" 2>"$tmp/man.err")
    [[ ! -s $tmp/man.err ]] || fail "man ${locale:-without a locale}: $(cat "$tmp/man.err")"
    # Each Czech name as the page writes it, with the letters ASCII has not read as their base.
    for name in Čítač NULOVÁNÍ; do
        ascii=$(LC_ALL=C.UTF-8 iconv -f UTF-8 -t ASCII//TRANSLIT <<<"$name")
        grep -qw "$ascii" <<<"$rendered" || fail "man ${locale:-without a locale}: no $ascii: $rendered"
    done
done
echo PASS
