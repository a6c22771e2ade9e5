#!/usr/bin/env python3
"""Times whole runs of pellastrovin on generated flight logs, beside its check of the same log
(--lint), wc -l and a mawk script; its start-up beside /bin/true's; the largest log again in odd
layouts, the first pass with the lint count and without it, and the review piped through the
largest log; many small logs in one run, beside one
run over their lines in one log and a shell loop of runs; and prints the ratios with their
goals."""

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
GENERATOR_VERSION = 3

# How many times the program's time mawk must take on a log of so many lines.
MAWK_GOALS = {1_000: 1.2, 50_000: 10, 2_000_000: 20}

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


# The layouts of the generated logs: the usual one, and the odd ones the first pass must read
# nearly as fast: hours written in columns 11-13, three in ten lines outside the window, and
# lines ended by a line feed alone. And one that --lint must check nearly as fast as a clean
# log: a finding on every line.
USUAL = "usual layout"
ODD_LAYOUTS = ["hours in columns 11-13", "30% outside the window", "LF line ends"]
FINDINGS = "a finding on every line"
WRITE_ALONE = "the findings' bytes written alone"
TO_NULL = "a finding on every line, output to /dev/null"


def log_line(chooser, today, layout=USUAL):
    """One entry in the log's columns, and whether it is dated inside the six-month window:
    date 1-8, hours 11-14, approaches 16-17, type 20-22, aircraft from 28; nine in ten in the
    window. The odd layouts change one of these."""
    in_window_odds = 0.7 if layout == "30% outside the window" else 0.9
    in_window = chooser.random() < in_window_odds
    months_back = chooser.randint(0, 5) if in_window else chooser.randint(6, 36)
    # Flights of this month up to today: a later day has not been flown.
    last_day = min(today.day, 28) if months_back == 0 else 28
    day = months_before(today, months_back).replace(day=chooser.randint(1, last_day))
    hours = chooser.randint(1, 35) / 10
    approaches = chooser.choice([0, 0, 1, 1, 2, 3])
    type_code = chooser.choice(TYPE_CODES)
    aircraft = chooser.choice(AIRCRAFT)
    end = "\n" if layout == "LF line ends" else "\r\n"
    if layout == "hours in columns 11-13":
        return f"{day:%m-%d-%y}  {hours:3.1f}  {approaches:2d}  {type_code}     {aircraft}{end}", in_window
    if layout == FINDINGS:
        # One of the usual slips on each line: a type code in lower case, a second decimal
        # (counted as one), or the hours one column right of their columns (digits not read).
        slip = chooser.randrange(3)
        if slip == 0:
            type_code = type_code.lower()
        elif slip == 1:
            return (f"{day:%m-%d-%y}  {hours:4.2f} {approaches:2d}  {type_code}     "
                    f"{aircraft}{end}"), in_window
        else:
            return (f"{day:%m-%d-%y} 1{hours:4.1f} {approaches:2d}  {type_code}     "
                    f"{aircraft}{end}"), in_window
    return f"{day:%m-%d-%y}  {hours:4.1f} {approaches:2d}  {type_code}     {aircraft}{end}", in_window


def write_log(path, lines, today, layout=USUAL):
    """Writes a log of `lines` lines in `layout` to `path`, unless one for this month is there;
    returns how many of its lines are dated inside the window."""
    stamp = f"{GENERATOR_VERSION} {lines} {today:%Y-%m} {layout}"
    stamp_path = path + ".stamp"
    if os.path.exists(path) and os.path.exists(stamp_path):
        with open(stamp_path, encoding="ascii") as kept:
            kept_stamp, _, entries = kept.read().rpartition(" ")
            if kept_stamp == stamp:
                return int(entries)
    chooser = random.Random(lines)
    pool = [log_line(chooser, today, layout) for _ in range(POOL_SIZE)]
    texts = [text.encode("ascii") for text, _ in pool]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    in_window = 0
    with open(path, "wb") as log:
        remaining = lines
        while remaining > 0:
            chunk = min(remaining, 100_000)
            picks = chooser.choices(range(POOL_SIZE), k=chunk)
            in_window += sum(1 for pick in picks if pool[pick][1])
            log.write(b"".join(texts[pick] for pick in picks))
            remaining -= chunk
    with open(stamp_path, "w", encoding="ascii") as kept:
        kept.write(f"{stamp} {in_window}")
    return in_window


