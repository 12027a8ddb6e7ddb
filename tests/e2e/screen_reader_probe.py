"""What a screen reader gets from the real program, on the accessibility bus of this session.

Starts Orca and the program, drives the program with the keyboard and the mouse, and checks the
tree a screen reader walks, the notifications it is sent and, in Orca's own log, what Orca says.
Usage: screen_reader_probe.py path/to/citac   (in an X session with its own D-Bus session bus)
"""

import os
import re
import signal
import subprocess
import sys

import pyatspi
from gi.repository import Gio, GLib

from orca_session import (WAIT, descendants, fail, focused_button, spoken, start_orca, stop,
                          wait_for, xdotool)

DRAWING = "Schéma čítače a časový diagram"
INPUT_HINT = " Stisk přepne úroveň vstupu."
RESET_HINT = " Stisk vynuluje výstupy, počet impulzů a časový diagram."


def state(level_in, dcba, count):
    return f"Vstup in: {level_in}. Výstupy d c b a: {dcba}. Počet impulzů: {count}."


START = state(0, "0 0 0 0", 0)


def input_button(level):
    """The input button's name, which holds the level it shows, and what it does."""
    return f"Vstup {level}", INPUT_HINT


RESET_BUTTON = "Nulování", RESET_HINT

# One step of the pupil: what is done, the key or the click, which button then has the focus,
# the state after it, and whether it was a press, which the state is read out after. "Orca
# stalled" is a machine too busy for Orca: Qt gives its keys to the program as well.
# fmt: off
#    what is done       key or click          focused            state after it             press
STEPS = [
    ("Space",           ("key", "space"),     input_button(1),   state(1, "0 0 0 0", 0),    True),
    ("Return",          ("key", "Return"),    input_button(0),   state(0, "0 0 0 1", 1),    True),
    ("mouse click",     ("click", "input"),   input_button(1),   state(1, "0 0 0 1", 1),    True),
    ("Where Am I",      ("key", "KP_Enter"),  input_button(1),   state(1, "0 0 0 1", 1),    False),
    ("Orca stalled",    ("stalled", "KP_Enter Tab"), RESET_BUTTON, state(1, "0 0 0 1", 1), False),
    ("Space on reset",  ("key", "space"),     RESET_BUTTON,      START,                     True),
    ("Where Am I",      ("key", "KP_Enter"),  RESET_BUTTON,      START,                     False),
    ("Shift+Tab back",  ("key", "shift+Tab"), input_button(0),   START,                     False),
]
# fmt: on

INPUT_BUTTON_CENTRE = (52, 268)  # in the window's client area


def application(pid):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def application_locale(app):
    """The locale the program tells an assistive technology that asks (AT-SPI's Application
    GetLocale, on the program's own connection to the accessibility bus)."""
    session = Gio.bus_get_sync(Gio.BusType.SESSION)
    address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                None, GLib.VariantType("(s)"), 0, WAIT * 1000).unpack()[0]
    flags = (Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
             | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION)
    bus = Gio.DBusConnection.new_for_address_sync(address, flags)
    lc_messages = GLib.Variant("(u)", (5,))
    reply = bus.call_sync(app.app.bus_name, "/org/a11y/atspi/accessible/root",
                          "org.a11y.atspi.Application", "GetLocale", lc_messages,
                          GLib.VariantType("(s)"), 0, WAIT * 1000)
    bus.close_sync()
    return reply.unpack()[0]


def main():
    citac = sys.argv[1]
    notifications = []

    def on_showing(event):
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notifications.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")

    orca, log = start_orca()
    home = os.environ["HOME"]
    app = subprocess.Popen([citac], stdout=open(os.path.join(home, "citac.out"), "w"),
                           stderr=open(os.path.join(home, "citac.err"), "w"))
    try:
        run(app, orca, log, notifications)
    finally:
        stop(orca, app, log)
    print("PASS")


def qt_gave_up():
    """How often Qt has given the program a key because Orca did not claim it in time."""
    with open(os.path.join(os.environ["HOME"], "citac.err"), errors="replace") as err:
        return err.read().count("QSpiApplication::keyEventError")


def press_while_stalled(orca, keys):
    """Presses keys while Orca cannot answer: Qt waits 100 ms for Orca to claim the first, then
    gives it and those behind it to the program."""
    given = qt_gave_up()
    os.kill(orca.pid, signal.SIGSTOP)
    try:
        xdotool("key", *keys)
        wait_for("Qt gives up waiting for Orca", lambda: qt_gave_up() > given)
    finally:
        os.kill(orca.pid, signal.SIGCONT)


