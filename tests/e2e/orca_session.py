"""Orca on the accessibility bus of this session, for the screen reader tests: starts it, reads
its debug log as it is written (what it says, where its focus goes) and ends it."""

import os
import pty
import re
import subprocess
import sys
import threading
import time
import tty

import pyatspi
from gi.repository import GLib

WAIT = 20  # seconds for any one thing to happen

_log = None  # Orca's log once Orca runs, so that a failure can show what Orca did


def fail(message):
    if _log:
        print("Orca's log, what it said and where its focus went:", file=sys.stderr)
        for line in _log.find_all(r"SPEECH|locusOfFocus|window:activate|ERROR"):
            print("   ", line, file=sys.stderr)
        # Where Orca waits, when it hangs.
        print("The end of Orca's log:", file=sys.stderr)
        for line in _log.last(20):
            print("   ", line, file=sys.stderr)
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def wait_for(what, check, timeout=WAIT):
    """Pumps the bus's events until check() gives a true value, which it returns."""
    deadline = time.monotonic() + timeout
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        try:
            result = check()
        except Exception as error:  # a part of the tree that went away meanwhile
            result = None
            last_error = error
        else:
            last_error = None
        if result:
            return result
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            fail(f"{what}: not within {timeout} s{detail}")
        time.sleep(0.05)


def pump(seconds):
    """Pumps the bus's events for a while, for what may still come."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.05)


class OrcaLog:
    """Orca's debug log, read as it is written: through a terminal, Orca writes it line by
    line instead of in blocks."""

    def __init__(self):
        self._master, slave = pty.openpty()
        tty.setraw(slave)
        self.terminal = os.ttyname(slave)
        self._slave = slave
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            *complete, pending = pending.split(b"\n")
            with self._lock:
                self._lines.extend(line.decode("utf-8", "replace") for line in complete)

    def mark(self):
        with self._lock:
            return len(self._lines)

    def find(self, pattern, since=0):
        with self._lock:
            lines = self._lines[since:]
        return next((line for line in lines if re.search(pattern, line)), None)

    def find_all(self, pattern, since=0):
        with self._lock:
            lines = self._lines[since:]
        return [line for line in lines if re.search(pattern, line)]

    def last(self, count):
        with self._lock:
            return self._lines[-count:]

    def speech(self, since=0, until=None):
        with self._lock:
            lines = self._lines[since:until]
        return [line for line in lines if "SPEECH OUTPUT:" in line]


def spoken(text_pattern):
    """A pattern for a line of Orca's log in which Orca says something that ends with the
    pattern; Orca's own words before it (a role, in the desktop's language) may be anything."""
    return r"SPEECH OUTPUT: '(?:[^']* )?" + text_pattern + r"'"


def start_orca():
    """Starts Orca with its log read into an OrcaLog; returns both once Orca speaks."""
    global _log
    log = _log = OrcaLog()
    orca = subprocess.Popen(
        ["/usr/bin/orca", "--debug-file", log.terminal],
        # Orca tells why it does not start on its standard output; the test shows it.
        stdout=open(os.path.join(os.environ["HOME"], "orca.out"), "w"),
        stderr=subprocess.STDOUT,
    )
    wait_for("Orca starts", lambda: log.find(r"ORCA: Starting registry") or orca.poll() is not None)
    if orca.poll() is not None:
        fail(f"Orca ended with {orca.returncode} at start")
    # Without its speech server Orca still logs what it would say; the test would prove nothing
    # about what a user hears.
    server = wait_for("Orca speaks to its speech server", lambda: log.find(
        r"SPEECH DISPATCHER: Speaking|ERROR: Speech Dispatcher service failed to connect"))
    if "ERROR" in server:
        fail("Orca has no speech server")
    return orca, log


def stop(orca, app, log):
    """Ends Orca, then the program. Orca handles a signal only when its Python code next runs,
    for an event, so the program ends after the signal: its leaving the bus is that event. Orca
    then says goodbye and waits for its speech server, up to 10 s by its own clock; on a busy
    machine the server may not answer even then. All the test checks lies before, so an Orca
    that does not end is killed and said so, not counted against the program."""
    orca.terminate()
    app.kill()
    try:
        orca.wait(WAIT)
    except subprocess.TimeoutExpired:
        orca.kill()
        orca.wait()
        print(f"Orca did not end within {WAIT} s of being told to, and was killed; it waited in:",
              file=sys.stderr)
        for line in log.last(12):
            print("   ", line, file=sys.stderr)


def descendants(root, role):
    return pyatspi.findAllDescendants(root, lambda node: node.getRole() == role)


def focused_button(root):
    for button in descendants(root, pyatspi.ROLE_PUSH_BUTTON):
        button.clearCache()
        if button.getState().contains(pyatspi.STATE_FOCUSED):
            return button
    return None


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.DEVNULL)
