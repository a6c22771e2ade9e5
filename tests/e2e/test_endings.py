"""Ends that must never hang or stay silent: signals in every phase, hang-ups, closed and failing
standard descriptors."""

import os
import shlex
import signal
import subprocess
import threading
import time
import unittest

from harness import PROGRAM, ProgramTestCase, log_date, log_line, months_back

SUMMARY_PROMPT = "(R)eview or (Q)uit?"
KEY_REQUEST = "Hit any key to return to system"


def process_state(pid):
    with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
        return stat.read().split(")")[-1].split()[0]


class EndSignalInEveryPhaseTest(ProgramTestCase):

    def one_entry(self):
        return [log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")]

    def program_pid(self, terminal):
        deadline = time.monotonic() + 5
        while (pid := terminal.program_pid()) is None:
            self.assertLess(time.monotonic(), deadline, "the program did not start")
            time.sleep(0.02)
        return pid

    def fifo_log(self):
        os.mkfifo(os.path.join(self.workdir, "IFR.DAT"))

    def endless_log(self):
        os.symlink("/dev/zero", os.path.join(self.workdir, "IFR.DAT"))

    def test_an_end_signal_ends_a_blocked_or_endless_reading(self):
        def fifo_at_review(terminal):
            terminal.wait_for_text(SUMMARY_PROMPT)
            os.remove(os.path.join(self.workdir, "IFR.DAT"))
            self.fifo_log()
            terminal.send_keys("r")

        def open_fifo_without_data():
            # A writer that holds the FIFO open and writes nothing: the read blocks.
            path = os.path.join(self.workdir, "IFR.DAT")
            opened = threading.Thread(target=lambda: self._writers.append(open(path, "wb")))
            opened.start()
            return opened

        cases = [
            ("open of a FIFO without a writer", self.fifo_log, None, signal.SIGTERM),
            ("read of a FIFO whose writer is silent", self.fifo_log, "writer", signal.SIGQUIT),
            ("a log that never ends", self.endless_log, None, signal.SIGINT),
            ("open of a FIFO at the review", lambda: self.write_log(self.one_entry()),
             fifo_at_review, signal.SIGHUP),
        ]
        self._writers = []
        for name, make_log, then, number in cases:
            with self.subTest(name):
                if os.path.lexists(os.path.join(self.workdir, "IFR.DAT")):
                    os.remove(os.path.join(self.workdir, "IFR.DAT"))
                make_log()
                terminal = self.start()
                pid = self.program_pid(terminal)
                writer = open_fifo_without_data() if then == "writer" else None
                if callable(then):
                    then(terminal)
                time.sleep(0.3)  # well into the open, the read or the endless pass
                os.kill(pid, number)
                self.assertEqual(terminal.exit_status(timeout=2), 128 + number)
                self.assertTrue(terminal.mode_restored())
                self.assertTrue(terminal.cursor_visible())
                if writer is not None:
                    writer.join()
                for handle in self._writers:
                    handle.close()
                self._writers.clear()
                terminal.close()

    def test_a_writer_that_comes_later_is_served(self):
        self.fifo_log()
        terminal = self.start()
        self.program_pid(terminal)
        time.sleep(0.2)
        with open(os.path.join(self.workdir, "IFR.DAT"), "wb") as fifo:
            fifo.write(("\r\n".join(self.one_entry()) + "\r\n").encode("latin-1"))
        rows = terminal.wait_for_text(SUMMARY_PROMPT)
        self.assertIn(" 1.0", "\n".join(rows))
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)


class HangUpTest(ProgramTestCase):

    def test_a_terminal_that_closes_ends_as_a_hang_up_in_every_phase(self):
        # The hang-up signal ignored, so that only the terminal's end is left to notice.
        command = f"trap '' HUP; {shlex.quote(PROGRAM)} 2>/dev/null; echo $? > hangup.status"
        cases = [
            ("at the summary", lambda: self.write_log(
                [log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")]),
             SUMMARY_PROMPT),
            ("while the report waits", lambda: None, KEY_REQUEST),
        ]
        for name, make_log, shown in cases:
            with self.subTest(name):
                for stale in ("IFR.DAT", "hangup.status"):
                    path = os.path.join(self.workdir, stale)
                    if os.path.exists(path):
                        os.remove(path)
                make_log()
                terminal = self.start(command)
                terminal.wait_for_text(shown)
                time.sleep(0.4)  # the report's pause is over
                terminal.close()
                status_path = os.path.join(self.workdir, "hangup.status")
                deadline = time.monotonic() + 5
                while not os.path.exists(status_path) or not open(status_path).read().strip():
                    self.assertLess(time.monotonic(), deadline, "the program outlived its terminal")
                    time.sleep(0.05)
                with open(status_path, encoding="utf-8") as status:
                    self.assertEqual(int(status.read()), 128 + signal.SIGHUP)


class StandardDescriptorsTest(ProgramTestCase):

    def setUp(self):
        super().setUp()
        self.write_log([log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")])

    def run_shell(self, redirections, stdout=None):
        result = subprocess.run(["sh", "-c", f"exec {shlex.quote(PROGRAM)} {redirections}"],
                                cwd=self.workdir, stdout=stdout, stderr=subprocess.PIPE,
                                stdin=subprocess.DEVNULL, timeout=10)
        return result.returncode, result.stderr.decode()

    def test_a_closed_standard_input_reads_as_empty(self):
        terminal = self.start(f"{shlex.quote(PROGRAM)} <&-")
        terminal.wait_for_text(SUMMARY_PROMPT)
        self.assertEqual(terminal.exit_status(timeout=3), 0)
        self.assertTrue(terminal.mode_restored())

    def test_output_that_fails_is_named_on_standard_error(self):
        cases = [
            ("a full disk", "</dev/null >/dev/full", 61,
             "pellastrovin: standard output: No space left on device\n"),
            ("a closed output", "</dev/null >&-", 57,
             "pellastrovin: standard output: Bad file descriptor\n"),
            ("--status on a full disk", "--status >/dev/full", 61,
             "pellastrovin: standard output: No space left on device\n"),
            ("--json to a closed output", "--json >&-", 57,
             "pellastrovin: standard output: Bad file descriptor\n"),
            ("--version on a full disk", "--version >/dev/full", 61,
             "pellastrovin: standard output: No space left on device\n"),
            # Last: it removes the log.
            ("the report on a full disk", "</dev/null >/dev/full", 61,
             "pellastrovin: standard output: No space left on device\n"),
        ]
        for name, redirections, status, said in cases:
            with self.subTest(name):
                if name.startswith("the report"):
                    os.remove(os.path.join(self.workdir, "IFR.DAT"))
                self.assertEqual(self.run_shell(redirections), (status, said))

    def test_a_broken_pipe_ends_quietly(self):
        read_end, write_end = os.pipe()
        os.close(read_end)
        with os.fdopen(write_end, "wb") as closed_pipe:
            status, said = self.run_shell("</dev/null", stdout=closed_pipe)
        self.assertEqual((status, said), (-signal.SIGPIPE, ""))


if __name__ == "__main__":
    unittest.main()
