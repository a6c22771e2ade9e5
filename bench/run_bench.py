#!/usr/bin/env python3
"""Times whole runs of pellastrovin on generated flight logs, beside its check of the same log
(--lint), wc -l and an awk script."""

import argparse
import datetime
import os
import random
import statistics
import subprocess
import sys

AIRCRAFT = ["C172", "PA28", "BE36", "C182", "PA28R", "C172/PA28", "M20J", "FRASCA 141", "AATD"]
TYPE_CODES = ["GRT", "SIM", "ACT"]
# Distinct lines the logs are drawn from; enough that no pattern repeats in step with a cache.
POOL_SIZE = 10007
# Raise it whenever the logs' content changes, so that logs kept from earlier runs are rebuilt.
GENERATOR_VERSION = 1

# What a pilot might write instead of the program: the same three totals over the in-window
# lines, in the same columns, with the same window and two-digit years within 50 years of today.
AWK_TOTALS = r"""
{
  month = substr($0, 1, 2) + 0
  if (month == 0) next
  back = year - substr($0, 7, 2)
  if (back >= 50) back -= 100
  else if (back < -50) back += 100
  if (today - (month - 12 * back) >= 6) next
  hours = substr($0, 11, 4) + 0
  type = substr($0, 20, 3)
  if (type == "GRT") ground += hours
  else if (type == "SIM" || type == "ACT") flight += hours
  approaches += substr($0, 16, 3) + 0
}
END { printf "%.1f %.1f %d\n", ground, flight, approaches }
"""


