"""What a screen reader says on the page, in a real browser on the accessibility bus of this
session.

Starts Orca and the browser (Chromium or Firefox) on the page, drives the page with the keyboard
and the mouse, and checks in Orca's own log what Orca says: each press read out once, a reset
that changes nothing too; what a button does once when it takes the focus; nothing twice on
load.
Usage: page_screen_reader_probe.py chromium|firefox URL   (in an X session with its own D-Bus)
"""

import os
import re
import subprocess
import sys

import pyatspi

from orca_session import (descendants, fail, focused_button, pump, spoken, start_orca, stop,
                          wait_for, xdotool)

DRAWING = "Schéma čítače a časový diagram"
INPUT_HINT = "Stisk přepne úroveň vstupu."
RESET_HINT = "Stisk vynuluje výstupy, počet impulzů a časový diagram."

# How long to listen after what was awaited, for anything said again: Orca reads a live region
# 100 ms after its change, and a browser tells a change to the bus within a few frames.
AFTERWARDS = 2.0


def state(level_in, dcba, count):
    return f"Vstup in: {level_in}. Výstupy d c b a: {dcba}. Počet impulzů: {count}."


START = state(0, "0 0 0 0", 0)

INPUT = "Vstup"  # the input button's name begins so; the level it shows follows
RESET = "Nulování"

# One step of the pupil: what is done, the key or the click, the name and what the focused
# button does, and the state after a press, which is read out then; a step that moves the focus
# reads out the button it reaches instead.
# fmt: off
#    what is done          key or click            focused           its hint     state after a press
STEPS = [
    ("Space",              ("key", "space"),       "Vstup 1",        INPUT_HINT,  state(1, "0 0 0 0", 0)),
    ("Return",             ("key", "Return"),      "Vstup 0",        INPUT_HINT,  state(0, "0 0 0 1", 1)),
    ("mouse click",        ("click",),             "Vstup 1",        INPUT_HINT,  state(1, "0 0 0 1", 1)),
    ("Tab to the reset",   ("key", "Tab"),         RESET,            RESET_HINT,  None),
    ("Space on reset",     ("key", "space"),       RESET,            RESET_HINT,  START),
    ("reset at zero",      ("key", "space"),       RESET,            RESET_HINT,  START),
    ("Return on reset",    ("key", "Return"),      RESET,            RESET_HINT,  START),
    ("Shift+Tab back",     ("key", "shift+Tab"),   "Vstup 0",        INPUT_HINT,  None),
    ("Space again",        ("key", "space"),       "Vstup 1",        INPUT_HINT,  state(1, "0 0 0 0", 0)),
]
# fmt: on


def browser_command(engine, url, home):
    """The browser on this X display with its accessibility on, in a profile of the test's own,
    with no first-run pages."""
    if engine == "chromium":
        return ["/usr/bin/chromium", "--force-renderer-accessibility", "--no-first-run",
                "--no-default-browser-check", "--disable-gpu", "--password-store=basic",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + os.path.join(home, "chromium"),
                *(["--no-sandbox"] if os.getuid() == 0 else []), url]
    profile = os.path.join(home, "firefox")
    os.makedirs(profile, exist_ok=True)
    prefs = {
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "browser.tabs.warnOnClose": False,
        "app.update.auto": False,
        "browser.sessionstore.resume_from_crash": False,
        "startup.homepage_welcome_url": "",
        "startup.homepage_welcome_url.additional": "",
        "browser.startup.firstrunSkipsHomepage": True,
        "trailhead.firstrun.didSeeAboutWelcome": True,
        "browser.startup.page": 0,
        # The privacy notice, which would open in a tab of its own and take the focus.
        "datareporting.policy.firstRunURL": "",
        "browser.newtabpage.enabled": False,
    }
    with open(os.path.join(profile, "user.js"), "w") as user:
        for name, value in prefs.items():
            user.write(f'user_pref("{name}", {str(value).lower()});\n'
                       if isinstance(value, bool) else f'user_pref("{name}", {value!r});\n'
                       .replace("'", '"'))
    return ["/usr/bin/firefox-esr", "--no-remote", "--new-instance", "--profile", profile, url]


