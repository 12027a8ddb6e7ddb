#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR: the files land where desktops look for them, the menu
# entry and the AppStream metainfo validate, and the icons are one design scaled without smoothing.
# Usage: install_test.sh SOURCE_DIR BUILD_DIR
build=$2
source "$1/tests/e2e/x_session.sh"
tmp=$E2E_TMP
source "$1/tests/packaging/developer_record.sh"
set_record_aside "$build" "$tmp"
trap 'put_record_back; e2e_cleanup' EXIT

app_id=${CITAC_APP_ID:?CTest passes the desktop id}
root=$tmp/root
# What a system has before: a directory the install adds to, another program's file in it, and an
# empty directory the install does not touch. The uninstall must leave exactly these.
mkdir -p "$root/usr/share/applications" "$root/usr/share/man"
touch "$root/usr/share/applications/other.desktop"
before=$(cd "$root" && find . | sort)
# Twice, as a reinstall over the first, and under a umask that would hide the files from users
# if the install took its modes from it.
for run in first again; do
    (umask 027 && DESTDIR=$root "${CMAKE:-cmake}" --install "$build" --prefix /usr >"$tmp/install.log" 2>&1) ||
        fail "the $run install: $(cat "$tmp/install.log")"
done
share=$root/usr/share

echo "-- the binary, the menu entry, the icons, the metainfo, the manual pages and the documentation"
[[ -x $root/usr/bin/citac ]] || fail "no executable usr/bin/citac"
desktop=$share/applications/$app_id.desktop
metainfo=$share/metainfo/$app_id.metainfo.xml
sizes=(16 22 24 32 48 64 128 256)
installed_files=(
    "$desktop"
    "$metainfo"
    "$share/icons/hicolor/scalable/apps/$app_id.svg"
    "$share/man/man1/citac.1.gz"
    "$share/man/cs/man1/citac.1.gz"
    "$share/doc/citac/copyright"
    "$share/doc/citac/changelog.gz"
    "$share/doc/citac/screenshot.png"
)
for size in "${sizes[@]}"; do
    installed_files+=("$share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
for file in "${installed_files[@]}"; do
    [[ -f $file ]] || fail "not installed: ${file#"$root"}"
done

echo "-- under umask 027 every directory is still 0755, every file 0644 and the program 0755"
odd=$(find "$root" -type d ! -perm 0755 -o -type f ! -perm 0644 ! -path "$root/usr/bin/citac" -o \
    -path "$root/usr/bin/citac" ! -perm 0755)
[[ -z $odd ]] || fail "modes other than the usual: $(xargs -d '\n' stat -c '%a %n' <<<"$odd")"

echo "-- desktop-file-validate accepts the menu entry without even a hint"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[[ -z $report ]] || fail "desktop-file-validate: $report"

echo "-- the menu entry: English names with Czech translations, one main category"
entry() { sed -n "s/^$1=//p" "$desktop"; }
# key             expected value
expected_keys=(
    "Type             Application"
    "Name             Čítač"
    "Name[cs]         Čítač"
    "GenericName[cs]  Simulace čítače"
    "Exec             citac"
    "Icon             $app_id"
    "StartupNotify    true"
    "Categories       Education;Electronics;"
)
for row in "${expected_keys[@]}"; do
    read -r key value <<<"$row"
    [[ $(entry "${key//[/\\[}") == "$value" ]] || fail "$key=$(entry "${key//[/\\[}"), expected $value"
done
# The Czech texts have letters that only Czech of the two languages uses; the English have none.
for key in GenericName Comment Keywords; do
    [[ -n $(entry "$key") ]] || fail "no English $key"
    grep -q "^$key\\[cs\\]=.*[áčďéěíňóřšťúůýž]" "$desktop" || fail "no Czech $key[cs]"
done
grep -q '^Comment=[^áčďéěíňóřšťúůýž]*$' "$desktop" || fail "the English Comment is not English"
for word in counter flip-flop binary 'digital logic' čítač 'klopný obvod'; do
    grep -qE "^Keywords(\\[cs\\])?=(.*;)?$word;" "$desktop" || fail "no keyword $word"
done

echo "-- appstreamcli validate --no-net accepts the metainfo"
report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $report"

echo "-- the metainfo names the menu entry, has Czech and English texts, its language and release"
grep -q "<id>$app_id</id>" "$metainfo" || fail "component id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the launchable is not the installed menu entry"
for tag in summary p; do
    grep -q "<$tag>" "$metainfo" || fail "no English <$tag>"
    grep -q "<$tag xml:lang=\"cs\">" "$metainfo" || fail "no Czech <$tag>"
done
grep -q '<content_rating type="oars-1.1"/>' "$metainfo" || fail "no content rating"
grep -q '<lang>cs</lang>' "$metainfo" || fail "Czech is not among the languages"
grep -q '<name>Čítač authors</name>' "$metainfo" || fail "no developer"
# The release is the project's version, dated by the same moment as the rest of the package.
version=$(sed -n 's/^project(citac VERSION \([0-9.]*\).*/\1/p' "$1/CMakeLists.txt")
date=$(date -u -d "@$(cat "$build/packaging/source_date_epoch")" +%F)
grep -q "<release version=\"$version\" date=\"$date\"/>" "$metainfo" ||
    fail "no release $version of $date: $(grep '<release ' "$metainfo")"
if grep -qE '<url type="(homepage|bugtracker)"' "$metainfo"; then fail "an invented web address"; fi
# A software centre files the program where the menu does.
categories=$(xmllint --xpath '//categories/category/text()' "$metainfo" | tr '\n' ';')
[[ $categories == "$(entry Categories)" ]] ||
    fail "the metainfo's categories $categories are not the menu entry's $(entry Categories)"
# The documents spell the program's own word for the pulses as its window does.
for document in "$metainfo" "$share/man/cs/man1/citac.1.gz"; do
    if zcat -f "$document" | grep -n 'impuls'; then fail "${document##*/} spells impuls-, the window impulz-"; fi
done

echo "-- the Czech manual page reads whole with no locale (ASCII) and in UTF-8"
# (Each man invocation formats the page from its source: -l reads no cache.)
page=$share/man/cs/man1/citac.1.gz
# locale       "Tlačítko NULOVÁNÍ" as the page shows it there
for row in "-         Tlacitko  NULOVANI" "C.UTF-8   Tlačítko  NULOVÁNÍ"; do
    read -r locale button caption <<<"$row"
    if [[ $locale == - ]]; then
        text=$(env -u LANG -u LC_ALL -u LC_CTYPE -u LANGUAGE MANWIDTH=80 man -l "$page" 2>&1)
    else
        text=$(env -u LC_ALL LANG=$locale MANWIDTH=80 man -l "$page" 2>&1)
    fi
    if grep -n "warning" <<<"$text"; then fail "groff warned in locale $locale"; fi
    grep -q "$button  *$caption" <<<"$text" || fail "locale $locale: no \"$button $caption\" in: $text"
done

echo "-- the SVG icon is XML with a square view box"
svg=$share/icons/hicolor/scalable/apps/$app_id.svg
xmllint --noout "$svg" || fail "the SVG icon is not well-formed XML"
[[ $(xmllint --xpath 'string(/*[local-name()="svg"]/@viewBox)' "$svg") == "0 0 32 32" ]] ||
    fail "the SVG icon has no 32 x 32 view box"

echo "-- every PNG: its size, only the design's colours and no partial transparency"
icon() { echo "$share/icons/hicolor/$1x$1/apps/$app_id.png"; }
# The design's colours: black frame, white inside, red 1, green 0, blue clock; anything else
# would be a blend made by smoothing.
design_colours=" 000000FF FFFFFFFF FF0000FF 008000FF 0000FFFF "
for size in "${sizes[@]}"; do
    [[ $(identify -format '%wx%h' "$(icon "$size")") == "${size}x$size" ]] ||
        fail "the $size icon is $(identify -format '%wx%h' "$(icon "$size")")"
    while read -r colour; do
        # Every fully transparent pixel is the same to a desktop, whatever its colour bits.
        [[ $colour == *00 || $design_colours == *" $colour "* ]] ||
            fail "the $size icon has the colour #$colour, which is not in the design"
    done < <(convert "$(icon "$size")" -depth 8 txt:- | sed -n 's/.*#\([0-9A-F]\{8\}\).*/\1/p' | sort -u)
done

echo "-- every PNG fills its canvas as the design does: the box spans the width, 2 of 32 above and below"
for size in "${sizes[@]}"; do
    # %@ is the box around everything not transparent: WxH+X+Y.
    IFS='x+' read -r width height left top < <(convert "$(icon "$size")" -format '%@\n' info:)
    margin=$((size * 2 / 32)) bottom=$((size - top - height))
    ((left == 0 && width == size)) || fail "the $size icon is $width wide from $left, not the whole width"
    for edge in top bottom; do
        ((${!edge} >= margin - 1 && ${!edge} <= margin + 1)) ||
            fail "the $size icon's $edge margin is ${!edge}, its neighbours' ${margin} (2/32 of the side)"
    done
done

echo "-- at whole multiples of 32 each PNG is the SVG drawn at that size, pixel for pixel"
for size in 32 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$tmp/svg$size.png"
    differing=$(compare -metric AE "$tmp/svg$size.png" "$(icon "$size")" null: 2>&1) || true
    [[ $differing == 0 ]] || fail "the $size icon differs from the SVG in $differing pixels"
done

echo "-- a GTK desktop's icon lookup at 16, 24 and 48 px picks the PNG drawn for that size, not the SVG"
# The SVG cannot be pixel-aligned at these sizes (its one-unit lines become half or one and a half
# pixels), so what matters is that no lookup takes it there, not even one told to prefer SVG.
/usr/bin/python3 "$1/tests/packaging/icon_lookup.py" "$share/icons" "$app_id" 16 24 48 >"$tmp/lookup" 2>&1 ||
    fail "the icon lookup: $(cat "$tmp/lookup")"
while read -r size how file; do
    [[ $file == "$(icon "$size")" ]] || fail "at $size px ($how) the theme picks ${file#"$share"/}"
done <"$tmp/lookup"
(($(wc -l <"$tmp/lookup") == 6)) || fail "the icon lookup printed: $(cat "$tmp/lookup")"

echo "-- at the small sizes every part of the design is still there, one pixel wide or more"
for size in 16 22 24; do
    colours=$(convert "$(icon "$size")" -depth 8 txt:- | sed -n 's/.*#\([0-9A-F]\{8\}\).*/\1/p' | sort -u | tr '\n' ' ')
    for colour in $design_colours; do
        [[ " $colours" == *" $colour "* ]] || fail "the $size icon lost the colour #$colour"
    done
done
echo "-- the uninstall target removes the files and the directories the install made, nothing else"
# Making the package in between, which installs into a staging tree of its own, changes nothing.
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$tmp/cpack.log")"
"${CMAKE:-cmake}" --build "$build" --target uninstall >"$tmp/uninstall.log" 2>&1 ||
    fail "uninstall: $(cat "$tmp/uninstall.log")"
after=$(cd "$root" && find . | sort)
[[ $after == "$before" ]] || fail "after the uninstall: $(diff <(echo "$before") <(echo "$after"))"
echo PASS
