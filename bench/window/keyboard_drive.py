#!/usr/bin/env python3
"""Drives the real kiosk through Qt's on-screen keyboard with the pointer alone, the way a gloved
finger does: no typed text and no key events reach the kiosk, only XTest taps. Registers a new
temporary worker (names and phone typed on the keyboard's keys) and books a time-off request with
a supervisor (the supervisor search and the comment typed on the keys). Prints each step it
reached; exits 1 at the first step that did not work, naming it.

  keyboard_drive.py --kiosk BIN --size 1366x768 [--display N] [--shots DIR]

Run inside a D-Bus session (dbus-run-session), with the development backend's and the emulator's
addresses in the environment (bench/window/keyboard.sh does all of it at each screen size).

How things are found, at any screen size:
- The kiosk's own widgets through accessibility (AT-SPI): Qt Widgets name every button, label
  and field, with its place on the screen; a text field is the one that follows its label.
- The keyboard's keys from a screenshot: Qt's keyboard exposes no accessible keys, but it is a
  panel of one flat colour across the bottom of the screen holding keys of other colours. The
  panel's background is read from the bottom left pixel; each row of keys is a band of lines
  that are not all background, each key a run of non-background pixels across the band. The
  layout then names the keys by their place: the phone keypad is four rows of four (1 2 3, 4 5 6,
  7 8 9, * 0 #, the last column for deleting, space, hiding and Enter), the letters are the
  QWERTY rows of Qt's English layout (q..p, a..l, z..m between the shift keys).
"""
import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drive_kiosk  # noqa: E402  (the display, the process, the XTest taps, the settings)

import pyatspi  # noqa: E402  (Debian: python3-pyatspi)

LETTER_ROWS = ["qwertyuiop", "asdfghjkl", "zxcvbnm"]
DIAL_ROWS = ["123", "456", "789", "*0#"]


class Screenshot:
    """The root window as RGB rows (ImageMagick's import, as PPM)."""

    def __init__(self, display):
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], capture_output=True,
                              env=dict(os.environ, DISPLAY=display), check=True).stdout
        header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
        self.width, self.height = int(header.group(1)), int(header.group(2))
        self.pixels = data[header.end():]

    def at(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.pixels[offset:offset + 3])

    def save(self, path):
        subprocess.run(["convert", "ppm:-", path], input=self._ppm(), check=True)

    def _ppm(self):
        return b"P6 %d %d 255\n" % (self.width, self.height) + self.pixels


