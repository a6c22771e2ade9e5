"""--status and --json end to end: exit statuses, standard output and error, no terminal touched."""

import json
import os
import subprocess
import threading
import unittest

import jsonschema

from harness import PROGRAM, ProgramTestCase, log_date, log_line, months_back

SCHEMA_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "share",
                           "status.schema.json")
with open(SCHEMA_PATH, encoding="utf-8") as schema_file:
    SCHEMA = jsonschema.Draft202012Validator(
        json.load(schema_file), format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)


class AnswerTestCase(ProgramTestCase):
    """Runs the program without a terminal and checks what its --json prints against the schema."""

    def run_program(self, *arguments):
        result = subprocess.run([PROGRAM, *arguments], stdin=subprocess.DEVNULL,
                                capture_output=True, cwd=self.workdir, timeout=10)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def json_of(self, out):
        """The JSON object the program printed, once its schema has found nothing wrong."""
        document = json.loads(out)
        self.assertEqual([error.message for error in SCHEMA.iter_errors(document)], [], out)
        return document


class StatusTest(AnswerTestCase):

    def entry(self, months_ago, hours, approaches, type_code, day=5):
        date = months_back(self.today, months_ago).replace(day=day)
        return log_line(log_date(date), hours, approaches, type_code, "C172")

    def current_log(self, months_ago=1):
        return [self.entry(months_ago, "3.0", 3, "GRT"), self.entry(months_ago, "3.0", 3, "SIM")]

    def test_exit_statuses_of_the_answers(self):
        future = months_back(self.today, -1).replace(day=1)
        cases = [
            ("current", self.current_log(), [], 0),
            ("expired", [self.entry(1, "2.9", 6, "SIM"), self.entry(1, "4.0", 0, "GRT")], [], 1),
            ("empty log", [], [], 1),
            ("only entries not flown yet",
             [log_line(log_date(future), "9.0", 9, "SIM"),
              log_line(log_date(self.today.replace(year=self.today.year + 36)), "9.0", 9, "ACT")],
             [], 1),
            # Entries five months back hold through the end of this month, at most 30 days on.
            ("lapsing within the warning", self.current_log(5), ["--warn", "32"], 2),
            ("lapsing, but not within 0 days", self.current_log(5), ["--warn=0"], 0),
            ("current for months more", self.current_log(0), ["--warn", "32"], 0),
        ]
        for name, lines, warn, status in cases:
            for mode in ("--status", "--json"):
                with self.subTest(name, mode=mode):
                    self.write_log(lines)
                    code, out, err = self.run_program(mode, *warn)
                    self.assertEqual(code, status, out + err)
                    self.assertEqual(err, "")
                    if mode == "--json":
                        self.assertEqual(self.json_of(out)["current"], status != 1)
                    else:
                        self.assertTrue(out.startswith("IFR current through " if status != 1
                                                       else "IFR currency EXPIRED\n"), out)

    def test_a_date_that_is_no_date_or_is_after_today_counts_for_nothing(self):
        # Each log is expired on 2027-01-04 without its first line; with it, the program once
        # said current with exit 0.
        cases = [
            ("a day-first date", ["13-01-26   1.0   1 GRT     BATD",
                                  "10-05-26   1.5   2 ACT     C172",
                                  "11-09-26   1.5   2 SIM     C172",
                                  "12-12-26   2.0   1 GRT     BATD"]),
            ("a flight later this month", ["01-28-27   3.0   3 GRT",
                                           "12-06-26   3.0   3 ACT"]),
        ]
        for name, lines in cases:
            with self.subTest(name):
                self.write_log(lines, "\n")
                code, out, _ = self.run_program("--status", "--on", "2027-01-04")
                self.assertEqual((code, out.splitlines()[0]), (1, "IFR currency EXPIRED"))
                # From its day on, the planned flight counts.
                if name == "a flight later this month":
                    code, out, _ = self.run_program("--status", "--on", "2027-01-28")
                    self.assertEqual((code, out.splitlines()[0]),
                                     (0, "IFR current through 2027-05-31 (123 days)"))

    def test_a_byte_order_mark_does_not_hide_the_first_entry(self):
        lines = [self.entry(1, "6.0", 6, "SIM")]
        self.write_log_bytes(b"\xef\xbb\xbf" + "".join(l + "\r\n" for l in lines).encode())
        code, out, _ = self.run_program("--json")
        self.assertEqual(code, 0, out)
        self.assertEqual(self.json_of(out)["totals"]["inFlightHours"], 6.0)

    def test_a_failure_exits_with_its_number_and_says_where_it_stands(self):
        directory = os.path.realpath(self.workdir)
        code, out, err = self.run_program("--status")
        self.assertEqual((code, out), (53, ""))
        self.assertEqual(err, "File not found in module IFR      at address 1000:0010\n"
                              f"pellastrovin: IFR.DAT: No such file or directory (in {directory})\n")
        code, out, err = self.run_program("--json")
        self.assertEqual((code, err), (53, ""))
        self.assertEqual(self.json_of(out)["error"],
                         {"number": 53, "message": "File not found", "location": "1000:0010",
                          "file": "IFR.DAT", "line": None, "column": None, "reason": None})
        # Line 2 is counted, but its hours cannot be cut.
        self.write_log(self.current_log() + [log_date(self.today) + "   no point"], name="ifr.dat")
        code, out, err = self.run_program("--status")
        self.assertEqual((code, out), (5, ""))
        self.assertEqual(err, "Illegal function call in module IFR      at address 4000:0030\n"
                              "pellastrovin: ifr.dat:3:12: the hours have no decimal point\n"
                              "pellastrovin: pellastrovin --lint lists every line\n")
        code, out, _ = self.run_program("--json")
        self.assertEqual(code, 5)
        self.assertEqual(self.json_of(out)["error"],
                         {"number": 5, "message": "Illegal function call", "location": "4000:0030",
                          "file": "ifr.dat", "line": 3, "column": 12,
                          "reason": "the hours have no decimal point"})

    def test_a_failure_on_a_fifo_does_not_wait_for_it_again(self):
        # A FIFO gives its lines once: where the failure stands is not looked up again.
        path = os.path.join(self.workdir, "IFR.DAT")
        os.mkfifo(path)

        def write_once():
            with open(path, "wb") as fifo:
                fifo.write((log_date(self.today) + "   no point\r\n").encode())

        writer = threading.Thread(target=write_once)
        writer.start()
        code, out, err = self.run_program("--status")
        writer.join()
        self.assertEqual((code, out, err),
                         (5, "", "Illegal function call in module IFR      at address 4000:0030\n"))

    def typo_log(self):
        """A current log with three typos that drop hours: `sim`, a tab and a shifted line."""
        return self.current_log() + [
            self.entry(1, "2.0", 1, "sim"),
            self.entry(1, "2.0", 1, "SIM").replace("  2.0", "\t2.0", 1),
            " " + self.entry(1, "1.5", 1, "ACT"),
        ]

    def lint_counts(self):
        """The errors and the warnings --lint counts, from its summary on standard error."""
        code, _, err = self.run_program("--lint")
        self.assertEqual(code, 1, err)
        counts = err.rsplit(": ", 1)[1].split()
        return {"errors": int(counts[0]), "warnings": int(counts[2])}

    def test_the_answers_say_what_lint_would_name(self):
        self.write_log(self.typo_log())
        sentence = "3 lines of IFR.DAT look wrong: pellastrovin --lint names them."
        code, out, err = self.run_program("--status")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines()[-1], sentence)
        self.assertEqual(out.count("look wrong"), 1)
        lint = dict(self.lint_counts(), lines=3)
        for history in ([], ["--history"], ["--history", "--month"]):
            with self.subTest(history=history):
                code, out, err = self.run_program("--json", *history)
                self.assertEqual((code, err), (0, ""))
                self.assertEqual(self.json_of(out)["lint"], lint)
        # The history's last line stays its last period, for a script that reads it.
        code, out, _ = self.run_program("--history")
        self.assertNotIn("look wrong", out)
        # A clean log says nothing of it.
        self.write_log(self.current_log())
        code, out, _ = self.run_program("--status")
        self.assertNotIn("look", out)
        self.assertEqual(self.json_of(self.run_program("--json")[1])["lint"],
                         {"errors": 0, "warnings": 0, "lines": 0})

    def test_a_fifo_is_read_once_for_the_answer_and_the_count(self):
        path = os.path.join(self.workdir, "IFR.DAT")
        os.mkfifo(path)
        data = ("\r\n".join(self.typo_log()) + "\r\n").encode()

        def write_once():
            with open(path, "wb") as fifo:
                fifo.write(data)

        writer = threading.Thread(target=write_once)
        writer.start()
        code, out, err = self.run_program("--json")
        writer.join()
        self.assertEqual((code, err), (0, ""))
        answer = self.json_of(out)
        self.assertEqual((answer["current"], answer["lint"]["lines"]), (True, 3))

    def test_the_answer_names_the_qualifying_entry_by_its_line_and_its_iso_date(self):
        first = months_back(self.today, 1)
        lines = ["Date      Hours App Type",
                 self.entry(1, "3.0", 3, "GRT", day=7),
                 self.entry(1, "3.0", 3, "SIM", day=9)]
        # A CR, an LF and a CR LF each end one line, as the reader splits them.
        self.write_log_bytes((lines[0] + "\r" + lines[1] + "\n" + lines[2] + "\r\n").encode())
        code, out, _ = self.run_program("--json")
        answer = self.json_of(out)
        self.assertEqual(code, 0, out)
        self.assertEqual(answer["qualifyingDate"], first.replace(day=9).isoformat())
        self.assertEqual(answer["qualifyingEntry"],
                         {"line": 3, "date": log_date(first.replace(day=9))})
        stay = answer["missingToStayCurrent"]
        self.assertEqual(stay["countThrough"], answer["currentThrough"])
        # Last month's entries hold through four months ahead; the window that drops them
        # begins this month.
        self.assertEqual(stay["from"], months_back(self.today, -5).isoformat())
        self.assertEqual(stay["countFrom"], months_back(self.today, 0).isoformat())
        code, out, _ = self.run_program("--status")
        self.assertIn(f"The log first met all three with the entry of "
                      f"{log_date(first.replace(day=9))}, line 3.\n", out)
        self.assertIn(f"log between {stay['countFrom']} and {stay['countThrough']}: ", out)

    def test_a_command_line_it_cannot_use_gives_one_reason_and_exits_64(self):
        self.write_log(self.current_log())
        cases = [
            (["--frob"], "unknown option '--frob'"),
            (["--version", "IFR.DAT"], "unexpected argument 'IFR.DAT'"),
            (["--status", "--json"], "--status and --json are two modes; give only one"),
            (["--status", "--warn"], "option '--warn' needs a value"),
            (["--status", "--warn", "soon"],
             "--warn needs DAYS, a whole number of days, not 'soon'"),
            (["--warn", "30"], "--warn goes with --status, --json or --history"),
            (["-C", "no such place", "--status"],
             "cannot enter directory 'no such place': No such file or directory"),
            (["-C", "IFR.DAT"], "cannot enter directory 'IFR.DAT': Not a directory"),
        ]
        for arguments, reason in cases:
            with self.subTest(arguments=arguments):
                code, out, err = self.run_program(*arguments)
                self.assertEqual((code, out), (64, ""))
                self.assertEqual(err, f"pellastrovin: {reason}\n"
                                      "Try 'pellastrovin --help' for more information.\n")

    def test_help_and_version_have_their_short_options(self):
        for arguments in (["--help"], ["-h"]):
            code, out, err = self.run_program(*arguments)
            self.assertEqual((code, err), (0, ""))
            self.assertTrue(out.startswith("Usage: pellastrovin"), out)
            self.assertIn("-C, --directory=DIR", out)
        for arguments in (["--version"], ["-V"]):
            self.assertEqual(self.run_program(*arguments), (0, "pellastrovin 1.0\n", ""))

    def test_directory_runs_as_if_started_there(self):
        logbook = os.path.join(self.workdir, "logbook")
        os.mkdir(logbook)
        self.write_log(self.current_log(), name="logbook/IFR.DAT")
        for arguments in (["-C", "logbook"], ["-Clogbook"], ["--directory=logbook"],
                          ["--directory", logbook], ["-C", "logbook", "-C", "."]):
            with self.subTest(arguments=arguments):
                code, out, err = self.run_program(*arguments, "--json")
                self.assertEqual((code, err), (0, ""), out)
                self.assertTrue(self.json_of(out)["current"])
        # The screens read the log there too.
        result = subprocess.run([PROGRAM, "-C", "logbook"], stdin=subprocess.DEVNULL,
                                capture_output=True, cwd=self.workdir, timeout=10)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"You are IFR current.", result.stdout)
        # Without it the log is not found in the directory the program started in.
        self.assertEqual(self.run_program("--status")[0], 53)

    def test_under_a_directory_the_log_is_named_by_a_path_that_works_from_here(self):
        os.mkdir(os.path.join(self.workdir, "pilot"))
        self.write_log([self.entry(1, "3.0", 3, "sim"), self.entry(1, "15", 3, "GRT")],
                       name="pilot/IFR.DAT")
        code, out, err = self.run_program("-C", "pilot", "--lint")
        self.assertEqual(code, 2)
        self.assertTrue(out.startswith("pilot/IFR.DAT:1:20: warning: "), out)
        self.assertIn("pilot/IFR.DAT:2:13: error: ", out)
        self.assertEqual(err, "pilot/IFR.DAT: 1 error, 1 warning\n")
        code, _, err = self.run_program("-C", "pilot", "--status")
        self.assertEqual(code, 5)
        self.assertEqual(err.splitlines()[1:], [
            "pellastrovin: pilot/IFR.DAT:2:13: the hours have no decimal point",
            "pellastrovin: pellastrovin -C pilot/ --lint lists every line"])
        self.assertTrue(all(len(line) <= 80 for line in err.splitlines()), err)

    def test_outside_texts_in_messages_are_escaped_on_one_line(self):
        hostile = os.path.join(self.workdir, "x\x1b]0;PWNED\x07\x1b[31m\nnext")
        os.mkdir(hostile)
        escaped = hostile.replace("\x1b", "\\x1B").replace("\x07", "\\x07").replace(
            "\n", "\\x0A")
        code, out, err = self.run_program("-C", hostile, "--status")
        self.assertEqual((code, out), (53, ""))
        self.assertEqual(err.splitlines(), [
            "File not found in module IFR      at address 1000:0010",
            f"pellastrovin: {escaped}/IFR.DAT: No such file or directory (in {escaped})"])
        code, _, err = self.run_program("--\x1b[2Jfrob")
        self.assertEqual((code, err.splitlines()[0]),
                         (64, "pellastrovin: unknown option '--\\x1B[2Jfrob'"))
        self.assertNotIn("\x1b", err)

    def test_the_status_in_a_terminal_leaves_it_as_it_was(self):
        self.write_log(self.current_log())
        terminal = self.start(f"{PROGRAM} --status")
        self.assertEqual(terminal.exit_status(), 0)
        rows = terminal.wait_for_text("IFR current through")
        self.assertTrue(any(row.startswith("Totals: ground trainer 3.0 hours") for row in rows))
        self.assertTrue(terminal.mode_restored())
        self.assertTrue(terminal.cursor_visible())


if __name__ == "__main__":
    unittest.main()
