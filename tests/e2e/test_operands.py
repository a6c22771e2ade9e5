"""Logs named on the command line: files, directories, standard input and the other spelling,
one answer per log in every script mode, a failing log among good ones, the exit statuses, and
the screens' refusal of more than one."""

import datetime
import json
import os
import subprocess
import unittest

from harness import PROGRAM, log_date, log_line, months_back
from test_status import AnswerTestCase


class OperandsTest(AnswerTestCase):

    def setUp(self):
        super().setUp()
        # ann: current through the end of the month after next; bob: short of the minimums,
        # under the other spelling; cy: a line that stops the run; an odd file name.
        self.ann_through = months_back(self.today, -3) - datetime.timedelta(days=1)
        self.days_left = (self.ann_through - self.today).days
        self.dee_through = months_back(self.today, -6) - datetime.timedelta(days=1)
        self.write_in("pilots/ann/IFR.DAT", [self.entry(3, "3.0", 3, "GRT"),
                                              self.entry(3, "3.0", 3, "SIM")])
        self.write_in("pilots/bob/ifr.dat", [self.entry(0, "1.5", 4, "ACT")])
        self.write_in("pilots/cy/IFR.DAT", [self.entry(0, "6.0", 6, "SIM"),
                                             self.entry(0, "   6", 6, "SIM")])
        self.write_in("logs/dee.dat", [self.entry(0, "6.0", 6, "SIM")])

    def entry(self, months_ago, hours, approaches, type_code):
        date = months_back(self.today, months_ago)
        return log_line(log_date(date), hours, approaches, type_code, "C172")

    def write_in(self, path, lines):
        full = os.path.join(self.workdir, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="ascii", newline="") as log:
            log.write("".join(line + "\r\n" for line in lines))

    def run_with_input(self, data, *arguments):
        result = subprocess.run([PROGRAM, *arguments], input=data, capture_output=True,
                                cwd=self.workdir, timeout=10)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def test_status_writes_one_aligned_line_per_log_and_a_failure_stops_no_other(self):
        code, out, err = self.run_program("--status", "pilots/ann", "pilots/bob", "pilots/cy",
                                          "pilots/zed", "logs/dee.dat")
        self.assertEqual(err, "")
        self.assertEqual(out.splitlines(), [
            f"pilots/ann    current through {self.ann_through} ({self.days_left} days)",
            "pilots/bob    EXPIRED, still needed: 1.5 hours in flight, 3.0 more hours of either "
            "kind, 2 approaches",
            "pilots/cy     stopped: pilots/cy/IFR.DAT:2:14: the hours have no decimal point",
            "pilots/zed    stopped: pilots/zed: No such file or directory",
            f"logs/dee.dat  current through {self.dee_through} "
            f"({(self.dee_through - self.today).days} days)",
        ])
        # The first failing log's number: cy's "Illegal function call" before zed's 53.
        self.assertEqual(code, 5)

    def test_json_writes_one_object_per_line_each_valid_and_named_as_given(self):
        code, out, err = self.run_program("--json", "pilots/bob", "pilots/ann/", "pilots/zed",
                                          "logs/dee.dat")
        self.assertEqual((code, err), (53, ""))
        lines = out.splitlines()
        self.assertEqual(len(lines), 4, out)
        objects = [self.json_of(line) for line in lines]
        self.assertEqual([answer["log"] for answer in objects],
                         ["pilots/bob/ifr.dat", "pilots/ann/IFR.DAT", "pilots/zed",
                          "logs/dee.dat"])
        self.assertEqual([answer.get("current") for answer in objects], [False, True, None, True])
        self.assertEqual(objects[1]["daysLeft"], self.days_left)
        self.assertEqual(objects[2]["error"]["number"], 53)

    def test_standard_input_is_a_log_read_once_even_for_the_history(self):
        with open(os.path.join(self.workdir, "pilots/ann/IFR.DAT"), "rb") as log:
            data = log.read()
        code, out, err = self.run_with_input(data, "--history", "-")
        self.assertEqual((code, err), (0, ""))
        # The second pass finds the entry that began the period in the bytes already read.
        self.assertIn("(entry of ", out)
        code, out, err = self.run_with_input(data, "--json", "-", "pilots/bob", "-")
        self.assertEqual((code, err), (1, ""))
        logs = [json.loads(line)["log"] for line in out.splitlines()]
        self.assertEqual(logs, ["-", "pilots/bob/ifr.dat", "-"])
        self.assertEqual([json.loads(line)["current"] for line in out.splitlines()],
                         [True, False, True])

    def test_lint_and_history_head_each_logs_lines_with_its_path(self):
        code, out, err = self.run_program("--lint", "pilots/ann", "pilots/cy")
        self.assertEqual(code, 2, err)
        self.assertEqual(out.splitlines()[0], "==> pilots/ann <==")
        self.assertEqual(out.splitlines()[2], "==> pilots/cy <==")
        self.assertTrue(out.splitlines()[3].startswith("pilots/cy/IFR.DAT:2:14: error: "), out)
        self.assertEqual(err, "pilots/cy/IFR.DAT: 1 error, 0 warnings\n")

        code, out, err = self.run_program("--history", "pilots/zed", "pilots/ann")
        self.assertEqual(code, 53)
        self.assertEqual(out.splitlines()[:3], ["==> pilots/zed <==", "", "==> pilots/ann <=="])
        self.assertIn("pellastrovin: pilots/zed: No such file or directory", err)

    def test_exit_status_of_several_logs(self):
        cases = [
            (["pilots/ann", "logs/dee.dat"], [], 0),
            (["pilots/ann", "logs/dee.dat"], ["--warn", str(self.days_left + 1)], 2),
            (["pilots/ann", "pilots/bob"], ["--warn", str(self.days_left + 1)], 1),
            (["pilots/bob", "pilots/zed", "pilots/cy"], [], 53),
        ]
        for logs, warn, status in cases:
            for mode in ("--status", "--json", "--history"):
                with self.subTest(logs=logs, warn=warn, mode=mode):
                    code, _, _ = self.run_program(mode, *warn, *logs)
                    self.assertEqual(code, status)

    def test_one_log_answers_as_the_log_of_the_current_directory_does(self):
        code, out, err = self.run_program("--status", "pilots/bob")
        self.assertEqual((code, err), (1, ""))
        self.assertIn("from pilots/bob/ifr.dat\n", out)
        code, out, err = self.run_program("--status", "pilots/zed")
        self.assertEqual((code, out), (53, ""))
        self.assertIn("pellastrovin: pilots/zed: No such file or directory", err)
        # Under -C the LOG is taken from that directory, and the failure's lines name it from
        # where the program was started.
        code, out, err = self.run_program("-C", "pilots", "--status", "cy")
        self.assertEqual((code, out), (5, ""))
        self.assertIn("pellastrovin: pilots/cy/IFR.DAT:2:14: the hours have no decimal point\n"
                      "pellastrovin: pellastrovin --lint pilots/cy/IFR.DAT lists every line\n", err)
        # The screens, with their output redirected, read the one LOG too.
        code, out, _ = self.run_program("logs/dee.dat")
        self.assertEqual(code, 0)
        self.assertIn("Instrument currency from logs/dee.dat", out)

    def test_the_screens_refuse_two_logs_and_standard_input(self):
        for arguments, reason in [
                (["pilots/ann", "pilots/bob"], "the screens read one LOG at most, not 2"),
                (["-"], "the screens read their keys from standard input: '-' is no LOG for them"),
        ]:
            with self.subTest(arguments):
                code, out, err = self.run_program(*arguments)
                self.assertEqual((code, out), (64, ""))
                self.assertEqual(err.splitlines()[0], "pellastrovin: " + reason)


if __name__ == "__main__":
    unittest.main()
