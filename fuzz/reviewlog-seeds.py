#!/usr/bin/env python3
"""Writes the seeds of the review log fuzz target (ReviewLogFuzz.cpp) into fuzz/corpus-reviewlog:
inputs laid out as FuzzedDataProvider reads them (numbers from the end, bytes from the front),
each a log of reviews with damage of one kind. Run from the repository's root."""
import os

EARLIEST, LATEST = 946684800, 7258118400


class Input:
    def __init__(self):
        self.front = b""
        self.back = []  # bytes in the order they are consumed from the end

    def integral(self, low, high, value, bits=64):
        span, result, offset, taken = high - low, value - low, 0, []
        while offset < bits and (span >> offset) > 0:
            taken.append(0)
            offset += 8
        # The provider reads the most significant byte first; the value needs no modulo here.
        for i in range(len(taken)):
            taken[i] = (result >> (8 * (len(taken) - 1 - i))) & 0xFF
        self.back += taken

    def bytes(self, data):
        self.front += data

    def data(self):
        return self.front + bytes(reversed(self.back))


def seed(name, reviews, splices, piece, cut, appended):
    d = Input()
    d.integral(0, 40, len(reviews), 32)
    for position, time, rating in reviews:
        d.integral(1, 1 << 20, position, 32)
        d.integral(EARLIEST, LATEST - 1, time)
        d.integral(1, 4, rating, 32)
    size = 16 * len(reviews)
    d.integral(0, 4, len(splices), 32)
    for kind, at, data in splices:
        d.integral(0, 2, kind, 32)
        d.integral(0, size, at)
        d.integral(0, 40, len(data))
        if kind == 0:
            d.bytes(data)
            size += len(data)
        elif kind == 1:
            size -= min(len(data), size - at)
        else:
            d.bytes(data[: min(len(data), size - at)])
    d.integral(1, 1000, piece)
    d.integral(0, size, min(cut, size))
    position, time, rating = appended
    d.integral(1, 1 << 20, position, 32)
    d.integral(EARLIEST, LATEST - 1, time)
    d.integral(1, 4, rating, 32)
    os.makedirs("fuzz/corpus-reviewlog", exist_ok=True)
    with open("fuzz/corpus-reviewlog/" + name, "wb") as out:
        out.write(d.data())


def log(n):
    return [(i % 7 + 1, 1700000000 + 60 * i, i % 4 + 1) for i in range(n)]


rating = (3, 1700090000, 3)
seed("empty", [], [], 1000, 0, rating)
seed("intact", log(10), [], 1000, 100, rating)
seed("byte-inserted", log(10), [(0, 71, b"\xa5")], 1000, 90, rating)
seed("bytes-removed", log(10), [(1, 70, b"xxx")], 32, 60, rating)
seed("junk-in-front", log(10), [(0, 0, b"\x01\x02\x03"), (2, 90, b"\x00" * 20)], 48, 130, rating)
seed("torn-end", log(10), [(1, 155, b"xxxxx")], 16, 155, rating)
seed("junk-at-end", log(10), [(0, 160, b"Z" * 40)], 1000, 170, rating)
seed("many", log(40), [(0, 33, b"\x11"), (1, 300, b"xx"), (2, 400, b"\xff" * 9),
                       (0, 600, b"\x00\x00")], 16, 333, rating)
