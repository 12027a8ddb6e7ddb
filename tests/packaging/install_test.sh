#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR: the files land where desktops look for them, the menu
# entry and the AppStream metainfo validate, and the icons are one design scaled without smoothing.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
build=$2
source "$1/tests/e2e/x_session.sh"
tmp=$E2E_TMP

app_id=${CITAC_APP_ID:?CTest passes the desktop id}
root=$tmp/root
DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >/dev/null
share=$root/usr/share

echo "-- the binary, the menu entry, the icons and the metainfo are installed"
[[ -x $root/usr/bin/citac ]] || fail "no executable usr/bin/citac"
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
[[ -f $desktop ]] || fail "no menu entry $desktop"
[[ -f $metainfo ]] || fail "no metainfo $metainfo"
for size in 32 48 64 128; do
    [[ -f $share/icons/hicolor/${size}x$size/apps/$app_id.png ]] || fail "no ${size}x$size icon"
done

echo "-- desktop-file-validate accepts the menu entry (hints allowed, no warnings or errors)"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
if grep -E ': (error|warning):' <<<"$report"; then fail "desktop-file-validate complained"; fi

echo "-- the menu entry has its name, comment, categories and icon"
entry() { sed -n "s/^$1=//p" "$desktop"; }
# key         expected value
expected_keys=(
    "Type         Application"
    "Name         Čítač"
    "Exec         citac"
    "Icon         $app_id"
    "Categories   Education;Science;Electronics;"
)
for row in "${expected_keys[@]}"; do
    read -r key value <<<"$row"
    [[ $(entry "$key") == "$value" ]] || fail "$key=$(entry "$key"), expected $value"
done
# The comment is Czech: it has letters that only Czech of the two languages uses.
grep -q '^Comment=.*[áčďéěíňóřšťúůýž]' "$desktop" || fail "the Comment is not Czech: $(entry Comment)"

echo "-- appstreamcli validate --no-net accepts the metainfo"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"

echo "-- the metainfo names the menu entry and has Czech and English texts"
grep -q "<id>$app_id</id>" "$metainfo" || fail "component id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the launchable is not the installed menu entry"
for tag in summary p; do
    grep -q "<$tag>" "$metainfo" || fail "no English <$tag>"
    grep -q "<$tag xml:lang=\"cs\">" "$metainfo" || fail "no Czech <$tag>"
done
grep -q '<content_rating type="oars-1' "$metainfo" || fail "no content rating"
grep -q '<release version="[0-9]' "$metainfo" || fail "no release"

echo "-- the icons: 16 colours at most, the 32 x 32 design scaled by whole factors, never smoothed"
icon() { echo "$share/icons/hicolor/$1x$1/apps/$app_id.png"; }
base=$(icon 32)
# size  whole factor  transparent margin on each side
scalings=(
    "32   1           0"
    "48   1           8"
    "64   2           0"
    "128  4           0"
)
for row in "${scalings[@]}"; do
    read -r size factor margin <<<"$row"
    [[ $(identify -format '%wx%h' "$(icon "$size")") == "${size}x$size" ]] ||
        fail "the $size icon is $(identify -format '%wx%h' "$(icon "$size")")"
    colours=$(identify -format '%k' "$(icon "$size")")
    ((colours <= 16)) || fail "the $size icon has $colours colours"
    # ImageMagick's -sample copies pixels (nearest neighbour) and never blends.
    convert "$base" -sample "$((100 * factor))%" -background none -gravity center \
        -extent "${size}x$size" "$tmp/expected.png"
    ((margin == 0)) || [[ $(convert "$(icon "$size")" -crop "${size}x$margin+0+0" -format '%[fx:maxima.a]' info:) == 0 ]] ||
        fail "the $size icon's top margin is not transparent"
    differing=$(compare -metric AE "$tmp/expected.png" "$(icon "$size")" null: 2>&1) || true
    [[ $differing == 0 ]] || fail "the $size icon differs from the 32 design x$factor in $differing pixels"
done
# The design itself is not empty: an opaque frame and more than two colours.
(($(identify -format '%k' "$base") > 2)) || fail "the 32 icon is nearly empty"
[[ $(convert "$base" -format '%[fx:maxima.a]' info:) == 1 ]] || fail "the 32 icon has no opaque pixel"
echo PASS
