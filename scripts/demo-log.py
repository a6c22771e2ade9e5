#!/usr/bin/env python3
"""Writes a sample flight log, dated in the months before today, to standard output."""

import datetime
import random
import sys

AIRCRAFT = ["C172", "PA28", "BE36", "C182", "PA28R", "C172/PA28", "M20J"]
TRAINERS = ["FRASCA 141", "AATD", "BATD", "REDBIRD"]


def month_start(today, months_back):
    index = today.year * 12 + (today.month - 1) - months_back
    return datetime.date(index // 12, index % 12 + 1, 1)


def line(day, hours, approaches, type_code, aircraft):
    # Columns: date 1-8, hours 11-14, approaches 16-17, type 20-22, aircraft from 28.
    return f"{day:%m-%d-%y}  {hours:4.1f} {approaches:2d}  {type_code}     {aircraft}"


def main():
    today = datetime.date.today()
    chooser = random.Random(1995)
    entries = []
    # Eight months back: older entries that fall outside the six-month window.
    for months_back in range(8, -1, -1):
        first = month_start(today, months_back)
        last_day = today.day if months_back == 0 else 28
        for _ in range(chooser.randint(3, 6)):
            day = first.replace(day=chooser.randint(1, max(1, last_day)))
            if chooser.random() < 0.3:
                entries.append((day, line(day, chooser.choice([1.0, 1.5, 2.0]),
                                          chooser.randint(1, 3), "GRT",
                                          chooser.choice(TRAINERS))))
            else:
                entries.append((day, line(day, chooser.choice([0.5, 0.8, 1.2, 1.5, 2.3]),
                                          chooser.randint(0, 2),
                                          chooser.choice(["ACT", "SIM"]),
                                          chooser.choice(AIRCRAFT))))
    entries.sort()
    sys.stdout.buffer.write("".join(text + "\r\n" for _, text in entries).encode("ascii"))


if __name__ == "__main__":
    main()
