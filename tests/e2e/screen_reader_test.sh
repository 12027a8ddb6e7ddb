#!/usr/bin/env bash
# The real program with a real screen reader: Orca on an accessibility bus of this test's own,
# in a private X server. Checks the tree, the state after each press and what Orca says.
# Usage: screen_reader_test.sh path/to/citac
#        screen_reader_test.sh --page chromium|firefox URL   (the page, in that browser)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ "${1:-}" == --page ]]; then
    probe=("$here/page_screen_reader_probe.py" "${@:2:2}")
else
    probe=("$here/screen_reader_probe.py" "$(realpath "$1")")
fi

# Each stage runs this script again inside what the one before set up.
case "${SCREEN_READER_STAGE:-}" in
"")
    # Orca does not start beside another Orca of the same user, such as the one of the
    # developer running the tests; in a process namespace of its own it sees only this test.
    # Leaving the namespace ends every process in it.
    isolations=("unshare --pid --fork --mount-proc"
        "unshare --user --map-root-user --pid --fork --mount-proc")
    # In a chroot "/" is no mount point, so unshare cannot make the mounts private; where
    # /proc is private already, the new /proc stays in the namespace without that.
    if [[ $(findmnt -no PROPAGATION /proc 2>/dev/null) == private ]]; then
        isolations+=("unshare --pid --fork --mount-proc --propagation unchanged")
    fi
    for isolate in "${isolations[@]}"; do
        # shellcheck disable=SC2086
        if $isolate true 2>/dev/null; then
            SCREEN_READER_STAGE=bus exec $isolate bash "$0" "$@"
        fi
    done
    echo "screen reader test: no process namespace; Orca ends at once if another Orca" \
        "of this user runs" >&2
    SCREEN_READER_STAGE=bus exec bash "$0" "$@"
    ;;
bus)
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR=$runtime SCREEN_READER_STAGE=session dbus-run-session -- bash "$0" "$@" ||
        status=$?
    rm -rf "$runtime"
    exit "$status"
    ;;
session)
    source "$here/x_session.sh"
    e2e_start_x wm
    # Orca's and the speech server's settings start from the defaults, and stay in this test.
    export HOME="$E2E_TMP/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" \
        XDG_CACHE_HOME="$HOME/.cache" XDG_STATE_HOME="$HOME/.local/state"
    unset SPEECHD_ADDRESS SPEECHD_HOST SPEECHD_PORT LANGUAGE
    # The speech server refuses to start in a locale that is not installed; this one always is.
    export LC_ALL=C.UTF-8
    # Orca starts a speech server of this user, which reads this file, not the machine's. With
    # no sound server a voice such as espeak-ng blocks after the first sentence, and Orca with
    # it; without any sound output the server does not start at all, and Orca speaks to no one.
    # The dummy module, playing into ALSA's null device, speaks nothing and never blocks,
    # whatever voices are installed; Orca's log still shows what it said, in which language.
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$HOME/speech-dispatcher"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<END
LogDir "$HOME/speech-dispatcher"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
END
    # Orca echoes keys by speaking before it tells Qt whether a key is its own, and Qt gives
    # the key to the program as well after 100 ms without an answer. Without the echo Orca
    # answers sooner; the echo says nothing of the program.
    mkdir -p "$XDG_DATA_HOME/orca"
    cat >"$XDG_DATA_HOME/orca/user-settings.conf" <<END
{"general": {"enableKeyEcho": false}, "pronunciations": {}, "keybindings": {},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {},
                          "keybindings": {}}}}
END
    export GSETTINGS_BACKEND=memory QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    # Debian's Python, which has the accessibility bindings.
    status=0
    /usr/bin/python3 "${probe[@]}" || status=$?
    if ((status != 0)); then
        logs=(orca.out citac.err browser.err speech-dispatcher/{speech-dispatcher,dummy}.log)
        for output in "${logs[@]/#/$HOME/}"; do
            if [[ -s "$output" ]]; then
                echo "The end of ${output#"$HOME/"}:"
                tail -n 30 "$output" | sed 's/^/    /'
            fi >&2
        done
    fi
    exit "$status"
    ;;
esac