def near(a, b, tolerance=6):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def key_rows(shot):
    """The keyboard's rows of keys, top to bottom, each a list of (x0, y0, x1, y1) left to
    right; empty when no keyboard panel covers the bottom of the screen."""
    background = shot.at(2, shot.height - 2)
    if not all(near(shot.at(x, shot.height - 2), background)
               for x in range(0, shot.width, max(1, shot.width // 50))):
        return []
    top = shot.height - 1
    while top > 0 and near(shot.at(2, top - 1), background) and \
            near(shot.at(shot.width - 3, top - 1), background):
        top -= 1

    # The screen's outer edges are left out: at a first showing Qt's keyboard may draw a stray
    # piece of its shift key there, which would join two rows. Keys are far wider than that.
    edge = shot.width // 40

    def busy(y):
        return any(not near(shot.at(x, y), background) for x in range(edge, shot.width - edge, 2))

    bands, y = [], top
    while y < shot.height:
        if busy(y):
            start = y
            while y < shot.height and busy(y):
                y += 1
            if y - start > 8:
                bands.append((start, y))
        y += 1
    rows = []
    for y0, y1 in bands:
        # A line near the key's top edge: above the label, below the rounded corner.
        line = y0 + max(3, (y1 - y0) // 6)
        runs, x = [], 0
        while x < shot.width:
            if not near(shot.at(x, line), background):
                start = x
                while x < shot.width and not near(shot.at(x, line), background):
                    x += 1
                if x - start > edge:
                    runs.append((start, y0, x, y1))
            x += 1
        rows.append(runs)
    rows = [row for row in rows if len(row) >= 2]
    # A flat bar along the bottom (the version footer) is no keyboard: that has rows of keys.
    return rows if len(rows) >= 3 else []


def centre(box):
    return ((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)


def keypad_keys(rows):
    """Names the keys of the phone keypad, or None when rows are not that layout."""
    if len(rows) != 4 or any(len(row) != 4 for row in rows):
        return None
    keys = {}
    for labels, row in zip(DIAL_ROWS, rows):
        for label, box in zip(labels, row):
            keys[label] = centre(box)
    keys["hide"] = centre(rows[2][3])
    return keys


def letter_keys(rows):
    """Names the letter keys of the full layout, or None when rows are not that layout: q..p,
    a..l, (shift) z..m delete, then a row whose widest key is the space bar. The shift key is
    not counted: at a first showing Qt's keyboard may draw it off the screen's left edge."""
    if len(rows) != 4 or len(rows[0]) != 10 or len(rows[1]) != 9 or len(rows[2]) not in (8, 9):
        return None
    keys = {}
    for letters, row in zip(LETTER_ROWS, (rows[0], rows[1], rows[2][-8:-1])):
        for letter, box in zip(letters, row):
            keys[letter] = centre(box)
    keys[" "] = centre(max(rows[3], key=lambda box: box[2] - box[0]))
    return keys


class Kiosk:
    """The kiosk's accessible widgets and the taps that reach it."""

    def __init__(self, display):
        self.display = display
        self.window = drive_kiosk.Window(display)

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for application in desktop:
            if application is not None and application.name == "yard-kiosk":
                return application
        return None

    def shown(self):
        """Every widget with a place on the screen, in the order of the widget tree."""
        found = []

        def walk(node, depth):
            try:
                extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                box = (extents.x, extents.y, extents.x + extents.width,
                       extents.y + extents.height)
            except NotImplementedError:
                box = (0, 0, 0, 0)
            if box[2] > box[0] and box[3] > box[1]:
                found.append((node.getRoleName(), node.name or "", box))
            if depth < 40:
                for child in node:
                    if child is not None:
                        walk(child, depth + 1)

        application = self.application()
        if application is not None:
            walk(application, 0)
        return found

    def find(self, name, role=None, after=None, timeout=10.0):
        """The place of the first widget named name (role if given); with after, the first
        widget of role that follows the widget named after, as a field follows its label."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            widgets = self.shown()
            if after is not None:
                for index, (_, label, _) in enumerate(widgets):
                    if label == after:
                        for other_role, _, box in widgets[index + 1:]:
                            if role is None or other_role == role:
                                return box
            else:
                for other_role, label, box in widgets:
                    if label == name and (role is None or other_role == role):
                        return box
            time.sleep(0.2)
        return None

    def tap(self, box, settle=0.4):
        self.window.press(centre(box))
        time.sleep(settle)

    def keyboard(self, layout, timeout=8.0):
        """The keys of the shown keyboard once its layout is the one asked for."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            keys = layout(key_rows(Screenshot(self.display)))
            if keys:
                return keys
            time.sleep(0.3)
        return None

    def type_on_keys(self, text, layout):
        keys = self.keyboard(layout)
        if keys is None:
            return False
        for character in text:
            self.window.press(keys[character.lower()])
            time.sleep(0.12)
        return True

    def hide_keyboard(self, beside):
        """Takes the keyboard down as a finger does: the keypad's own key, else a tap on the
        screen beside the field (a label, the ground), which the kiosk answers by hiding it."""
        keys = keypad_keys(key_rows(Screenshot(self.display)))
        if keys:
            self.tap((*keys["hide"], *keys["hide"]), settle=0.6)
        else:
            self.tap(beside, settle=0.6)


class Run:
    def __init__(self, kiosk, process, shots):
        self.kiosk, self.process, self.shots = kiosk, process, shots
        self.step = 0

    def reached(self, what):
        self.step += 1
        print(f"  {self.step:2d}. {what}")
        if self.shots:
            Screenshot(self.kiosk.display).save(os.path.join(self.shots, f"{self.step:02d}.png"))

    def fail(self, what):
        print(f"  failed: {what}")
        lines = []
        while not self.process.lines.empty():
            lines.append(self.process.lines.get_nowait()[1])
        for line in lines[-8:]:
            print(f"      kiosk: {line}")
        if self.shots:
            Screenshot(self.kiosk.display).save(os.path.join(self.shots, "failed.png"))
        sys.exit(1)

    def need(self, value, what):
        if not value:
            self.fail(what)
        return value

    def tap(self, name, role=None, after=None, settle=0.5):
        box = self.need(self.kiosk.find(name, role=role, after=after),
                        f"no \"{name or after}\" on the screen")
        self.kiosk.tap(box, settle=settle)
        return box

    def field_visible_above_keyboard(self, box):
        rows = key_rows(Screenshot(self.kiosk.display))
        return bool(rows) and box[3] <= rows[0][0][1]

    def type_into(self, label, text, layout, role="text"):
        self.tap(None, role=role, after=label)
        self.need(self.kiosk.type_on_keys(text, layout), f"no keyboard for \"{label}\"")
        box = self.need(self.kiosk.find(None, role=role, after=label),
                        f"\"{label}\" went away")
        self.need(self.field_visible_above_keyboard(box),
                  f"\"{label}\" is hidden under the keyboard")
        self.reached(f"typed \"{text}\" into \"{label}\" on the keyboard's keys, the field "
                     "above the keyboard")


def register(run, phone, first, last):
    run.tap("Register as Temporary Employee & Clock In")
    run.tap("Tap here to Register")
    run.reached("the registration form")
    run.type_into("First Name", first, letter_keys)
    run.type_into("Last Name", last, letter_keys)
    run.type_into("Phone Number", phone, keypad_keys)
    run.kiosk.hide_keyboard(run.kiosk.find("Phone Number", role="label"))
    run.tap(None, role="combo box", after="Company")
    run.tap("Alpha Staffing", settle=0.6)
    # The shift type's pills carry no accessible name: the first one after its heading.
    run.tap(None, after="Select Shift Type:", settle=0.4)
    run.tap("Capture", settle=1.0)
    run.reached("agency, shift type and photo chosen")
    run.process.drain()
    run.tap("Register & Clock In", settle=0)
    run.need(run.process.wait_for(r"Route stack: /$", timeout=20),
             "the registration never returned to the home screen")
    run.reached(f"registered {first} {last} ({phone}) and clocked in: back on the home screen")


def book_time_off(run, phone, supervisor_search, supervisor, comment):
    run.tap("Register as Temporary Employee & Clock In")
    run.type_into("Phone Number", phone, keypad_keys)
    run.process.drain()
    box = run.tap("Continue", settle=0)
    run.reached(f"Continue tapped at {centre(box)}")
    run.need(run.process.wait_for(r"First frame of ClockInOutScreen", timeout=20),
             "the phone number never opened the clock screen")
    run.tap("Book Time-Off", settle=1.0)
    run.tap("Request Time-Off", settle=1.0)
    run.reached("the time-off form")
    # Each picker opens on the first day it allows: that one, for a one-day request.
    for field in ("Start Date", "End Date"):
        run.tap(field, settle=0.8)
        run.tap("OK", settle=0.8)
        run.reached(f"the {field.lower()} picked")
    run.type_into("Supervisors", supervisor_search, letter_keys)
    run.kiosk.hide_keyboard(run.kiosk.find("Supervisors", role="label"))
    run.tap(supervisor, settle=0.8)
    run.reached(f"the supervisor {supervisor} picked from the search")
    run.type_into("Comment (Optional)", comment, letter_keys)
    run.kiosk.hide_keyboard(run.kiosk.find("Comment (Optional)", role="label"))
    log = os.environ["DEVBACKEND_LOG"]
    since = os.path.getsize(log)
    run.tap("Submit Request", settle=2.0)
    run.need(run.kiosk.find("Request Time-Off", role="label", timeout=2) is None,
             "the time-off form stayed open after Submit Request")
    with open(log) as lines:
        lines.seek(since)
        booked = re.search(r"^POST /BookTimeOff/AddBookTimeOff 2\d\d ", lines.read(), re.M)
    run.need(booked, "the development backend took no time-off request")
    run.reached(f"the time-off request booked with {supervisor}: the backend took it")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--kiosk", required=True)
    parser.add_argument("--size", default="1366x768")
    parser.add_argument("--display", type=int)
    parser.add_argument("--shots")
    args = parser.parse_args()
    drive_kiosk.WIDTH, drive_kiosk.HEIGHT = (int(n) for n in args.size.split("x"))
    drive_kiosk.VirtualDisplay.number = args.display
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    os.environ.pop("QT_IM_MODULE", None)
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    # Not one of the seed's numbers: 555 exchange, the last four at random.
    phone = "604555" + "".join(random.choice("123456789") for _ in range(4))
    folder = tempfile.mkdtemp()
    display = drive_kiosk.VirtualDisplay()
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(0.5)
        process = drive_kiosk.start_kiosk(args.kiosk, drive_kiosk.write_settings(folder),
                                          display.name)
        try:
            print(f"on-screen keyboard drive at {args.size}")
            run = Run(Kiosk(display.name), process, args.shots)
            time.sleep(1.5)
            run.need(not key_rows(Screenshot(display.name)),
                     "a keyboard came up for the card reader's field")
            run.reached("the home screen, no keyboard for the card reader's field")
            register(run, phone, "Ada", "Keys")
            book_time_off(run, phone, "gra", "Grace Whitfield", "typed on the screen")
        finally:
            process.close()
    finally:
        bus.terminate()
        display.close()


if __name__ == "__main__":
    main()
