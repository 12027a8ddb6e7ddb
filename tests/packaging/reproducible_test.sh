#!/usr/bin/env bash
# The package is reproducible: the same tree built again in another directory, at the same
# SOURCE_DATE_EPOCH and under another umask, gives a .deb byte for byte the same as the one from
# the build tree.
# Usage: reproducible_test.sh SOURCE_DIR BUILD_DIR
source_dir=$1 build=$2
source "$source_dir/tests/e2e/x_session.sh"
tmp=$E2E_TMP

# The moment the build tree was configured with; every date in the package comes from it.
SOURCE_DATE_EPOCH=$(cat "$build/packaging/source_date_epoch")
export SOURCE_DATE_EPOCH
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }

echo "-- the package from the build tree, under umask 022"
umask 022
"${CPACK:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/first" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$tmp/cpack.log")"

echo "-- the same tree configured, built and packaged again elsewhere, under umask 027"
umask 027
again=$tmp/elsewhere/build
"${CMAKE:-cmake}" -S "$source_dir" -B "$again" -G "$(cache CMAKE_GENERATOR)" \
    -DCMAKE_BUILD_TYPE="$(cache CMAKE_BUILD_TYPE)" -DCMAKE_CXX_COMPILER="$(cache CMAKE_CXX_COMPILER)" \
    -DCITAC_SANITIZE="$(cache CITAC_SANITIZE)" >"$tmp/configure.log" 2>&1 ||
    fail "configure: $(cat "$tmp/configure.log")"
jobs=$(nproc)
"${CMAKE:-cmake}" --build "$again" --parallel $((jobs < 8 ? jobs : 8)) --target citac citac_package_files \
    >"$tmp/build.log" 2>&1 || fail "build: $(tail -n 30 "$tmp/build.log")"
"${CPACK:-cpack}" -G DEB --config "$again/CPackConfig.cmake" -B "$tmp/second" >"$tmp/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$tmp/cpack.log")"

echo "-- the two packages are the same bytes"
first=("$tmp"/first/*.deb) second=("$tmp"/second/*.deb)
[[ ${first[0]##*/} == "${second[0]##*/}" ]] || fail "${first[0]##*/} and ${second[0]##*/}"
if ! cmp "${first[0]}" "${second[0]}"; then
    for run in first second; do
        dpkg-deb -x "$tmp/$run"/*.deb "$tmp/$run/root"
        dpkg-deb -e "$tmp/$run"/*.deb "$tmp/$run/root/DEBIAN"
    done
    # Modes and times differ in the listings, contents in the trees.
    fail "the packages differ: $(diff <(ar tv "${first[0]}"; dpkg-deb -c "${first[0]}") \
        <(ar tv "${second[0]}"; dpkg-deb -c "${second[0]}"); diff -r "$tmp/first/root" "$tmp/second/root")"
fi
echo PASS
