#!/usr/bin/env python3
"""Measures the real kiosk binary against hostile_backend.py on a virtual X display of its own:
how long the kiosk stays busy after the tap that loads the hostile reply, whether a later tap is
answered, its resident memory at the peak, and how many body bytes the server got out before
the kiosk hung up. Prints one line per scenario; asserts nothing.

  measure.py --kiosk BIN --display :N SCENARIO[=N] ...

Scenarios as hostile_backend.py names them, e.g. time-off-list=10000 unframed-supervisors=50
photo=/tmp/photo.jpg. With markup and photo the first supervisor is picked (busy_pick_s); with
markup the form is then submitted and refused with markup (busy_submit_s). --shots FOLDER
keeps a picture of the screen after each step.
"""
import ctypes
import argparse
import base64
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "window"))
from drive_kiosk import Process, Window  # noqa: E402

CARD = "41702288"
BOOK_TIME_OFF_TAB = (763, 153)
REQUEST_TIME_OFF = (1151, 211)
CANCEL = (138, 497)
SUPERVISOR_SEARCH = (602, 433)
SUPERVISOR_LIST = (602, 520)
FIRST_SUPERVISOR = (602, 481)
START_DATE, START_DATE_OK = (322, 340), (799, 671)
END_DATE, END_DATE_OK = (737, 340), (799, 596)
SUBMIT = (965, 707)
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK


def peak_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def busy_for(pid, since, limit):
    """Seconds from since until the kiosk's CPU time stops growing (idle for 0.5 s)."""
    last, idle_since = cpu_seconds(pid), None
    while time.monotonic() - since < limit:
        time.sleep(0.1)
        try:
            now = cpu_seconds(pid)
        except FileNotFoundError:
            return float("nan")
        if now - last < 0.02:
            idle_since = idle_since or time.monotonic()
            if time.monotonic() - idle_since >= 0.5:
                return idle_since - since
        else:
            idle_since = None
        last = now
    return float("inf")


def screenshot(display, path, width=1280, height=800):
    """The root window as a PNG, through libX11 alone."""
    x11 = ctypes.cdll.LoadLibrary("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    image = x11.XGetImage(connection, x11.XDefaultRootWindow(connection), 0, 0, width, height,
                          0xffffffff, 2)
    # XImage on x86_64: the data pointer at byte 16, bytes_per_line at 44; pixels are BGRX.
    line = ctypes.c_int.from_address(image + 44).value
    raw = ctypes.string_at(ctypes.c_void_p.from_address(image + 16).value, line * height)
    rgb = bytearray(width * height * 3)
    pixels = b"".join(raw[y * line:y * line + 4 * width] for y in range(height))
    rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
    rows = b"".join(b"\x00" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))
    x11.XCloseDisplay(connection)


def settings(folder, port):
    path = os.path.join(folder, "kiosk.ini")
    key = base64.b64encode(bytes(range(64))).decode()
    with open(path, "w") as ini:
        ini.write(f'''backendBaseUrl="http://127.0.0.1:{port}/"
backendAccessToken="hostile-token"
employeePictureBaseUrl="http://127.0.0.1:{port}/pictures/"
blobStorageAccountName="devstoreaccount1"
blobStorageAccountKey="{key}"
blobStorageContainerName="selfies"
blobStorageEndpoint="http://127.0.0.1:9/devstoreaccount1"
requestTimeoutSeconds=10
dataDir="{os.path.join(folder, "data")}"
cameraSource=simulated
''')
    return path