def write_many_logs(root, count, lines, today):
    """Writes `count` logs of `lines` lines each under `root`, each in a directory of its own
    (logs/00000, logs/00001, ...), and one log of all their lines in that order, all/IFR.DAT;
    unless they are there for this month. Returns the logs' directories, relative to `root`."""
    names = [os.path.join("logs", f"{index:05d}") for index in range(count)]
    stamp = f"{GENERATOR_VERSION} {count} {lines} {today:%Y-%m}"
    stamp_path = os.path.join(root, "stamp")
    if os.path.exists(stamp_path):
        with open(stamp_path, encoding="ascii") as kept:
            if kept.read() == stamp:
                return names
    chooser = random.Random(count * lines)
    pool = [log_line(chooser, today)[0].encode("ascii") for _ in range(POOL_SIZE)]
    os.makedirs(os.path.join(root, "all"), exist_ok=True)
    with open(os.path.join(root, "all", "IFR.DAT"), "wb") as whole:
        for name in names:
            text = b"".join(pool[pick] for pick in chooser.choices(range(POOL_SIZE), k=lines))
            os.makedirs(os.path.join(root, name), exist_ok=True)
            with open(os.path.join(root, name, "IFR.DAT"), "wb") as log:
                log.write(text)
            whole.write(text)
    with open(stamp_path, "w", encoding="ascii") as kept:
        kept.write(stamp)
    return names


def many_logs(program, launcher, scratch, count, lines, runs, today):
    """Times --status over `count` logs of `lines` lines in one run, beside one run over one
    log of all their lines and a shell loop that runs the program once in each log's
    directory; prints the figures and the ratios beside their goals."""
    root = os.path.abspath(os.path.join(scratch, f"many-{count}x{lines}"))
    names = write_many_logs(root, count, lines, today)
    commands = {
        "one run": [program, "--status", *names],
        "one log": [program, "--status", "all"],
        "shell loop": ["sh", "-c", 'for log; do "$0" -C "$log" --status || exit; done', program,
                       *names],
        "one of them": [program, "--status", names[0]],
    }
    times, peaks = measure(launcher, commands, root, runs)
    medians = {name: statistics.median(values) for name, values in times.items()}
    fastest = {name: min(values) for name, values in times.items()}
    print()
    print(f"{count:,} logs of {lines:,} lines, --status in one run over them all, beside one run "
          f"over one log of their {count * lines:,} lines")
    print(f"and a shell loop of -C DIR --status in each; the median of {runs} runs each after a "
          "warm-up run.")
    labels = {"one run": f"one run over the {count:,} logs",
              "one log": "one run over their lines in one log",
              "shell loop": f"a shell loop of {count:,} runs",
              "one of them": "one run over one of the logs"}
    for name, label in labels.items():
        print(f"  {label + ':':<40} {milliseconds(medians[name]):>12}  peak RSS "
              f"{kibibytes(peaks[name])}")
    growth = statistics.median(peaks["one run"]) - statistics.median(peaks["one of them"])
    return [
        f"On {count:,} logs in one run: {medians['one run'] / medians['one log']:.2f} times one "
        f"run over their lines in one log (goal: at most 2); fastest "
        f"{fastest['one run'] / fastest['one log']:.2f}.",
        f"  {medians['one run'] / medians['shell loop']:.3f} of the shell loop's time (goal: at "
        f"most 0.1); fastest {fastest['one run'] / fastest['shell loop']:.3f}.",
        f"  peak resident memory {growth:,.0f} KiB above one log's (goal: at most 1,024 KiB).",
    ]


