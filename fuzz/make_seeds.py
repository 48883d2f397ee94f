#!/usr/bin/env python3
"""Writes the fuzz targets' seed corpora into fuzz/seeds/<target>/.

Small hand-made cases: records the desk writes, records it never would
(length bytes past their field, a NaN date, a time of day), case files with
and without a torn tail, the date and number texts of the conversions, and
the report projects the program ships and tests with. Run it again after
changing it; the files it writes are committed.
"""
import os, shutil, struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SEEDS = os.path.join(HERE, "seeds")

FIELDS = {"name": (0, 41), "cim": (41, 51), "telsz": (92, 14), "ar": (106, 16), "sku": (122, 16),
          "megn": (138, 31), "hiba": (169, 256), "vasarlasido": (425, 16), "fogyigeny": (452, 20)}


def record(serial, datum, length_override=None, **texts):
    b = bytearray(488)
    for name, (off, size) in FIELDS.items():
        raw = texts.get(name, "").encode("cp1250", "replace")[: size - 1]
        b[off] = len(raw)
        b[off + 1: off + 1 + len(raw)] = raw
    if length_override:
        for name, n in length_override.items():
            b[FIELDS[name][0]] = n
    b[472:480] = struct.pack("<d", datum)
    b[480:484] = struct.pack("<i", serial)
    return bytes(b)


CASE = dict(name="Kovács Dani", cim="Budapest, Fő utca 1.", telsz="+36301234567", ar="12990", sku="KP-100",
            megn="Kenyérpirító", hiba="nem melegít\r\nszikrázik", vasarlasido="2026. 11. 02.", fogyigeny="Visszavétel")
RECORDS = [
    record(0, 46378.0, **CASE),
    record(1, 2.0, **dict(CASE, name="Antal", fogyigeny="Csere")),
    record(2, 46379.0, **dict(CASE, name="Kánya Éva", fogyigeny="Szervizbe átvétel")),
    record(-7, 46380.5, **dict(CASE, name="x" * 40, hiba="a\rb\nc")),
    record(2147483647, float("nan"), length_override={"name": 255, "hiba": 255, "fogyigeny": 200}, **CASE),
    record(-2147483648, 1e300, **dict(CASE, fogyigeny="csere")),
    bytes(488),
    bytes([0xFF]) * 488,
]


def write(target, name, data):
    d = os.path.join(SEEDS, target)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def main():
    shutil.rmtree(SEEDS, ignore_errors=True)
    for i, r in enumerate(RECORDS):
        write("fuzz_record", f"record-{i}", r + ["kov", "7", "", "név", "ÁCS", "-7", "2147483647", "an"][i].encode())

    write("fuzz_case_file", "empty", b"")
    write("fuzz_case_file", "one", RECORDS[0])
    write("fuzz_case_file", "three", b"".join(RECORDS[:3]))
    write("fuzz_case_file", "torn-tail", b"".join(RECORDS[:2]) + RECORDS[2][:100])
    write("fuzz_case_file", "odd-records", b"".join(RECORDS[3:]))
    write("fuzz_case_file", "duplicate-serials", RECORDS[1] + RECORDS[0] + RECORDS[1])

    texts = ["0", " 12", "-7", "+2147483647", "-2147483648", "2147483648", "$FFFFFFFF", "0x7fffffff", "-x10",
             "12a", "", " ", "2026. 12. 22.", "22.12.2026", "12/22/2026", "2/29/2024", "2/29/2023", "12.22.",
             "1. 2. 3.", "9999-12-31", "0001-01-01", "12/31/99", "1 / 2", "٣"]
    for i, t in enumerate(texts):
        # format byte, current year 2026, a day number, then the text
        write("fuzz_convert", f"text-{i}", bytes([i % 6]) + struct.pack("<H", 2025) +
              struct.pack("<d", [46378.0, 0.0, -693593.0, 2958465.0, 46378.75, -0.5][i % 6]) + t.encode())

    write("fuzz_report", "Project1.rav", open(os.path.join(ROOT, "share", "Project1.rav"), "rb").read())
    fixtures = os.path.join(ROOT, "tests", "report", "fixtures")
    for name in ("minimal.rav", "two_reports.rav", "last_active_unknown.rav"):
        write("fuzz_report", name, open(os.path.join(fixtures, name), "rb").read())


if __name__ == "__main__":
    main()
