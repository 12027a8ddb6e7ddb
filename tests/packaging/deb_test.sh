#!/usr/bin/env bash
# CPack builds the Debian package from the build tree; the package holds the installed files and
# depends on the Qt 6 widgets library through the shared libraries the binary links.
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

echo "-- dpkg-deb -c lists the binary, the menu entry, the icons and the metainfo"
dpkg-deb -c "$deb" | awk '{ print $NF }' >"$tmp/contents"
expected_files=(
    ./usr/bin/citac
    ./usr/share/applications/"$app_id".desktop
    ./usr/share/icons/hicolor/32x32/apps/"$app_id".png
    ./usr/share/icons/hicolor/48x48/apps/"$app_id".png
    ./usr/share/icons/hicolor/64x64/apps/"$app_id".png
    ./usr/share/icons/hicolor/128x128/apps/"$app_id".png
    ./usr/share/metainfo/"$app_id".metainfo.xml
)
for file in "${expected_files[@]}"; do
    grep -qxF "$file" "$tmp/contents" || fail "the package lacks $file; it has: $(cat "$tmp/contents")"
done

echo "-- dpkg-deb -I: the package depends on libqt6widgets6, recommends Qt's translations, names its maintainer"
dpkg-deb -I "$deb" >"$tmp/info"
depends=$(sed -n 's/^ Depends: //p' "$tmp/info")
grep -qE '(^|, )libqt6widgets6( |,|$)' <<<"$depends" || fail "Depends: $depends"
grep -qE '^ Recommends: (.*, )?qt6-translations-l10n(,|$)' "$tmp/info" ||
    fail "Qt's Czech translations are not recommended"
grep -qE '^ Maintainer: .+<.+@.+>' "$tmp/info" || fail "no maintainer: $(cat "$tmp/info")"
grep -qE '^ Description: .+' "$tmp/info" || fail "no description"
grep -qx ' Package: citac' "$tmp/info" || fail "the package is not named citac"

echo "-- the packaged files are the built ones"
dpkg-deb -x "$deb" "$tmp/root"
cmp "$source_dir/packaging/$app_id.desktop" "$tmp/root/usr/share/applications/$app_id.desktop" ||
    fail "the packaged menu entry differs from the source"
cmp "$build/packaging/icons/32x32/$app_id.png" "$tmp/root/usr/share/icons/hicolor/32x32/apps/$app_id.png" ||
    fail "the packaged icon differs from the built one"
file "$tmp/root/usr/bin/citac" | grep -q 'ELF .* executable' || fail "usr/bin/citac is not a program"
echo PASS
