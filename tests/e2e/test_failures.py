"""Failure reports and every way the program ends, in a real terminal."""

import os
import shlex
import shutil
import signal
import subprocess
import time
import unittest

from harness import PROGRAM, ProgramTestCase, log_date, log_line, months_back

KEY_REQUEST = "Hit any key to return to system"
SUMMARY_PROMPT = "(R)eview or (Q)uit?"


def report(message, location):
    return f"{message} in module IFR      at address {location}"


def wait_until_gone(pid, timeout=5.0):
    deadline = time.monotonic() + timeout
    while os.path.exists(f"/proc/{pid}"):
        state = open(f"/proc/{pid}/stat").read().split(")")[-1].split()[0]
        if state == "Z":
            return True
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


class FailureReportTest(ProgramTestCase):

    def in_window(self, rest):
        return log_date(months_back(self.today, 1)) + rest

    def test_missing_log_reports_on_row_2_asks_on_row_4_and_says_where_on_row_5(self):
        terminal = self.start()
        rows = terminal.wait_for_text(KEY_REQUEST)
        self.assertEqual(rows[:5], ["", report("File not found", "1000:0010"), "", KEY_REQUEST,
                                    ""])
        time.sleep(0.5)
        self.assertTrue(terminal.still_running())
        terminal.send_keys("F5")
        self.assertEqual(terminal.exit_status(), 53)
        # Once the terminal is given back, standard error says which file, and where.
        directory = os.path.realpath(self.workdir)
        self.assertEqual(terminal.rows()[4],
                         f"pellastrovin: IFR.DAT: No such file or directory (in {directory})")
        self.assertEqual(terminal.cursor(), (6, 1))
        self.assertTrue(terminal.cursor_visible())
        self.assertTrue(terminal.mode_restored())

    def test_a_key_typed_before_the_request_does_not_answer_it(self):
        terminal = self.start(f"sleep 0.3; {shlex.quote(PROGRAM)}")
        terminal.send_keys("x")  # typed while the program starts, before the request
        terminal.wait_for_text(KEY_REQUEST)
        time.sleep(0.6)
        self.assertTrue(terminal.still_running())
        terminal.send_keys("y")
        self.assertEqual(terminal.exit_status(), 53)

    def test_log_deleted_before_review_reports_below_the_prompt(self):
        self.write_log([self.in_window("   1.0  1  ACT     C172")])
        terminal = self.start()
        terminal.wait_for_text(SUMMARY_PROMPT)
        os.remove(os.path.join(self.workdir, "IFR.DAT"))
        terminal.send_keys("r")
        rows = terminal.wait_for_text(KEY_REQUEST)
        self.assertEqual(rows[15:19], [SUMMARY_PROMPT, report("File not found", "1000:0010"),
                                       "", KEY_REQUEST])
        time.sleep(0.5)  # a key typed before the request is discarded
        terminal.send_keys("Enter")
        self.assertEqual(terminal.exit_status(), 53)
        self.assertTrue(terminal.rows()[19].startswith("pellastrovin: IFR.DAT: No such file"))
        self.assertEqual(terminal.cursor(), (21, 1))

    def test_bad_log_lines_end_the_run_with_their_report_number_and_place(self):
        cases = [
            ("no point in an in-window line", self.in_window("   1 0  1  ACT"),
             "Illegal function call", "4000:0030", 5, "2:12: the hours have no decimal point"),
            ("hours too large for a float", self.in_window("  1E39.0  ACT"),
             "Overflow", "6000:0010", 6, "2:11: the hours, 1e+39, overflow their 32-bit number"),
            # The hours are read and kept before the approaches, whose % stops them.
            ("hours too large before a stray type mark", self.in_window("  1E39. %  SIM"),
             "Overflow", "6000:0010", 6, "2:11: the hours, 1e+39, overflow their 32-bit number"),
            ("hours too large to read", self.in_window("  1E400.0  ACT"),
             "Overflow", "4000:0040", 6, "2:11: the hours are too large for a 64-bit number"),
            ("a stray type mark in the month", "% -05-26   1.0  1  ACT",
             "Type mismatch", "5000:0030", 13,
             "2:1: the month in columns 1-2 cannot be read as a number"),
        ]
        comment = "; a comment line first, counted as a line"
        for name, line, message, location, status, place in cases:
            with self.subTest(name):
                self.write_log([comment, line])
                terminal = self.start()
                rows = terminal.wait_for_text(KEY_REQUEST)
                self.assertEqual(rows[1], report(message, location))
                self.assertNotIn(SUMMARY_PROMPT, rows)
                time.sleep(0.5)  # a key typed before the request is discarded
                terminal.send_keys("q")
                self.assertEqual(terminal.exit_status(), status)
                self.assertEqual(terminal.rows()[4:6],
                                 [f"pellastrovin: IFR.DAT:{place}",
                                  "pellastrovin: pellastrovin --lint lists every line"])
                terminal.close()

    def test_report_goes_to_redirected_output_without_a_key_request(self):
        terminal = self.start(f"{shlex.quote(PROGRAM)} > out.txt")
        self.assertEqual(terminal.exit_status(timeout=3), 53)
        with open(os.path.join(self.workdir, "out.txt"), encoding="utf-8") as out:
            self.assertEqual(out.read(), "\n" + report("File not found", "1000:0010") + "\n")

    def test_report_without_key_request_when_input_is_redirected(self):
        terminal = self.start(f"{shlex.quote(PROGRAM)} < /dev/null")
        self.assertEqual(terminal.exit_status(timeout=3), 53)
        rows = terminal.rows()
        self.assertEqual(rows[1], report("File not found", "1000:0010"))
        self.assertNotIn(KEY_REQUEST, "\n".join(rows))
        self.assertTrue(terminal.mode_restored())

    def test_report_in_a_pipe(self):
        status, transcript = self.run_redirected(b"")
        self.assertEqual(status, 53)
        self.assertEqual(transcript, "\n" + report("File not found", "1000:0010") + "\n")