def measure(kiosk, display, scenario, count, limit, shots=None):
    folder = tempfile.mkdtemp()
    server = subprocess.Popen([sys.executable, os.path.join(HERE, "hostile_backend.py"), scenario,
                               str(count)], stdout=subprocess.PIPE, text=True, cwd=folder)

    def shot(step):
        if shots:
            os.makedirs(shots, exist_ok=True)
            screenshot(display, os.path.join(shots, f"{scenario}-{step}.png"))
    port = int(server.stdout.readline())
    command = [kiosk, "--config", settings(folder, port)]
    if scenario == "unframed-agencies":
        command += ["--route", "/registerScreen"]
    kiosk_process = Process(command, display)
    window = Window(display)
    result = {}
    try:
        first = "RegisterScreen" if scenario == "unframed-agencies" else "HomePage"
        if kiosk_process.wait_for(r"First frame of " + first, 30) is None:
            return {"error": "no first screen"}
        pid = kiosk_process.process.pid
        start = time.monotonic()
        if scenario != "unframed-agencies":
            time.sleep(0.5)
            window.tap_card(CARD)
            if kiosk_process.wait_for(r"Route stack:.*clockInOutScreen", 20) is None:
                return {"error": "no clock screen"}
            time.sleep(1.0)
            start = time.monotonic()
            window.click(BOOK_TIME_OFF_TAB, settle=0)
        if scenario.startswith(("supervisors", "big-picture", "dripped", "unframed-sup", "markup",
                                "photo")):
            busy_for(pid, start, limit)
            shot("list")
            window.click(REQUEST_TIME_OFF, settle=1.0)
            busy_for(pid, time.monotonic(), limit)
            start = time.monotonic()
            window.click(SUPERVISOR_SEARCH, settle=0)
        result["busy_s"] = busy_for(pid, start, limit)
        if scenario in ("markup", "photo"):
            shot("search")
            picked = time.monotonic()
            window.click(FIRST_SUPERVISOR, settle=0)
            result["busy_pick_s"] = busy_for(pid, picked, limit)
            shot("picked")
        if scenario == "markup":
            for place in (START_DATE, START_DATE_OK, END_DATE, END_DATE_OK):
                window.click(place, settle=1.5)
            shot("dated")
            submitted = time.monotonic()
            window.click(SUBMIT, settle=0)
            result["busy_submit_s"] = busy_for(pid, submitted, limit)
            shot("submitted")
        if scenario.startswith("supervisors"):
            # One keystroke in the search field: the list is filtered at once.
            typed = time.monotonic()
            subprocess.run(["xdotool", "type", "7"], env=dict(os.environ, DISPLAY=display),
                           check=False)
            result["keystroke_busy_s"] = busy_for(pid, typed, limit)
        if scenario.startswith(("supervisors", "big-picture")):
            # The wheel scrolls the open list; each row that comes into view asks for its picture.
            for _ in range(60):
                subprocess.run(["xdotool", "mousemove", str(SUPERVISOR_LIST[0]),
                                str(SUPERVISOR_LIST[1]), "click", "5"],
                               env=dict(os.environ, DISPLAY=display), check=False)
            busy_for(pid, time.monotonic(), limit)
        if scenario == "dripped-picture":
            # The request time-out is 10 s: a dripping picture must be cut off well before this.
            time.sleep(25)
            dripped = os.path.join(folder, "dripped.log")
            result["drips_ended"] = open(dripped).read().split("\n")[:-1] if os.path.exists(
                dripped) else "none within 25 s"
        result["peak_mb"] = peak_mb(pid)
        if scenario.startswith(("time-off", "unframed-time", "total")):
            tapped = time.monotonic()
            window.click(CANCEL, settle=0)
            answered = kiosk_process.wait_for(r"Route stack: /$", limit)
            result["cancel_answered_s"] = (answered - tapped) if answered else float("inf")
        with open(os.path.join(folder, "sent.log")) as sent:
            lines = [line.split() for line in sent]
        result["sent"] = {}
        for path, count_sent in lines:
            key = "pictures" if "/pictures/" in path else path.split("?")[0].rsplit("/", 1)[-1]
            result["sent"][key] = result["sent"].get(key, 0) + int(count_sent)
        pictures = sum(1 for path, _ in lines if "/pictures/" in path)
        if pictures:
            result["pictures_fetched"] = pictures
        return result
    except FileNotFoundError:
        return result | {"error": "sent.log missing"}
    finally:
        started = time.monotonic()
        kiosk_process.process.terminate()
        try:
            kiosk_process.process.wait(130)
        except subprocess.TimeoutExpired:
            kiosk_process.process.kill()
            kiosk_process.process.wait()
        result["sigterm_s"] = round(time.monotonic() - started, 1)
        server.terminate()
        server.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kiosk", required=True)
    parser.add_argument("--display", required=True)
    parser.add_argument("--limit", type=float, default=120)
    parser.add_argument("--shots", help="a folder for a picture of the screen after each step")
    parser.add_argument("scenarios", nargs="+")
    args = parser.parse_args()
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1280x800x24", "-nolisten",
                             "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        for scenario in args.scenarios:
            name, _, count = scenario.partition("=")
            count = count if name == "photo" else int(count or 0)
            result = measure(args.kiosk, args.display, name, count, args.limit, args.shots)
            print(f"{scenario}: {result}", flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
