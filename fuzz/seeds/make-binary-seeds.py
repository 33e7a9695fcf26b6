#!/usr/bin/env python3
"""Writes the binary seed files of the fuzz corpus (Palm files, item blobs, packed entries).

Run from the repository root: fuzz/seeds/make-binary-seeds.py. The files are written from the
layouts of the formats alone, so the corpus does not depend on the program's own writers.
"""
import datetime
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")
ZERO_DAY = datetime.date(1899, 12, 30)


def palm_date(y, m, d):
    return ((y - 1904) << 9) | (m << 5) | d


def day_count(y, m, d):
    return float((datetime.date(y, m, d) - ZERO_DAY).days)


def packed_entry(date, odometer, cost, fuel, note=b"", partial=False, missing=False, credit=False):
    flags = (0x4000 if partial else 0) | (0x2000 if missing else 0) | (0x1000 if credit else 0)
    fuel_word = fuel // 10 if fuel % 10 == 0 else fuel | 0x80000000
    return struct.pack(">HHIII", palm_date(*date), flags, odometer, cost, fuel_word) + note + b"\0"


def packed_cost(start, end, interval, amount, title):
    return struct.pack(">HHIIHH", palm_date(*start), 0x8000, 0, amount, palm_date(*end), interval) + title + b"\0"


def field(text, size):
    return text[: size - 1].ljust(size, b"\0")


def packed_header(name, currency, miles, gallons, reminders):
    flags = (0x8000 if miles else 0) | (0x4000 if gallons else 0)
    out = struct.pack(">IH", 0xFEFEFEFE, flags) + field(currency, 4) * 2 + b"\0" * 6
    out += field(name, 21) + b"\0" + struct.pack(">H", len(reminders))
    for kind, due, odometer, days, distance, text in reminders:
        out += struct.pack(">BBHIII", kind, 0, palm_date(*due) if due else 0, odometer, days, distance)
        out += field(text, 41) + b"\0"
    return out


def palm_file(name, records, categories):
    """records: (bytes, category index); categories: labels after "Unfiled"."""
    n = len(records)
    app_info = b""
    if categories:
        labels = [b"Unfiled"] + categories
        app_info = b"\0\0" + b"".join(field(l, 16) for l in labels).ljust(256, b"\0")
        app_info += bytes([0] + [128 + i for i in range(len(categories))]).ljust(16, b"\0") + b"\0\0"
    list_end = 78 + 8 * n
    header = field(name, 32) + struct.pack(">HHIIIIIIII", 8, 0, 0xC0000000, 0xC0000000, 0xC0000000, 0,
                                          list_end + 2 if app_info else 0, 0,
                                          int.from_bytes(b"DATA", "big"), int.from_bytes(b"VazA", "big"))
    header += struct.pack(">IIH", 0, 0, n)
    offset = list_end + 2 + len(app_info)
    entries = b""
    for data, category in records:
        entries += struct.pack(">IB3s", offset, category, b"\0\0\0")
        offset += len(data)
    return header + entries + b"\0\0" + app_info + b"".join(d for d, _ in records)


def reminder_blob(kind, days, distance, due, odometer, category, title):
    return bytes([0x11, 0x22, 0x33, 0x44]) + struct.pack("<iiIdI4x", kind, days, distance, due, odometer) + \
        category + b"\0" + title + b"\0"


def cost_blob(start, end, interval, amount, category, title):
    return bytes([0x44, 0x33, 0x22, 0x11]) + struct.pack("<ddiII", start, end, interval, amount, 0) + \
        category + b"\0" + title + b"\0"


def list_blob(items):
    return struct.pack("<I", len(items)) + b"".join(struct.pack("<I", len(i)) + i for i in items)


def write(folder, name, data):
    os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    with open(os.path.join(ROOT, folder, name), "wb") as f:
        f.write(data)


header = packed_header(b"Golf", b"EUR", False, False,
                       [(0x80 | 0x20, (2006, 6, 1), 0, 365, 0, b"Inspection"),
                        (0x40, None, 45678, 0, 0, b"Oil"),
                        (0xC0 | 0x20, (2006, 9, 1), 50000, 180, 10000, b"T\xdcV")])
cost = packed_cost((2006, 1, 1), (2007, 1, 1), 3, 4990, b"Insurance")
entries = [packed_entry((2006, 3, 1), 123456, 5990, 45670),
           packed_entry((2006, 3, 2), 123500, 2000, 45678, b"two\nlines", partial=True),
           packed_entry((2006, 3, 3), 123600, 1250, 0, credit=True),
           packed_entry((2006, 4, 1), 124400, 6100, 47000, missing=True)]
write("palm", "golf.pdb", palm_file(b"GravelyntDBGolf", [(header, 0), (cost, 2)] + [(e, 1) for e in entries],
                                    [b"Fuel", b"Maintenance"]))
write("palm", "no-categories.pdb",
      palm_file(b"GravelyntDBMy_Car", [(packed_header(b"My Car", b"$", True, True, []), 0),
                                       (packed_entry((2031, 12, 31), 10, 100, 1000), 0)], []))

write("blobs", "reminders.bin", list_blob([
    reminder_blob(1, 365, 0, day_count(2006, 6, 1), 0, b"", b"Inspection"),
    reminder_blob(0, 0, 100000, 0.0, 456780, b"Maintenance", b"Oil"),
    reminder_blob(2, 30, 5000, day_count(2007, 1, 31), 500000, b"Tyres", b"Winter tyres")]))
write("blobs", "recurring-costs.bin", list_blob([
    cost_blob(day_count(2006, 1, 1), day_count(2006, 12, 31), 3, 10000, b"Maintenance", b"Insurance"),
    cost_blob(day_count(2006, 1, 31), day_count(2007, 1, 31), 1, 1250, b"Fees", b"Parking")]))
write("blobs", "packed-header.bin", header)
write("blobs", "packed-entry.bin", entries[1])
write("blobs", "packed-cost.bin", cost)

write("clipboard", "refuel.bin", entries[0])
write("clipboard", "note-credit.bin", packed_entry((2006, 3, 15), 124000, 1250, 0, b"Oil \"5W30\"\nand filter",
                                                   credit=True))
