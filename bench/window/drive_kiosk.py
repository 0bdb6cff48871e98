#!/usr/bin/env python3
"""Drives the real kiosk binary on a virtual X display (Xvfb) the way the yard does: xdotool types
the card number like the card reader and presses the buttons. Screens are timed by the debug lines
the kiosk writes after a screen's first frame and when its route stack changes. Prints every figure beside its goal; asserts nothing.

  drive_kiosk.py startup  --kiosk BIN --empty BIN [--with-label] [--runs N]
  drive_kiosk.py cardread --kiosk BIN [--runs N]
  drive_kiosk.py clockin  --kiosk BIN [--runs N]
  drive_kiosk.py soak     --kiosk BIN [--punches N]

--display N runs Xvfb on :N instead of the first free display.

cardread, clockin and soak read the development backend's and the emulator's addresses from the
environment that scripts/devbackend.sh and scripts/azurite.sh write (bench/run.sh sources both).
clockin points the kiosk's blob endpoint at stamping_relay.py, which times the emulator's own part
of each upload from the traffic; the backend's own part comes from its log.
"""
import argparse
import contextlib
import ctypes
import json
import os
import queue
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WIDTH, HEIGHT = 1280, 800
DEBOUNCE_S = 0.5
MARIA = "41702155"  # hourly, clocked out in the seed

# Places on the 1280x800 window, as the gallery shows the clock screen.
CAPTURE = (219, 311)
HOURLY_PILL = (143, 524)
CLOCK_IN = (302, 586)
FIRST_WORK_DONE_PILL = (530, 292)
CLOCK_OUT = (295, 497)
CANCEL_CLOCK_IN = (140, 586)
CANCEL_CLOCK_OUT = (138, 497)


class VirtualDisplay:
    number = None  # --display

    def __init__(self):
        read, write = os.pipe()
        place = [f":{self.number}"] if self.number is not None else []
        self.process = subprocess.Popen(
            ["Xvfb", *place, "-displayfd", str(write), "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
             "-nolisten", "tcp"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            self.name = ":" + answer.readline().strip()
        if self.name == ":":
            sys.exit("drive_kiosk: Xvfb did not start (is the display taken?)")

    def close(self):
        self.process.terminate()
        self.process.wait()


class Process:
    """A GUI process whose debug lines are collected with the moment they arrived."""

    def __init__(self, command, display):
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
                   QT_LOGGING_RULES="*.debug=false\nkiosk.app.debug=true")
        self.started = time.monotonic()
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.process.stderr:
            self.lines.put((time.monotonic(), line.rstrip()))

    def wait_for(self, pattern, timeout=20.0):
        """The moment of the next line matching pattern, or None after timeout or once the
        process has ended without it."""
        deadline = time.monotonic() + timeout
        while True:
            remaining = deadline - time.monotonic()
            if remaining <= 0:
                return None
            try:
                moment, line = self.lines.get(timeout=min(remaining, 0.1))
            except queue.Empty:
                if not self.reader.is_alive() and self.lines.empty():
                    return None
                continue
            if re.search(pattern, line):
                return moment

    def drain(self):
        """Forgets the lines that arrived so far."""
        while not self.lines.empty():
            self.lines.get_nowait()

    def resident_mb(self):
        with open(f"/proc/{self.process.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def xdotool(display, *arguments):
    subprocess.run(["xdotool", *arguments], env=dict(os.environ, DISPLAY=display), check=True)


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(fraction * (len(ordered) - 1))))]


def next_punch_is_clock_in(card):
    """Asks the development backend, as the card check does, whether card's next punch clocks in."""
    request = urllib.request.Request(
        os.environ["DEVBACKEND_BASE_URL"].rstrip("/") + "/Auth/CardCheck",
        data=json.dumps({"cardId": card}).encode(),
        headers={"Content-Type": "application/json",
                 "Authorization": "Bearer " + os.environ["DEVBACKEND_TOKEN"]})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return json.load(reply)["isClockIn"]


