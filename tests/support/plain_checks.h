#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

/// The checks of a test without a test framework: each failed one is said on stderr, and the
/// test ends with `finish`.
inline int failures = 0;

inline void expect(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL: %s\n", what.c_str());
        ++failures;
    }
}

/// Says "PASS: `what`" where no check failed; the test's exit code.
inline int finish(const char* what) {
    if (failures == 0)
        std::printf("PASS: %s\n", what);
    return failures == 0 ? 0 : 1;
}

} // namespace testsupport