def months_before(today, months_back):
    """The first day of the month `months_back` months before today's."""
    index = today.year * 12 + (today.month - 1) - months_back
    return datetime.date(index // 12, index % 12 + 1, 1)


def log_line(chooser, today):
    """One entry in the log's columns: date 1-8, hours 11-14, approaches 16-17, type 20-22,
    aircraft from 28. Nine in ten are dated inside the six-month window."""
    months_back = chooser.randint(0, 5) if chooser.random() < 0.9 else chooser.randint(6, 36)
    day = months_before(today, months_back).replace(day=chooser.randint(1, 28))
    hours = chooser.randint(1, 35) / 10
    approaches = chooser.choice([0, 0, 1, 1, 2, 3])
    type_code = chooser.choice(TYPE_CODES)
    aircraft = chooser.choice(AIRCRAFT)
    return f"{day:%m-%d-%y}  {hours:4.1f} {approaches:2d}  {type_code}     {aircraft}\r\n"


def write_log(path, lines, today):
    """Writes a log of `lines` CR LF lines to `path`, unless one for this month is there."""
    stamp = f"{GENERATOR_VERSION} {lines} {today:%Y-%m}"
    stamp_path = path + ".stamp"
    if os.path.exists(path) and os.path.exists(stamp_path):
        with open(stamp_path, encoding="ascii") as kept:
            if kept.read() == stamp:
                return
    chooser = random.Random(lines)
    pool = [log_line(chooser, today).encode("ascii") for _ in range(POOL_SIZE)]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as log:
        remaining = lines
        while remaining > 0:
            chunk = min(remaining, 100_000)
            log.write(b"".join(chooser.choices(pool, k=chunk)))
            remaining -= chunk
    with open(stamp_path, "w", encoding="ascii") as kept:
        kept.write(stamp)


def run_once(launcher, command, directory, output_path):
    """Runs `command` in `directory` through the stopwatch `launcher`, with input at its end and
    output to a file; returns the wall time in seconds and the peak resident memory in KiB."""
    report = subprocess.run([launcher, output_path, *command], cwd=directory, check=True,
                            stdout=subprocess.PIPE, text=True).stdout.split()
    seconds, peak, status = float(report[0]), int(report[1]), int(report[2])
    if status != 0:
        sys.exit(f"{command[0]} ended with status {status} in {directory}")
    return seconds, peak


def measure(launcher, commands, directory, runs):
    """Runs each command `runs` times, after one warm-up run each, in turn so that any drift
    of the machine touches all alike; returns each one's wall times and peak memories."""
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    for round_number in range(runs + 1):
        for name, command in commands.items():
            output_path = os.path.join(directory, f"out-{name.replace(' ', '')}.txt")
            elapsed, peak = run_once(launcher, command, directory, output_path)
            if round_number > 0:  # the first round only fills the page cache
                times[name].append(elapsed)
                peaks[name].append(peak)
    return times, peaks


def milliseconds(seconds):
    return f"{seconds * 1000:.2f} ms"


def kibibytes(values):
    """The median of the peaks, with their spread from run to run."""
    return f"{statistics.median(values):,.0f} KiB ({min(values):,}-{max(values):,})"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--program", required=True, help="the built pellastrovin")
    parser.add_argument("--launcher", required=True, help="the built run_measured stopwatch")
    parser.add_argument("--scratch", required=True, help="directory for the generated logs")
    parser.add_argument("--runs", type=int, default=11, help="timed runs of each command")
    parser.add_argument("--lines", type=int, nargs="+", default=[1_000, 50_000, 2_000_000],
                        help="the sizes of the generated logs, in lines")
    parser.add_argument("--pilot-lines", type=int, default=50_000,
                        help="the log size a pilot really keeps, timed against --version")
    arguments = parser.parse_args()

    program = os.path.abspath(arguments.program)
    launcher = os.path.abspath(arguments.launcher)
    today = datetime.date.today()
    # Start-up alone: the program prints its version and ends without touching a log.
    scratch = os.path.abspath(arguments.scratch)
    os.makedirs(scratch, exist_ok=True)
    startup_times, _ = measure(launcher, {"--version": [program, "--version"]}, scratch,
                               arguments.runs)
    startup = statistics.median(startup_times["--version"])
    results = []
    history_peaks = []  # by log: the lines, and the peaks of --status and --history
    for lines in arguments.lines:
        directory = os.path.abspath(os.path.join(arguments.scratch, f"lines-{lines}"))
        log_path = os.path.join(directory, "IFR.DAT")
        write_log(log_path, lines, today)
        commands = {
            "pellastrovin": [program],
            "--lint": [program, "--lint"],
            "--status": [program, "--status"],
            "--history": [program, "--history"],
            "wc -l": ["wc", "-l", "IFR.DAT"],
            "awk": ["awk", "-v", f"today={today.month}", "-v", f"year={today.year % 100}",
                    AWK_TOTALS, "IFR.DAT"],
        }
        times, peaks = measure(launcher, commands, directory, arguments.runs)
        medians = {name: statistics.median(values) for name, values in times.items()}
        results.append((lines, os.path.getsize(log_path), medians, peaks["pellastrovin"]))
        history_peaks.append((lines, peaks["--status"], peaks["--history"]))

    print(f"Whole runs on generated logs dated around {today:%Y-%m-%d}, in the log's directory,")
    print("input from /dev/null, output to a file; the median of "
          f"{arguments.runs} runs each after a warm-up run.")
    print()
    print(f"{'lines':>10} {'bytes':>11} {'pellastrovin':>13} {'--lint':>10} {'wc -l':>10}"
          f" {'awk':>11} {'lint/prog':>10} {'prog/wc':>8} {'awk/prog':>9}"
          "  pellastrovin peak RSS (min-max)")
    for lines, size, medians, peaks in results:
        own = medians["pellastrovin"]
        print(f"{lines:>10,} {size:>11,} {milliseconds(own):>13}"
              f" {milliseconds(medians['--lint']):>10} {milliseconds(medians['wc -l']):>10}"
              f" {milliseconds(medians['awk']):>11} {medians['--lint'] / own:>9.2f}x"
              f" {own / medians['wc -l']:>7.2f}x {medians['awk'] / own:>8.1f}x  {kibibytes(peaks)}")

    print()
    print(f"pellastrovin --version took {milliseconds(startup)} (start-up alone).")
    pilot = [result for result in results if result[0] == arguments.pilot_lines]
    if pilot:
        whole = pilot[0][2]["pellastrovin"]
        print(f"On {arguments.pilot_lines:,} lines the whole run took {milliseconds(whole)}, "
              f"{whole / startup:.2f} times the start-up (goal: at most 3).")

    if len(results) > 1:
        small, large = results[0], results[-1]
        medians = large[2]
        print()
        print(f"On {large[0]:,} lines: pellastrovin took "
              f"{medians['pellastrovin'] / medians['wc -l']:.2f} times as long as wc -l;")
        print(f"awk took {medians['awk'] / medians['pellastrovin']:.1f} times as long as "
              "pellastrovin (goal: at least 10);")
        print(f"pellastrovin --lint took {medians['--lint'] / medians['pellastrovin']:.2f} times as "
              "long as the run (goal: at most 2);")
        print(f"pellastrovin's median peak memory was {statistics.median(large[3]):,.0f} KiB "
              f"against {statistics.median(small[3]):,.0f} KiB on {small[0]:,} lines "
              "(goal: no larger).")

    print()
    print(f"{'lines':>10} {'--status':>10} {'--history':>10} {'hist/stat':>10}"
          "  --status peak RSS            --history peak RSS")
    for (lines, _, medians, _), (_, status_peaks, history_peaks_of_log) in zip(results,
                                                                              history_peaks):
        print(f"{lines:>10,} {milliseconds(medians['--status']):>10}"
              f" {milliseconds(medians['--history']):>10}"
              f" {medians['--history'] / medians['--status']:>9.2f}x"
              f"  {kibibytes(status_peaks):<28} {kibibytes(history_peaks_of_log)}")
    largest = results[-1]
    print(f"On {largest[0]:,} lines --history took "
          f"{largest[2]['--history'] / largest[2]['--status']:.2f} times as long as --status "
          "(goal: at most 1.5).")


if __name__ == "__main__":
    main()