def write_settings(folder, blob_endpoint=None):
    env = os.environ
    missing = [name for name in ("DEVBACKEND_BASE_URL", "DEVBACKEND_TOKEN",
                                 "AZURITE_ACCOUNT_NAME", "AZURITE_ACCOUNT_KEY",
                                 "AZURITE_CONTAINER", "AZURITE_BLOB_ENDPOINT") if name not in env]
    if missing:
        sys.exit("drive_kiosk: missing " + ", ".join(missing) + " (bench/run.sh sets them)")
    path = os.path.join(folder, "kiosk.ini")
    with open(os.open(path, os.O_WRONLY | os.O_CREAT, 0o600), "w") as settings:
        settings.write(f'''backendBaseUrl="{env["DEVBACKEND_BASE_URL"]}"
backendAccessToken="{env["DEVBACKEND_TOKEN"]}"
employeePictureBaseUrl="{env.get("DEVBACKEND_PICTURE_BASE_URL", env["DEVBACKEND_BASE_URL"])}"
blobStorageAccountName="{env["AZURITE_ACCOUNT_NAME"]}"
blobStorageAccountKey="{env["AZURITE_ACCOUNT_KEY"]}"
blobStorageContainerName="{env["AZURITE_CONTAINER"]}"
blobStorageApiVersion="2021-06-08"
blobStorageEndpoint="{blob_endpoint or env["AZURITE_BLOB_ENDPOINT"]}"
dataDir="{os.path.join(folder, "data")}"
cameraSource=simulated
locationNmeaFile="{os.path.join(ROOT, "tools/devbackend/data/yard.nmea")}"
''')
    return path


def start_kiosk(kiosk, settings, display):
    process = Process([kiosk, "--config", settings], display)
    if process.wait_for(r"First frame of HomePage") is None:
        process.close()
        sys.exit("drive_kiosk: the home screen never showed")
    return process


class Window:
    def __init__(self, display):
        self.display = display
        self._xlib = None

    def press(self, place):
        """Clicks through XTest in this process and returns the moment the click left for the
        X server: xdotool's own start-up would otherwise fall inside a timed interval."""
        if self._xlib is None:
            x11, xtst = ctypes.CDLL("libX11.so.6"), ctypes.CDLL("libXtst.so.6")
            x11.XOpenDisplay.restype = ctypes.c_void_p
            x11.XFlush.argtypes = [ctypes.c_void_p]
            xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_int, ctypes.c_ulong]
            xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                  ctypes.c_ulong]
            connection = x11.XOpenDisplay(self.display.encode())
            if not connection:
                sys.exit(f"drive_kiosk: cannot open display {self.display}")
            self._xlib = (x11, xtst, connection)
        x11, xtst, connection = self._xlib
        xtst.XTestFakeMotionEvent(connection, -1, place[0], place[1], 0)
        x11.XFlush(connection)
        time.sleep(0.05)
        xtst.XTestFakeButtonEvent(connection, 1, 1, 0)
        xtst.XTestFakeButtonEvent(connection, 1, 0, 0)
        moment = time.monotonic()
        x11.XFlush(connection)
        return moment

    def click(self, place, settle=0.25):
        xdotool(self.display, "mousemove", str(place[0]), str(place[1]), "click", "1")
        time.sleep(settle)

    def tap_card(self, card):
        """Types the card like the reader; returns the moment the end-of-typing wait ends."""
        xdotool(self.display, "type", "--delay", "8", card)
        return time.monotonic() + DEBOUNCE_S


def startup(args):
    folder = tempfile.mkdtemp()
    display = VirtualDisplay()
    try:
        # Only the start-up is timed; the settings name addresses nothing answers at once. The
        # on-screen keyboard once on, once off: Qt's input-method plugin is loaded at the start.
        def settings_with(keyboard):
            path = os.path.join(folder, f"kiosk-{keyboard}.ini")
            with open(path, "w") as file:
                file.write(f'backendBaseUrl="http://127.0.0.1:9/"\nbackendAccessToken="bench"\n'
                           f'dataDir="{os.path.join(folder, "data")}"\ncameraSource=simulated\n'
                           f'onScreenKeyboard={keyboard}\n')
            return path

        def time_to_frame(command, pattern, stops_cleanly):
            """The start's time to its first frame; None without one or, for a program that
            answers SIGTERM with exit code 0 (the kiosk; the baselines die of it), without that."""
            process = Process(command, display.name)
            moment = process.wait_for(pattern)
            process.close()
            stopped = not stops_cleanly or process.process.returncode == 0
            return (moment - process.started) * 1000 if moment and stopped else None

        kiosks = {keyboard: [args.kiosk, "--config", settings_with(keyboard)]
                  for keyboard in ("off", "on")}
        starts = {**{keyboard: (kiosk, "First frame of HomePage", True)
                     for keyboard, kiosk in kiosks.items()},
                  "empty": ([args.empty], "First frame", False)}
        if args.with_label:
            starts["label"] = ([args.empty, "--one-label"], "First frame", False)
        for start in starts.values():  # warms the file cache
            time_to_frame(*start)
        times = {name: [] for name in starts}
        failed = {name: 0 for name in starts}
        for _ in range(args.runs):
            for name, start in starts.items():
                moment = time_to_frame(*start)
                if moment is None:
                    failed[name] += 1
                else:
                    times[name].append(moment)
        median = {name: statistics.median(values) if values else float("nan")
                  for name, values in times.items()}
        print(f"start-up to the first frame under Xvfb, median of {args.runs} runs")
        print(f"  kiosk home screen (kiosk --config) : {median['off']:7.1f} ms")
        print(f"  the same, on-screen keyboard on    : {median['on']:7.1f} ms")
        print(f"  empty Qt Widgets window            : {median['empty']:7.1f} ms")
        if args.with_label:
            print(f"  the same with one line of text     : {median['label']:7.1f} ms")
        print(f"  ratio                              : {median['off'] / median['empty']:7.2f}  (goal: at most 1.2)")
        print(f"  ratio with the keyboard            : {median['on'] / median['empty']:7.2f}")
        if args.with_label:
            print(f"  one line of text / empty window    : {median['label'] / median['empty']:7.2f}  (what one label costs)")
        print(f"  starts with no frame or clean stop : {sum(failed.values()):7d}  (each one is a fault)")
    finally:
        display.close()
        shutil.rmtree(folder, ignore_errors=True)


