#!/usr/bin/env python3
"""A hostile backend on 127.0.0.1 for measuring the real kiosk against it: it answers the card
check with a clocked-in worker and each time-off, supervisor, picture and agency call with the
reply a scenario names. Used by measure.py; prints its port on the first line.

  hostile_backend.py SCENARIO [N]

Scenarios: time-off-list N (N records of about 100 bytes), unframed-time-off / unframed-supervisors
/ unframed-agencies N (N MB, no length, ended by closing), supervisors N, big-picture (a
5000x5000 PNG for every supervisor), dripped-picture, markup (markup and long texts in every
outside text of the time-off views; a create is refused with N copies of it, 4.2 MB unless
N is given), total-count (a
"totalCount" of 2147483647), photo FILE (that picture for every supervisor, e.g. a 12-megapixel
JPEG).
Every response counts the body bytes it wrote into sent.log beside this script's working folder.
"""
import http.server
import json
import socketserver
import struct
import sys
import time
import zlib

SCENARIO = sys.argv[1]
N = int(sys.argv[2]) if len(sys.argv) > 2 and SCENARIO != "photo" else 0

# The development backend's card check answer for a worker who is clocked in.
WORKER = {"avatar": "3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a02.png", "cardId": "41702288", "employeeName": "Daniel Okafor", "errors": [], "isClockIn": False, "jobDescription": "Bagging Line Lead", "payMethod": "Piece Work", "shiftType": "Piece Work/Hourly", "siteLocation": "VIVIDERE", "startDateTime": "12/20/2026 16:57:00", "success": True, "userId": "3f6d2c9a-7b1e-4c5d-9a8f-1e2d3c4b5a02", "workDone": "Grain - Bag to Bag, Grain - Bulk to Bag"}


def png(width, height):
    raw = b"".join(b"\x00" + b"\x00" * ((width + 7) // 8) for _ in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 1, 0, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def record(i, total, reason="Family visit", feedback=None):
    return {"id": i, "userId": "u-42", "startDate": "2025-03-10T09:00:00",
            "endDate": "2025-03-12T17:00:00", "createdDate": "2025-03-01T08:00:00",
            "status": 1, "type": 1, "reason": reason, "totalCount": total,
            "feedBack": feedback, "supervisorName": "Helen Park"}


MARKUP = "<h1 style='font-size:300px'>Helen</h1><img src='x' height=30000><a href='x'>link</a>"


def supervisors(count, label="Supervisor {}"):
    return [{"value": f"s-{i}", "label": label.format(i), "avatar": f"s-{i}.png"}
            for i in range(count)]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_json(self, value, status=200):
        self.send_body(json.dumps(value).encode(), status=status)

    def send_body(self, body, status=200, content_type="application/json", framed=True):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if framed:
            self.send_header("Content-Length", str(len(body)))
        else:
            self.send_header("Connection", "close")
        self.end_headers()
        self.close_connection = not framed
        sent = 0
        try:
            for start in range(0, len(body), 64 * 1024):
                self.wfile.write(body[start:start + 64 * 1024])
                sent += min(64 * 1024, len(body) - start)
        except OSError:
            pass
        with open("sent.log", "a") as log:
            log.write(f"{self.path} {sent}\n")

    def unframed(self, megabytes):
        self.send_body(b"[" + b"1," * (megabytes * 512 * 1024) + b"1]", framed=False)

    def do_POST(self):
        length = int(self.headers.get("Content-Length", 0))
        self.rfile.read(length)
        path = self.path.split("?")[0]
        if path == "/Auth/CardCheck":
            return self.send_json(WORKER)
        if path.startswith("/TimeSheet/"):
            return self.send_json({"success": True, "data": []})
        if path == "/BookTimeOff/GetAllBookTimeOff":
            if SCENARIO == "time-off-list":
                return self.send_json([record(i, N) for i in range(N)])
            if SCENARIO == "unframed-time-off":
                return self.unframed(N)
            if SCENARIO == "markup":
                return self.send_json([record(1, 1, reason=MARKUP, feedback=MARKUP)])
            if SCENARIO == "total-count":
                return self.send_json([record(i, 2147483647) for i in range(10)])
            return self.send_json([])
        if path == "/BookTimeOff/AddBookTimeOff" and SCENARIO == "markup":
            return self.send_body((MARKUP * (N or 50000)).encode(), status=400,
                                  content_type="text/html")
        return self.send_json({"success": True})

    def do_GET(self):
        path = self.path.split("?")[0]
        if path == "/BookTimeOff/GetSupervisors":
            if SCENARIO == "unframed-supervisors":
                return self.send_body(b"<b>" + b"x" * (N * 1024 * 1024), content_type="text/html",
                                      framed=False)
            if SCENARIO == "markup":
                return self.send_json(supervisors(3, MARKUP + " {}"))
            count = N if SCENARIO in ("supervisors", "big-picture", "dripped-picture") else 3
            return self.send_json(supervisors(count))
        if path.startswith("/pictures/"):
            if SCENARIO == "big-picture":
                return self.send_body(BIG, content_type="image/png")
            if SCENARIO == "photo":
                return self.send_body(PHOTO, content_type="image/jpeg")
            if SCENARIO == "dripped-picture":
                self.send_response(200)
                self.send_header("Content-Type", "image/png")
                self.send_header("Content-Length", "100000")
                self.end_headers()
                started, sent = time.monotonic(), 0
                try:
                    for _ in range(100000):
                        self.wfile.write(b"\x00")
                        self.wfile.flush()
                        sent += 1
                        time.sleep(1)
                except OSError:
                    pass
                with open("sent.log", "a") as log:
                    log.write(f"{self.path} {sent}\n")
                with open("dripped.log", "a") as log:
                    log.write(f"{self.path} held {time.monotonic() - started:.0f} s\n")
                return None
            return self.send_body(SMALL, content_type="image/png")
        if path.startswith("/CRMCompany/"):
            if SCENARIO == "unframed-agencies":
                return self.unframed(N)
            return self.send_json([{"companyCode": "ALPHA", "companyName": "Alpha Staffing"}])
        return self.send_json({}, status=404)


BIG = png(5000, 5000) if SCENARIO == "big-picture" else b""
PHOTO = open(sys.argv[2], "rb").read() if SCENARIO == "photo" else b""
SMALL = png(64, 64)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


server = Server(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