def browser_environment(engine):
    environment = dict(os.environ)
    # Both take their accessibility from the bus, and this variable turns it on at once.
    environment["GNOME_ACCESSIBILITY"] = "1"
    environment["ACCESSIBILITY_ENABLED"] = "1"
    return environment


def the_page(pid):
    """The page's document on the bus, once it shows the window's buttons."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.get_process_id() != pid:
            continue
        for document in pyatspi.findAllDescendants(
                app, lambda node: node.getRole() == pyatspi.ROLE_DOCUMENT_WEB):
            if any(b.name == RESET for b in descendants(document, pyatspi.ROLE_PUSH_BUTTON)):
                return document
    return None


def said(log, text, since, until=None):
    """How many times Orca said `text` between two marks of its log."""
    return sum(line.count(text) for line in log.speech(since, until))


def main():
    engine, url = sys.argv[1:3]
    home = os.environ["HOME"]
    orca, log = start_orca()
    start = log.mark()
    browser = subprocess.Popen(browser_command(engine, url, home), env=browser_environment(engine),
                               stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(home, "browser.err"), "w"))
    try:
        run(browser, log, start)
    finally:
        stop(orca, browser, log)
    print("PASS")


def run(browser, log, start):
    document = wait_for("the page on the bus with its buttons", lambda: the_page(browser.pid),
                        timeout=60)
    images = [image.name for image in descendants(document, pyatspi.ROLE_IMAGE)]
    if images != [DRAWING]:
        fail(f"the pictures are {images}, not the drawing")
    names = [button.name for button in descendants(document, pyatspi.ROLE_PUSH_BUTTON)]
    if names != ["Vstup 0", RESET]:
        fail(f"the buttons are {names}")

    # The page reads its state out once it is up, and gives the input button the focus. Orca
    # reads that button out only where its own focus was in the page already: in Firefox it may
    # still be on the browser's frame, and Orca then moves it to the button without a word.
    wait_for("Orca reads the state out", lambda: log.find(spoken(re.escape(START)), start),
             timeout=60)
    wait_for("the input button has the focus",
             lambda: (focused_button(document) or document).name == "Vstup 0")
    pump(AFTERWARDS)
    loaded = log.mark()
    print("-- load")
    for line in log.speech(start, loaded):
        print("   ", line.split(" - ", 1)[-1])
    for text, times in ((START, {1}), (INPUT_HINT, {0, 1})):
        if said(log, text, start, loaded) not in times:
            fail(f"on load, Orca said {text!r} {said(log, text, start, loaded)} times: "
                 f"{log.speech(start, loaded)}")

    for what, action, focus, hint, expected in STEPS:
        print(f"-- {what}")
        mark = log.mark()
        if action[0] == "key":
            xdotool("key", action[1])
        else:
            button = focused_button(document)
            x, y, width, height = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            xdotool("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")

        def focus_is_there():
            button = focused_button(document)
            return button and button.name == focus

        wait_for(f"after {what}, {focus} has the focus", focus_is_there)
        if expected:
            wait_for(f"after {what}, Orca says {expected!r}",
                     lambda: log.find(spoken(re.escape(expected)), mark))
        else:
            wait_for(f"after {what}, Orca says {hint!r}",
                     lambda: log.find(spoken(re.escape(hint)), mark))
        pump(AFTERWARDS)
        end = log.mark()
        for line in log.speech(mark, end):
            print("   ", line.split(" - ", 1)[-1])
        speech = log.speech(mark, end)
        if expected:
            # A press: its state once, and nothing of what the button does.
            if said(log, expected, mark, end) != 1:
                fail(f"after {what}, Orca said the state other than once: {speech}")
            if said(log, hint, mark, end):
                fail(f"after {what}, Orca said what the button does again: {speech}")
        else:
            # The focus moved: the button's name and what it does, once each.
            if said(log, hint, mark, end) != 1 or not log.find(
                    r"SPEECH OUTPUT: '" + re.escape(focus) + r"\b", mark):
                fail(f"after {what}, Orca did not read {focus} and {hint!r} once: {speech}")
        stale = [line for line in speech if re.search(r"\bVstup (?!" + focus[-1] + r"\b)\d", line)
                 and focus.startswith(INPUT)]
        if stale:
            fail(f"after {what}, Orca called the input button by another level: {stale}")


if __name__ == "__main__":
    main()