def awk_command(today):
    """The mawk tally of IFR.DAT in the current directory, for today's window. mawk by name:
    plain awk is whichever awk is installed, and gawk takes about twice mawk's time."""
    return ["mawk", "-v", f"today={today.month}", "-v", f"year={today.year % 100}", AWK_TOTALS,
            "IFR.DAT"]


def run_once(launcher, command, directory, output_path, statuses=(0,)):
    """Runs `command` in `directory` through the stopwatch `launcher`, with input at its end and
    output to a file; returns the wall time in seconds and the peak resident memory in KiB. An
    exit status outside `statuses` ends the bench."""
    report = subprocess.run([launcher, output_path, *command], cwd=directory, check=True,
                            stdout=subprocess.PIPE, text=True).stdout.split()
    seconds, peak, status = float(report[0]), int(report[1]), int(report[2])
    if status not in statuses:
        sys.exit(f"{command[0]} ended with status {status} in {directory}")
    return seconds, peak


def measure(launcher, commands, directory, runs, output=None, elsewhere=None, statuses=(0,),
            outputs=None):
    """Runs each command `runs` times, after one warm-up run each, in rounds so that any drift
    of the machine touches all alike, in `directory` or the one `elsewhere` names for it, with
    output to the file `outputs` names for it, to `output` or to a file of its own; returns each
    one's wall times and peak memories. A ratio is only taken between commands of one call,
    measured side by side. Each timed round runs the commands in another order (the same from
    one bench run to the next): a command run straight after a short one such as /bin/true
    comes out about a tenth faster by its place alone."""
    times = {name: [] for name in commands}
    peaks = {name: [] for name in commands}
    orders = random.Random(len(commands) * 1_000 + runs)
    for round_number in range(runs + 1):
        order = list(commands)
        if round_number > 0:
            orders.shuffle(order)
        for name in order:
            command = commands[name]
            where = (elsewhere or {}).get(name, directory)
            output_path = (outputs or {}).get(name) or output or os.path.join(
                where, "out-" + "".join(c for c in name if c.isalnum() or c == "-") + ".txt")
            elapsed, peak = run_once(launcher, command, where, output_path, statuses)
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
    parser.add_argument("--first-pass", required=True,
                        help="the built first_pass, the run's pass with the lint count or without")
    parser.add_argument("--scratch", required=True, help="directory for the generated logs")
    parser.add_argument("--runs", type=int, default=11, help="timed runs of each command")
    parser.add_argument("--lines", type=int, nargs="+", default=[1_000, 50_000, 2_000_000],
                        help="the sizes of the generated logs, in lines")
    parser.add_argument("--pilot-lines", type=int, default=50_000,
                        help="the log size a pilot really keeps, timed against --version")
    parser.add_argument("--review-runs", type=int, default=5,
                        help="timed runs of the review piped through the largest log")
    parser.add_argument("--many-logs", type=int, default=10_000,
                        help="how many small logs one run answers for; 0 leaves that out")
    parser.add_argument("--many-lines", type=int, default=2_000,
                        help="the lines of each of the many logs")
    parser.add_argument("--many-runs", type=int, default=3,
                        help="timed runs of each command over the many logs")
    arguments = parser.parse_args()

    program = os.path.abspath(arguments.program)
    launcher = os.path.abspath(arguments.launcher)
    first_pass = os.path.abspath(arguments.first_pass)
    today = datetime.date.today()
    results = []
    fastest_by_lines = {}  # by log: each command's fastest run
    history_peaks = []  # by log: the lines, and the peaks of --status and --history
    entries = 0  # in the window of the largest log
    for lines in arguments.lines:
        directory = os.path.abspath(os.path.join(arguments.scratch, f"lines-{lines}"))
        log_path = os.path.join(directory, "IFR.DAT")
        entries = write_log(log_path, lines, today)
        commands = {
            "pellastrovin": [program],
            "--lint": [program, "--lint"],
            "--status": [program, "--status"],
            "--history": [program, "--history"],
            "wc -l": ["wc", "-l", "IFR.DAT"],
            "mawk": awk_command(today),
            # Start-up alone: the program prints its version and ends without touching a log;
            # beside it a program that does nothing at all.
            "--version": [program, "--version"],
            "/bin/true": ["/bin/true"],
        }
        times, peaks = measure(launcher, commands, directory, arguments.runs)
        medians = {name: statistics.median(values) for name, values in times.items()}
        results.append((lines, os.path.getsize(log_path), medians, peaks["pellastrovin"]))
        history_peaks.append((lines, peaks["--status"], peaks["--history"]))
        fastest_by_lines[lines] = {name: min(values) for name, values in times.items()}
    fastest = fastest_by_lines[arguments.lines[-1]]

    print(f"Whole runs on generated logs dated around {today:%Y-%m-%d}, in the log's directory,")
    print("input from /dev/null, output to a file; the median of "
          f"{arguments.runs} runs each after a warm-up run.")
    print()
    print(f"{'lines':>10} {'bytes':>11} {'pellastrovin':>13} {'--lint':>10} {'wc -l':>10}"
          f" {'mawk':>11} {'lint/prog':>10} {'prog/wc':>8} {'mawk/prog':>9}"
          "  pellastrovin peak RSS (min-max)")
    for lines, size, medians, peaks in results:
        own = medians["pellastrovin"]
        print(f"{lines:>10,} {size:>11,} {milliseconds(own):>13}"
              f" {milliseconds(medians['--lint']):>10} {milliseconds(medians['wc -l']):>10}"
              f" {milliseconds(medians['mawk']):>11} {medians['--lint'] / own:>9.2f}x"
              f" {own / medians['wc -l']:>7.2f}x {medians['mawk'] / own:>8.1f}x  {kibibytes(peaks)}")

    print()
    pilot = [result for result in results if result[0] == arguments.pilot_lines]
    if pilot:
        whole, startup = pilot[0][2]["pellastrovin"], pilot[0][2]["--version"]
        print(f"pellastrovin --version took {milliseconds(startup)} (start-up alone), beside the "
              f"runs on {arguments.pilot_lines:,} lines.")
        print(f"On {arguments.pilot_lines:,} lines the whole run took {milliseconds(whole)}, "
              f"{whole / startup:.2f} times the start-up.")

    if len(results) > 1:
        small, large = results[0], results[-1]
        medians = large[2]
        print()
        print(f"On {large[0]:,} lines: pellastrovin took "
              f"{medians['pellastrovin'] / medians['wc -l']:.2f} times as long as wc -l;")
        print(f"mawk took {medians['mawk'] / medians['pellastrovin']:.1f} times as long as "
              "pellastrovin;")
        print(f"pellastrovin --lint took {medians['--lint'] / medians['pellastrovin']:.2f} times as "
              "long as the run (goal: at most 2);")
        # Wall times here can fall into a slow and a fast state; the fastest runs are in one.
        print(f"  its fastest run took {milliseconds(fastest['--lint'])}, the run's "
              f"{milliseconds(fastest['pellastrovin'])}: "
              f"{fastest['--lint'] / fastest['pellastrovin']:.2f} times as long;")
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

    # The largest log again in each odd layout, against mawk on the same log and beside the run
    # on the usual layout's log.
    largest_lines = arguments.lines[-1]
    largest_directory = os.path.abspath(os.path.join(arguments.scratch, f"lines-{largest_lines}"))
    odd_results = []
    for layout in ODD_LAYOUTS:
        name = layout.split()[0].replace("%", "")
        directory = os.path.abspath(os.path.join(arguments.scratch, f"lines-{largest_lines}-{name}"))
        write_log(os.path.join(directory, "IFR.DAT"), largest_lines, today, layout)
        commands = {"pellastrovin": [program], "mawk": awk_command(today), USUAL: [program]}
        times, _ = measure(launcher, commands, directory, arguments.runs,
                           elsewhere={USUAL: largest_directory})
        odd_results.append((layout, {name: statistics.median(values)
                                     for name, values in times.items()},
                            {name: min(values) for name, values in times.items()}))

    # --lint on the largest log with a finding on every line, beside --lint on the clean log of
    # the usual layout: the findings' cost, each written into the output as it is found.
    findings_directory = os.path.abspath(os.path.join(arguments.scratch,
                                                      f"lines-{largest_lines}-findings"))
    write_log(os.path.join(findings_directory, "IFR.DAT"), largest_lines, today, FINDINGS)
    # Beside them, what the findings cost that is no work of the program's: their bytes written
    # into a file alone (dd of a copy of them, read from the page cache, in 1 MiB blocks), and the
    # check with its output to /dev/null.
    findings_output = os.path.join(findings_directory, "findings.txt")
    run_once(launcher, [program, "--lint"], findings_directory, findings_output, (1,))
    lint_commands = {FINDINGS: [program, "--lint"], USUAL: [program, "--lint"],
                     WRITE_ALONE: ["dd", f"if={findings_output}", "bs=1M", "status=none"],
                     TO_NULL: [program, "--lint"]}
    lint_times, _ = measure(launcher, lint_commands, findings_directory, arguments.runs,
                            elsewhere={USUAL: largest_directory}, statuses=(0, 1),
                            outputs={TO_NULL: "/dev/null"})
    lint_medians = {name: statistics.median(values) for name, values in lint_times.items()}
    lint_fastest = {name: min(values) for name, values in lint_times.items()}

    # The first pass with the lint count and without it, beside the whole run (which counts).
    count_commands = {"with the count": [first_pass, "--count"], "without": [first_pass],
                      "pellastrovin": [program]}
    count_times, _ = measure(launcher, count_commands, largest_directory, arguments.runs)
    count = {name: statistics.median(values) for name, values in count_times.items()}
    count_fastest = {name: min(values) for name, values in count_times.items()}

    # The review piped: "R" at the summary, then "C" at every page, until the log ends.
    review_commands = {
        "review": ["sh", "-c", '(echo r; yes c) | "$0"', program],
        "summary": [program],
    }
    review_times, _ = measure(launcher, review_commands, largest_directory, arguments.review_runs,
                              output="/dev/null")
    review = {name: statistics.median(values) for name, values in review_times.items()}
    review_fastest = {name: min(values) for name, values in review_times.items()}

    many_goals = []
    if arguments.many_logs > 0:
        many_goals = many_logs(program, launcher, arguments.scratch, arguments.many_logs,
                               arguments.many_lines, arguments.many_runs, today)

    print()
    print("The goals, each ratio beside its goal; then the same ratio of the fastest runs, as wall")
    print("times here can fall into a slow and a fast state, and the fastest runs are in one:")
    for lines, _, medians, _ in results[:-1]:
        if lines in MAWK_GOALS:
            print(f"On {lines:,} lines: mawk took {medians['mawk'] / medians['pellastrovin']:.2f} "
                  f"times the program's time (goal: at least {MAWK_GOALS[lines]:g}); fastest "
                  f"{fastest_by_lines[lines]['mawk'] / fastest_by_lines[lines]['pellastrovin']:.2f}.")
    if pilot:
        true_time = pilot[0][2]["/bin/true"]
        pilot_fastest = fastest_by_lines[arguments.pilot_lines]
        print(f"--version took {milliseconds(startup)}, /bin/true {milliseconds(true_time)}: "
              f"{startup / true_time:.2f} times as long (goal: at most 1.5); fastest "
              f"{pilot_fastest['--version'] / pilot_fastest['/bin/true']:.2f}.")
    usual = results[-1][2]
    print(f"On {largest_lines:,} lines in the {USUAL}: pellastrovin took "
          f"{milliseconds(usual['pellastrovin'])}, mawk {milliseconds(usual['mawk'])}: "
          f"{usual['mawk'] / usual['pellastrovin']:.1f} times faster than mawk (goal: at least "
          f"{MAWK_GOALS.get(largest_lines, 20):g}); "
          f"fastest {fastest['mawk'] / fastest['pellastrovin']:.1f}.")
    for layout, medians, fastest_runs in odd_results:
        print(f"  {layout + ':':<24} {milliseconds(medians['pellastrovin'])}, "
              f"{medians['pellastrovin'] / medians[USUAL]:.2f} times the {USUAL}'s time "
              f"(goal: at most 1.5; fastest "
              f"{fastest_runs['pellastrovin'] / fastest_runs[USUAL]:.2f}); "
              f"{medians['mawk'] / medians['pellastrovin']:.1f} times faster than mawk")
    if pilot:
        print(f"On {arguments.pilot_lines:,} lines the whole run took {whole / startup:.2f} times "
              "the start-up, --version (goal: at most 1.5); fastest "
              f"{pilot_fastest['pellastrovin'] / pilot_fastest['--version']:.2f}.")
    print(f"--lint with {FINDINGS} ({largest_lines:,} findings): "
          f"{milliseconds(lint_medians[FINDINGS])} against {milliseconds(lint_medians[USUAL])} on "
          f"the clean log: {lint_medians[FINDINGS] / lint_medians[USUAL]:.2f} times the clean "
          f"check (goal: at most 3); fastest "
          f"{lint_fastest[FINDINGS] / lint_fastest[USUAL]:.2f}; "
          f"{(lint_medians[FINDINGS] - lint_medians[USUAL]) / largest_lines * 1e9:.0f} ns a finding.")
    write_alone = lint_medians[WRITE_ALONE]
    print(f"  Its {os.path.getsize(findings_output):,} bytes of findings, written alone into a file "
          f"(dd of them in 1 MiB blocks, as the stopwatch times it), took {milliseconds(write_alone)}, "
          f"{write_alone / lint_medians[USUAL]:.2f} times the clean check: no check that writes "
          f"them comes under {(lint_medians[USUAL] + write_alone) / lint_medians[USUAL]:.2f} "
          f"times; with its output to /dev/null the check took "
          f"{milliseconds(lint_medians[TO_NULL])}, "
          f"{lint_medians[TO_NULL] / lint_medians[USUAL]:.2f} times the clean check.")
    cost = count["with the count"] - count["without"]
    fastest_cost = count_fastest["with the count"] - count_fastest["without"]
    print(f"On {largest_lines:,} lines the first pass with the lint count took "
          f"{milliseconds(count['with the count'])}, without it {milliseconds(count['without'])}: "
          f"{count['with the count'] / count['without']:.2f} times as long; fastest "
          f"{count_fastest['with the count'] / count_fastest['without']:.2f}.")
    print(f"  The whole run took {milliseconds(count['pellastrovin'])}, "
          f"{count['pellastrovin'] / (count['pellastrovin'] - cost):.2f} times its time without "
          f"the count (goal: at most 1.5); fastest "
          f"{count_fastest['pellastrovin'] / (count_fastest['pellastrovin'] - fastest_cost):.2f}.")
    review_cost = review["review"] - review["summary"]
    review_fastest_cost = review_fastest["review"] - review_fastest["summary"]
    print(f"The review piped through all {entries:,} entries of the window took "
          f"{milliseconds(review['review'])} against {milliseconds(review['summary'])} for the "
          f"summary alone: {review_cost / entries * 1e9:.0f} ns an entry printed "
          f"(goal: at most 300); fastest {review_fastest_cost / entries * 1e9:.0f} ns.")
    for line in many_goals:
        print(line)


if __name__ == "__main__":
    main()