@contextlib.contextmanager
def kiosk_session(binary, blob_endpoint=None):
    """The kiosk on its own display with its own data folder, settled on the home screen."""
    folder = tempfile.mkdtemp()
    display = VirtualDisplay()
    kiosk = start_kiosk(binary, write_settings(folder, blob_endpoint), display.name)
    try:
        time.sleep(1)
        yield kiosk, Window(display.name)
    finally:
        kiosk.close()
        display.close()
        shutil.rmtree(folder, ignore_errors=True)


def card_read(args):
    with kiosk_session(args.kiosk) as (kiosk, window):
        cancel = CANCEL_CLOCK_IN if next_punch_is_clock_in(MARIA) else CANCEL_CLOCK_OUT
        latencies = []
        for _ in range(args.runs):
            ready = window.tap_card(MARIA)
            shown = kiosk.wait_for("First frame of ClockInOutScreen")
            if shown is None:
                print("  a card read never reached the clock screen", file=sys.stderr)
                continue
            latencies.append((shown - ready) * 1000)
            time.sleep(0.6)
            window.click(cancel, settle=0.6)
        print(f"card read to the clock screen's first frame, beyond the "
              f"{int(DEBOUNCE_S * 1000)} ms end-of-typing wait, {len(latencies)} reads")
        print(f"  median {statistics.median(latencies):6.1f} ms   "
              f"90th percentile {percentile(latencies, 0.9):6.1f} ms (goal: at most 10)   "
              f"99th {percentile(latencies, 0.99):6.1f} ms")


def punch_on_clock_screen(window, clocks_in, before_press=lambda: None):
    """From the clock screen: the picture, the shift type or the work done, then the punch button.
    Returns the moment the button was released (a button acts on its release)."""
    time.sleep(0.5)  # the camera opens, the work-done view finds its yard
    window.click(CAPTURE)
    if clocks_in:
        window.click(HOURLY_PILL)
        before_press()
        return window.press(CLOCK_IN)
    window.click(FIRST_WORK_DONE_PILL)
    before_press()
    return window.press(CLOCK_OUT)


def backend_own_ms(log, since):
    """The development backend's own time for the requests it logged after byte since."""
    with open(log) as lines:
        lines.seek(since)
        return sum(float(m.group(1)) for m in re.finditer(r" ([0-9.]+) ms$", lines.read(), re.M))


class BlobRelay:
    """stamping_relay.py between the kiosk and the emulator: the emulator's own time per exchange,
    read from the traffic."""

    def __init__(self):
        endpoint = urllib.parse.urlsplit(os.environ["AZURITE_BLOB_ENDPOINT"])
        self.process = subprocess.Popen(
            [sys.executable, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                          "stamping_relay.py"),
             "--upstream", f"{endpoint.hostname}:{endpoint.port}"],
            stdout=subprocess.PIPE, text=True)
        port = int(self.process.stdout.readline().split()[1])
        self.endpoint = endpoint._replace(netloc=f"127.0.0.1:{port}").geturl()
        self.exchanges = []  # (request sent, answer came), monotonic seconds
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            _, sent, answered = line.split()
            with self.lock:
                self.exchanges.append((float(sent), float(answered)))

    def own_ms(self, since, until):
        """The emulator's own time for the exchanges whose request went on between the moments.
        The relay reports an exchange once its answer came, so the line may trail the kiosk's."""
        deadline = time.monotonic() + 2
        while True:
            with self.lock:
                times = [(answered - sent) * 1000 for sent, answered in self.exchanges
                         if since <= sent <= until]
            if times or time.monotonic() > deadline:
                return sum(times) if times else None
            time.sleep(0.01)

    def close(self):
        self.process.terminate()
        self.process.wait()


