#!/usr/bin/env bash
# One command from a fresh clone to green tests: installs what is missing, builds, runs them all,
# then runs the unit and widget tests once more built with AddressSanitizer and UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
scripts/bootstrap.sh test
step "building build/ with its tests, warnings as errors" scripts/build.sh -DCITAC_WERROR=ON
ctest --test-dir build --output-on-failure --timeout 600

# The sanitizer build has its own directory; only the unit and widget tests are built there.
step "configuring build-asan/" cmake -S . -B build-asan -G Ninja -DCITAC_SANITIZE=ON -DCITAC_WERROR=ON \
    -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=Debug
step "building the unit and widget tests into build-asan/" cmake --build build-asan --target unit_tests
# Any report, a leak found at exit included, ends the test that made it and so fails the run.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:print_stacktrace=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build-asan -L unit --output-on-failure --timeout 600
