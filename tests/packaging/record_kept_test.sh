#!/usr/bin/env bash
# The tests that install from the build directory leave the developer's record of an install
# from it as it was, byte for byte: a test run must not take away the way to undo a real install.
# Usage: record_kept_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$1 build=$2
tmp=$(mktemp -d)
source "$source_dir/tests/packaging/developer_record.sh"
set_record_aside "$build" "$tmp"
trap 'put_record_back; rm -rf "$tmp"' EXIT

# Only its bytes matter here: no test may read it, change it or remove it.
printf 'root 1:2 2f6f7074\nfile 3 %064d 2f6f70742f78\n' 0 >"$build/install_record.txt"
cp "$build/install_record.txt" "$tmp/expected"
for name in install installed_run uninstall; do
    echo "-- the $name test"
    if ! bash "$source_dir/tests/packaging/${name}_test.sh" "$source_dir" "$build" >"$tmp/log" 2>&1; then
        echo "FAIL: the $name test failed itself: $(tail -n 5 "$tmp/log")" >&2
        exit 1
    fi
    if [[ ! -e $build/install_record.txt ]]; then
        echo "FAIL: after the $name test the developer's record is gone" >&2
        exit 1
    fi
    if ! cmp -s "$tmp/expected" "$build/install_record.txt"; then
        echo "FAIL: after the $name test the developer's record is another" >&2
        exit 1
    fi
done
echo PASS
