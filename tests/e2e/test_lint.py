"""--lint end to end: the findings on standard output, the summary on standard error, the exit
statuses 0, 1, 2 and a file failure's number; realistic logs give no finding."""

import importlib.util
import json
import os
import subprocess
import sys
import unittest

from harness import PROGRAM, ProgramTestCase, log_date, log_line, months_back

SCRIPTS = os.path.join(os.path.dirname(__file__), "..", "..", "scripts")
BENCH = os.path.join(os.path.dirname(__file__), "..", "..", "bench")


class LintTest(ProgramTestCase):

    def entry(self, months_ago, hours, approaches, type_code, day=5):
        date = months_back(self.today, months_ago).replace(day=day)
        return log_line(log_date(date), hours, approaches, type_code, "C172")

    def lint(self):
        result = subprocess.run([PROGRAM, "--lint"], stdin=subprocess.DEVNULL,
                                capture_output=True, cwd=self.workdir, timeout=30)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def test_the_exit_status_says_what_was_found(self):
        clean = [self.entry(1, "3.0", 3, "GRT"), self.entry(1, "3.0", 3, "SIM")]
        no_point = self.entry(0, "15", 1, "SIM")
        cases = [
            ("clean", clean, 0, []),
            ("a type code in lower case", clean + [self.entry(0, "1.5", 1, "sim")], 1,
             ["IFR.DAT:3:20: warning: type code \"sim\" is not \"SIM\""]),
            ("hours without a point", clean + [self.entry(0, "1.5", 1, "act"), no_point], 2,
             ["IFR.DAT:3:20: warning: ",
              "IFR.DAT:4:13: error: the hours have no decimal point (write 1.0 for one hour); "
              "this entry stops the run with \"Illegal function call\""]),
        ]
        for name, lines, status, findings in cases:
            with self.subTest(name):
                self.write_log(lines)
                code, out, err = self.lint()
                self.assertEqual(code, status, out + err)
                found = out.splitlines()
                self.assertEqual(len(found), len(findings), out)
                for line, start in zip(found, findings):
                    self.assertTrue(line.startswith(start), line)
                if status == 0:
                    self.assertEqual((out, err), ("", ""))
                else:
                    errors = sum(" error: " in line for line in found)
                    warnings = len(found) - errors
                    self.assertEqual(err, f"IFR.DAT: {errors} error{'s' * (errors != 1)}, "
                                          f"{warnings} warning{'s' * (warnings != 1)}\n")

    def test_the_run_stops_where_the_check_said(self):
        dotted = log_date(self.today).replace("-", ".")  # a date of this month written with points
        self.write_log([self.entry(1, "3.0", 3, "GRT"), log_line(dotted, "1.5", 1, "SIM")])
        code, out, _ = self.lint()
        self.assertEqual(code, 2)
        self.assertTrue(out.startswith("IFR.DAT:2:3: error: the first \".\" is in column 3"), out)
        status = subprocess.run([PROGRAM, "--status"], capture_output=True, cwd=self.workdir,
                                timeout=10)
        self.assertEqual(status.returncode, 5)
        self.assertTrue(status.stderr.startswith(b"Illegal function call in module IFR"))

    def test_a_file_failure_exits_with_its_number(self):
        directory = os.path.realpath(self.workdir)
        code, out, err = self.lint()
        self.assertEqual((code, out), (53, ""))
        self.assertEqual(err, "File not found in module IFR      at address 1000:0010\n"
                              f"pellastrovin: IFR.DAT: No such file or directory (in {directory})\n")
        os.mkdir(os.path.join(self.workdir, "IFR.DAT"))
        code, out, err = self.lint()
        self.assertEqual((code, out), (75, ""))
        self.assertEqual(err.splitlines()[1:],
                         [f"pellastrovin: IFR.DAT: Is a directory (in {directory})"])

    def test_a_line_gives_the_same_failure_everywhere(self):
        # Hours of 1E39 and a % among the approaches: the hours are read and kept first.
        self.write_log([self.entry(1, "3.0", 3, "GRT"), log_date(self.today) + "  1E39. %  SIM"])
        place = ("pellastrovin: IFR.DAT:2:11: the hours, 1e+39, overflow their 32-bit number\n"
                 "pellastrovin: pellastrovin --lint lists every line\n")
        report = "Overflow in module IFR      at address 6000:0010\n"
        run = subprocess.run([PROGRAM], stdin=subprocess.DEVNULL, capture_output=True,
                             cwd=self.workdir, timeout=10)
        self.assertEqual((run.returncode, run.stdout.decode().lstrip("\n"), run.stderr.decode()),
                         (6, report, place))
        status = subprocess.run([PROGRAM, "--status"], capture_output=True, cwd=self.workdir,
                                timeout=10)
        self.assertEqual((status.returncode, status.stderr.decode()), (6, report + place))
        answer = subprocess.run([PROGRAM, "--json"], capture_output=True, cwd=self.workdir,
                                timeout=10)
        error = json.loads(answer.stdout)["error"]
        self.assertEqual((answer.returncode, error["number"], error["line"], error["column"],
                          error["reason"]),
                         (6, 6, 2, 11, "the hours, 1e+39, overflow their 32-bit number"))
        code, out, _ = self.lint()
        self.assertEqual(code, 2)
        self.assertEqual(out.splitlines()[0],
                         "IFR.DAT:2:11: error: the hours, 1e+39, overflow their 32-bit number; "
                         "this entry stops the run with \"Overflow\"")

    def test_findings_that_cannot_be_written_are_no_clean_check(self):
        self.write_log([self.entry(0, "1.5", 1, "sim")])
        with open("/dev/full", "wb") as full:
            result = subprocess.run([PROGRAM, "--lint"], stdin=subprocess.DEVNULL, stdout=full,
                                    stderr=subprocess.PIPE, cwd=self.workdir, timeout=10)
        self.assertEqual(result.returncode, 61)
        self.assertEqual(result.stderr,
                         b"pellastrovin: standard output: No space left on device\n")

    def test_the_findings_name_the_file_actually_read(self):
        self.write_log([self.entry(0, "1.5", 1, "Sim")], name="ifr.dat")
        code, out, err = self.lint()
        self.assertEqual(code, 1)
        self.assertTrue(out.startswith("ifr.dat:1:20: warning: "), out)
        self.assertEqual(err, "ifr.dat: 0 errors, 1 warning\n")

    def test_realistic_logs_give_no_finding(self):
        demo = subprocess.run([sys.executable, os.path.join(SCRIPTS, "demo-log.py")],
                              capture_output=True, check=True, timeout=30).stdout
        self.write_log_bytes(demo)
        self.assertEqual(self.lint(), (0, "", ""))
        # The benchmark's log: entries of three years, nine in ten in the window.
        found = importlib.util.spec_from_file_location("run_bench",
                                                       os.path.join(BENCH, "run_bench.py"))
        bench = importlib.util.module_from_spec(found)
        found.loader.exec_module(bench)
        bench.write_log(os.path.join(self.workdir, "IFR.DAT"), 20_000, self.today)
        self.assertEqual(self.lint(), (0, "", ""))


if __name__ == "__main__":
    unittest.main()