def run(app, orca, log, notifications):
    tree = wait_for("the program on the bus", lambda: application(app.pid))
    window = wait_for("its window", lambda: tree.childCount and tree[0])
    if window.getRole() != pyatspi.ROLE_FRAME or window.name != "Čítač":
        fail(f"the window is a {window.getRoleName()} named {window.name!r}, not the frame Čítač")

    # Its texts are Czech, whatever the desktop's language (the test runs in C.UTF-8).
    locale = application_locale(tree)
    if locale != "cs_CZ":
        fail(f"the program tells its locale as {locale!r}, not cs_CZ")

    images = descendants(window, pyatspi.ROLE_IMAGE)
    if [image.name for image in images] != [DRAWING]:
        fail(f"the pictures are {[image.name for image in images]}, not the drawing")
    drawing = images[0]
    names = [button.name for button in descendants(window, pyatspi.ROLE_PUSH_BUTTON)]
    if names != ["Vstup 0", "Nulování"]:
        fail(f"the buttons are {names}")

    search = ["search", "--sync", "--onlyvisible", "--pid", str(app.pid), "--name", "^Čítač$"]
    win_id = subprocess.run(["xdotool", *search], check=True, capture_output=True, text=True,
                            timeout=WAIT).stdout.split()[0]

    def window_active():
        subprocess.run(["xdotool", "windowactivate", win_id], stderr=subprocess.DEVNULL)
        active = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
        return active.stdout.strip() == win_id

    wait_for("the window becomes active", window_active)
    # Orca reads out the focused button with its description; the pupil starts after that.
    wait_for("Orca reads the input button out",
             lambda: log.find(spoken(re.escape(START + INPUT_HINT))))

    starts = []
    for what, action, (focus, hint), expected, press in STEPS:
        print(f"-- {what}")
        mark = log.mark()
        starts.append(mark)
        shown = len(notifications)
        if action[0] == "key":
            xdotool("key", action[1])
        elif action[0] == "stalled":
            press_while_stalled(orca, action[1].split())
        else:
            xdotool("mousemove", "--window", win_id, *map(str, INPUT_BUTTON_CENTRE), "click", "1")

        description = expected + hint

        def focus_tells_state():
            button = focused_button(window)
            return button and button.name == focus and button.description == description

        wait_for(f"after {what}, {focus} has the focus and tells {description!r}",
                 focus_tells_state)
        drawing.clearCache()
        if drawing.description != expected:
            fail(f"after {what}, the drawing tells {drawing.description!r}")

        if press:
            wait_for(f"after {what}, a notification tells {expected!r}",
                     lambda: expected in notifications[shown:])
            wait_for(f"after {what}, Orca says {expected!r}",
                     lambda: log.find(spoken(re.escape(expected)), mark))
        elif what == "Where Am I":
            whole = re.escape(focus) + r" .*" + re.escape(description)
            wait_for(f"Where Am I on {focus}: Orca says {description!r}",
                     lambda: log.find(spoken(whole), mark))
        else:
            wait_for(f"after {what}, Orca says {focus!r}",
                     lambda: log.find(r"SPEECH OUTPUT: '" + re.escape(focus) + r"\b", mark))
            wait_for(f"after {what}, Orca says the state",
                     lambda: log.find(spoken(re.escape(description)), mark))
        if not press and notifications[shown:]:
            fail(f"{what} is no press, yet it made notifications {notifications[shown:]}")
        for line in log.speech(mark):
            print("   ", line.split(" - ", 1)[-1])

    # All a step made Orca say lies before the next step. A press is read out once, and the
    # input button, whose name holds the level it shows, is never called by its old name.
    ends = starts[1:] + [log.mark()]
    for (what, _, _, expected, press), start, end in zip(STEPS, starts, ends):
        said = log.speech(start, end)
        if press and sum(expected in line for line in said) != 1:
            fail(f"after {what}, Orca said the state other than once: {said}")
        shown_level = re.search(r"Vstup in: (\d)", expected).group(1)
        stale = [line for line in said if re.search(r"\bVstup (?!" + shown_level + r"\b)\d", line)]
        if stale:
            fail(f"after {what}, Orca called the input button by another level: {stale}")

if __name__ == "__main__":
    main()