class UnlistableDirectoryTest(ProgramTestCase):
    """A directory that can be searched but not listed (mode 311), holding only ifr.dat: the
    log is not found, and standard error says why the other spellings were not looked for."""

    def test_the_failure_says_the_directory_cannot_be_listed(self):
        setpriv = shutil.which("setpriv")
        if setpriv is None:
            self.skipTest("setpriv is needed to run the program as another user")
        as_nobody = [setpriv, "--reuid=nobody", "--regid=nogroup", "--clear-groups"]
        logbook = os.path.join(self.workdir, "logbook")
        os.mkdir(logbook)
        self.write_log([log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT")],
                       name="logbook/ifr.dat")
        os.chmod(self.workdir, 0o711)
        os.chmod(logbook, 0o311)
        listing = subprocess.run(as_nobody + ["ls", logbook], capture_output=True, check=False)
        if listing.returncode == 0:
            self.skipTest("the directory can be listed by that user here")
        said = ("pellastrovin: IFR.DAT: No such file or directory, and the directory cannot be "
                "listed to look for other spellings (Permission denied)\n")
        for mode in (["--status"], []):
            with self.subTest(mode=mode):
                result = subprocess.run(as_nobody + [PROGRAM, *mode], cwd=logbook,
                                        stdin=subprocess.DEVNULL, capture_output=True,
                                        timeout=10, check=False)
                self.assertEqual(result.returncode, 53)
                shown = result.stderr if mode else result.stdout
                self.assertIn(report("File not found", "1000:0010").encode(), shown)
                self.assertTrue(result.stderr.decode().endswith(said), result.stderr)


class EndBySignalTest(ProgramTestCase):

    def show_summary(self, command=None):
        self.write_log([log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")])
        terminal = self.start(command)
        terminal.wait_for_text(SUMMARY_PROMPT)
        return terminal

    def test_end_signals_give_the_terminal_back_and_end_by_the_signal(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal=number.name):
                terminal = self.show_summary()
                os.kill(terminal.wait_for_program(), number)
                self.assertEqual(terminal.exit_status(), 128 + number)
                self.assertTrue(terminal.mode_restored())
                self.assertTrue(terminal.cursor_visible())
                # The shell that ran it may say how it ended behind the prompt.
                self.assertTrue(terminal.rows()[15].startswith(SUMMARY_PROMPT))
                terminal.close()

    def test_an_end_signal_while_the_report_waits_ends_by_that_signal(self):
        terminal = self.start()
        terminal.wait_for_text(KEY_REQUEST)
        os.kill(terminal.wait_for_program(), signal.SIGTERM)
        self.assertEqual(terminal.exit_status(), 128 + signal.SIGTERM)
        self.assertTrue(terminal.mode_restored())
        self.assertTrue(terminal.cursor_visible())

    def stop_and_wait(self, pid):
        """Sends SIGTSTP to `pid` and waits until the process is stopped."""
        os.kill(pid, signal.SIGTSTP)
        deadline = time.monotonic() + 5
        while open(f"/proc/{pid}/stat").read().split(")")[-1].split()[0] != "T":
            self.assertLess(time.monotonic(), deadline, "the program did not stop")
            time.sleep(0.05)

    def test_stop_and_continue_give_the_terminal_back_and_take_it_again(self):
        # A stop only stops a job of a job-control shell; run it as one.
        foreground = os.path.join(os.path.dirname(os.path.abspath(__file__)), "foreground.py")
        terminal = self.show_summary(f"python3 {shlex.quote(foreground)} {shlex.quote(PROGRAM)}")
        pid = terminal.wait_for_program()
        self.stop_and_wait(pid)
        self.assertEqual(terminal.pane_mode(), terminal.mode_before())
        self.assertTrue(terminal.cursor_visible())
        # Wipe the terminal while the program is stopped: continuing must draw it all again.
        terminal.write_to_pane("\x1b[H\x1b[2J")
        terminal.wait_for(lambda rows: SUMMARY_PROMPT not in rows, what="the wiped screen")
        os.kill(pid, signal.SIGCONT)
        terminal.wait_for_text(SUMMARY_PROMPT)
        self.assertFalse(terminal.cursor_visible())
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertTrue(terminal.mode_restored())

    def test_the_report_is_shown_again_after_a_stop_and_continue(self):
        foreground = os.path.join(os.path.dirname(os.path.abspath(__file__)), "foreground.py")
        terminal = self.start(f"python3 {shlex.quote(foreground)} {shlex.quote(PROGRAM)}")
        terminal.wait_for_text(KEY_REQUEST)
        time.sleep(0.5)  # the pause before the key wait is over
        pid = terminal.wait_for_program()
        self.stop_and_wait(pid)
        terminal.write_to_pane("\x1b[H\x1b[2Jshell lines\r\n")
        terminal.wait_for(lambda rows: KEY_REQUEST not in rows, what="the wiped screen")
        os.kill(pid, signal.SIGCONT)
        rows = terminal.wait_for_text(KEY_REQUEST)
        self.assertEqual(rows[:4], ["", report("File not found", "1000:0010"), "", KEY_REQUEST])
        self.assertFalse(terminal.cursor_visible())
        terminal.send_keys("x")
        self.assertEqual(terminal.exit_status(), 53)
        self.assertTrue(terminal.mode_restored())

    def test_a_terminal_that_closes_ends_the_program(self):
        for name, command in (("hangup delivered", None),
                              ("hangup ignored", f"trap '' HUP; {shlex.quote(PROGRAM)}")):
            with self.subTest(name):
                terminal = self.show_summary(command)
                pid = terminal.wait_for_program()
                terminal.close()
                self.assertTrue(wait_until_gone(pid), "the program outlived its terminal")


if __name__ == "__main__":
    unittest.main()
