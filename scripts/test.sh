#!/usr/bin/env bash
# One command from a fresh clone to green tests: installs what is missing, builds, runs them all,
# then runs the unit and widget tests once more built with AddressSanitizer and UBSan. The
# Qt-free tests and the program also run under Valgrind's memcheck, and the page under
# Emscripten's checks, within the first run.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
scripts/bootstrap.sh test
step "building build/ with its tests, warnings as errors" scripts/build.sh -DCITAC_WERROR=ON
# The page's tests make a step again only for a fault of a browser or its driver; each such
# retry is one line of this file, shown at the end whether the run passed or not.
retries=$PWD/build/retries.txt
rm -f "$retries"
show_retries() {
    if [[ -s $retries ]]; then
        echo "Retries after a browser's or its driver's fault: $(wc -l <"$retries")"
        cat "$retries"
    else
        echo "Retries after a browser's or its driver's fault: none"
    fi
}
trap show_retries EXIT
# Most tests wait on a browser, an X server or Wine rather than compute, so a few run at once: as
# many as there are cores, up to four.
jobs=$(nproc)
((jobs > 4)) && jobs=4
ctest --test-dir build --output-on-failure --timeout 600 --parallel "$jobs"

# The sanitizer build has its own directory; only the unit and widget tests are built there.
step "configuring build-asan/" cmake -S . -B build-asan -G Ninja -DCITAC_SANITIZE=ON -DCITAC_WERROR=ON \
    -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=Debug
step "building the unit and widget tests into build-asan/" cmake --build build-asan --target unit_tests
# Any report, a leak found at exit included, ends the test that made it and so fails the run.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan -L unit --output-on-failure --timeout 600
