# shellcheck shell=bash
# Sourced by the set-up scripts. step DESCRIPTION COMMAND...: prints DESCRIPTION as one line, runs
# COMMAND with its output kept in a log, and shows that log only when COMMAND fails, then exits
# with its code.
step() {
    local what=$1
    shift
    echo "$what"
    local log code=0
    log=$(mktemp "${TMPDIR:-/tmp}/citac-step.XXXXXX")
    "$@" >"$log" 2>&1 </dev/null || code=$?
    if ((code != 0)); then
        echo "failed (exit $code): $what; its output:" >&2
        cat "$log" >&2
    fi
    rm -f "$log"
    ((code == 0)) || exit "$code"
}
