#!/usr/bin/env python3
"""A TCP relay on loopback that times the server's own part of each HTTP exchange passing through
it: from the moment the last piece of a request goes on to the server to the moment the first
byte of its answer comes back. Both sockets send without Nagle's algorithm, so the relay holds
nothing back; the hop it adds stays in the client's part.

  stamping_relay.py --upstream HOST:PORT

Prints "listening PORT" once, then "exchange SENT ANSWERED" per exchange, both time.monotonic()
seconds (the system's monotonic clock, the same in every process of the machine).
"""
import argparse
import socket
import sys
import threading
import time

CHUNK = 256 * 1024
print_lock = threading.Lock()


def report(line):
    with print_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


class Exchange:
    """The stamps of one connection: when the request now waiting for its answer went on."""

    def __init__(self):
        self.lock = threading.Lock()
        self.request_sent = None  # set while a request waits for its answer

    def request_goes_on(self):
        with self.lock:
            self.request_sent = time.monotonic()

    def answer_came(self):
        answered = time.monotonic()
        with self.lock:
            sent, self.request_sent = self.request_sent, None
        if sent is not None:
            report(f"exchange {sent:.6f} {answered:.6f}")


def pump(source, target, on_data):
    # One buffer per direction: a fresh large bytes object per read would be mapped and unmapped
    # each time.
    buffer = bytearray(CHUNK)
    view = memoryview(buffer)
    try:
        while True:
            length = source.recv_into(buffer)
            if not length:
                break
            # Stamped before it goes on: once sent, its answer may come before this thread runs
            # again.
            on_data()
            target.sendall(view[:length])
    except OSError:
        pass
    finally:
        for sock in (source, target):
            try:
                sock.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass


def without_nagle(sock):
    sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return sock


def serve(listener, upstream):
    while True:
        client, _ = listener.accept()
        server = without_nagle(socket.create_connection(upstream))
        without_nagle(client)
        exchange = Exchange()
        threading.Thread(target=pump, args=(client, server),
                         kwargs={"on_data": exchange.request_goes_on}, daemon=True).start()
        threading.Thread(target=pump, args=(server, client),
                         kwargs={"on_data": exchange.answer_came}, daemon=True).start()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--upstream", required=True)
    args = parser.parse_args()
    host, port = args.upstream.rsplit(":", 1)
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    report(f"listening {listener.getsockname()[1]}")
    serve(listener, (host, int(port)))


if __name__ == "__main__":
    main()
