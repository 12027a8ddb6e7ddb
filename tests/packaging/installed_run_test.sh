#!/usr/bin/env bash
# The program installed into a temporary prefix starts in a real X server and shows its window,
# with the installed icon and the window class the menu entry names.
# Usage: installed_run_test.sh SOURCE_DIR BUILD_DIR
source_dir=$1 build=$2
source "$source_dir/tests/e2e/x_session.sh"
source "$source_dir/tests/packaging/developer_record.sh"
set_record_aside "$build" "$E2E_TMP"
trap 'put_record_back; e2e_cleanup' EXIT

app_id=${CITAC_APP_ID:?CTest passes the desktop id}
prefix=$E2E_TMP/prefix
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >/dev/null
citac=$prefix/bin/citac

e2e_start_x wm
echo "-- the installed binary opens the window captioned Čítač"
e2e_start_app "$citac"
[[ $(readlink -f "/proc/$APP_PID/exe") == "$(readlink -f "$citac")" ]] ||
    fail "the running program is $(readlink -f "/proc/$APP_PID/exe"), not the installed one"
e2e_expect_titles "$APP_WINDOW"

echo "-- the window shows the drawing"
shot="$E2E_TMP/load.png"
wait_until 10 bash -c "source '$source_dir/tests/e2e/x_session.sh'; APP_WINDOW=$APP_WINDOW; e2e_shot '$shot';
    [[ \$(e2e_pixels '$shot' 300,300) == 212,208,200 ]]" || fail "the background never appeared"
# x,y=r,g,b               what lies there
e2e_expect_pixels "$shot" \
    "60,176=0,128,0" `# idle input wire` \
    "89,136=0,0,0" `# black frame of stage 1` \
    "122,141=255,255,255" `# white box of stage 1` ||
    fail "the drawing is not on screen"

echo "-- the window class is the one the menu entry names, so a desktop ties them together"
wm_class=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/$app_id.desktop")
xprop -id "$APP_WINDOW" WM_CLASS | grep -qF "\"$wm_class\"" ||
    fail "$(xprop -id "$APP_WINDOW" WM_CLASS), menu entry says $wm_class"

echo "-- the window icon is the installed 32 x 32 icon, pixel for pixel"
# _NET_WM_ICON holds width, height, then one ARGB number per pixel, row by row.
read -r -a window_icon < <(xprop -id "$APP_WINDOW" -notype 32c _NET_WM_ICON | sed 's/^[^=]*= //; s/,//g')
[[ ${window_icon[0]:-} == 32 && ${window_icon[1]:-} == 32 ]] ||
    fail "the window has no 32 x 32 icon: ${window_icon[*]:0:2}"
installed_icon=()
while read -r hex; do
    # txt: gives #RRGGBBAA; the window icon is AARRGGBB.
    installed_icon+=($((16#${hex:6:2}${hex:0:6})))
done < <(convert "$prefix/share/icons/hicolor/32x32/apps/$app_id.png" -depth 8 txt:- |
    sed -n 's/.*#\([0-9A-Fa-f]\{8\}\).*/\1/p')
((${#installed_icon[@]} == 32 * 32)) || fail "read ${#installed_icon[@]} pixels of the installed icon"
[[ "${window_icon[*]:2}" == "${installed_icon[*]}" ]] || fail "the window icon differs from the installed one"

echo "-- closing the window ends the program with code 0"
wmctrl -i -c "$APP_WINDOW"
e2e_wait_exit 10
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT"
echo PASS