def clock_in(args):
    log = os.environ["DEVBACKEND_LOG"]
    relay = BlobRelay()
    totals, beyond_backend, beyond_both = [], [], []
    unseen = 0  # punches whose upload the relay did not report
    try:
        with kiosk_session(args.kiosk, relay.endpoint) as (kiosk, window):
            for _ in range(args.runs):
                for clocks_in in (True, False) if next_punch_is_clock_in(MARIA) else (False, True):
                    window.tap_card(MARIA)
                    if kiosk.wait_for("First frame of ClockInOutScreen") is None:
                        sys.exit("drive_kiosk: the clock screen never showed")
                    since = []

                    def before_press():
                        kiosk.drain()
                        since.append(os.path.getsize(log))

                    pressed = punch_on_clock_screen(window, clocks_in, before_press)
                    done = kiosk.wait_for("Route stack: /$", timeout=15)
                    if done is None:
                        sys.exit("drive_kiosk: a punch never ended on the home screen")
                    if clocks_in:
                        total = (done - pressed) * 1000
                        backend = backend_own_ms(log, since[0])
                        emulator = relay.own_ms(pressed, done)
                        totals.append(total)
                        beyond_backend.append(total - backend)
                        if emulator is None:
                            unseen += 1
                        else:
                            beyond_both.append(total - backend - emulator)
                    time.sleep(0.3)
    finally:
        relay.close()

    def figures(values):
        return (f"median {statistics.median(values):6.1f} ms   "
                f"90th percentile {percentile(values, 0.9):6.1f} ms")

    print(f"Clock-In press to the success notice, {len(totals)} punches")
    print(f"  whole                                   {figures(totals)}")
    print(f"  beyond the backend's own time           {figures(beyond_backend)}")
    print(f"  beyond the backend's and the emulator's {figures(beyond_both)} (goal: at most 15)")
    if unseen:
        print(f"  ({unseen} punches left out of the last line: the relay saw no upload of theirs)")


def soak(args):
    every = min(100, max(1, args.punches // 5))
    refused = 0
    first_mb = None
    with kiosk_session(args.kiosk) as (kiosk, window):
        print(f"soak: {args.punches} punches of one worker, clock-in and clock-out in turn")
        print("  punches   resident")
        for punch in range(1, args.punches + 1):
            clocks_in = next_punch_is_clock_in(MARIA)
            window.tap_card(MARIA)
            if kiosk.wait_for("First frame of ClockInOutScreen") is None:
                print(f"  punch {punch}: the clock screen never showed", file=sys.stderr)
                refused += 1
                continue
            if first_mb is None:
                first_mb = kiosk.resident_mb()
                print(f"  {0:7d}   {first_mb:6.1f} MB  (first clock screen)")
            punch_on_clock_screen(window, clocks_in)
            if kiosk.wait_for("Route stack: /$", timeout=15) is None:
                print(f"  punch {punch}: no success; back to the home screen", file=sys.stderr)
                refused += 1
                window.click(CANCEL_CLOCK_IN if clocks_in else CANCEL_CLOCK_OUT, settle=0.6)
            time.sleep(0.3)
            if punch % every == 0:
                print(f"  {punch:7d}   {kiosk.resident_mb():6.1f} MB")
        last_mb = kiosk.resident_mb()
        print(f"  growth {last_mb - first_mb:+.1f} MB (goal: within 10 MB), "
              f"resident {last_mb:.1f} MB (goal: under 60 MB), {refused} punches failed")


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("mode", choices=["startup", "cardread", "clockin", "soak"])
    parser.add_argument("--kiosk", required=True)
    parser.add_argument("--empty")
    parser.add_argument("--with-label", action="store_true")
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--punches", type=int, default=1000)
    parser.add_argument("--display", type=int)
    args = parser.parse_args()
    VirtualDisplay.number = args.display
    {"startup": startup, "cardread": card_read, "clockin": clock_in, "soak": soak}[args.mode](args)


if __name__ == "__main__":
    main()
