"""Ends that must never hang or stay silent: signals in every phase, hang-ups, closed and failing
standard descriptors."""

import json
import os
import shlex
import signal
import subprocess
import threading
import time
import unittest

from harness import AS_JOB, PROGRAM, ProgramTestCase, log_date, log_line, months_back

SUMMARY_PROMPT = "(R)eview or (Q)uit?"
KEY_REQUEST = "Hit any key to return to system"


def process_state(pid):
    with open(f"/proc/{pid}/stat", encoding="utf-8") as stat:
        return stat.read().split(")")[-1].split()[0]


def feed_fifo(path, data):
    """Writes `data` into the FIFO at `path` from a thread, once the program opens it, as
    `cat log > IFR.DAT &` would; returns the thread."""
    def write():
        try:
            with open(path, "wb") as fifo:
                fifo.write(data)
        except BrokenPipeError:
            pass  # the program ended before it read everything
    writer = threading.Thread(target=write, daemon=True)
    writer.start()
    return writer


def feed_fifo_for_ever(path, stop):
    """Writes lines of an old year into the FIFO at `path` until `stop` is set or the program
    has gone: a log that never ends, at a pace that keeps what the program keeps of it small."""
    line = "01-01-90   1.0  1  ACT     C172\r\n".encode("latin-1") * 64

    def write():
        try:
            with open(path, "wb") as fifo:
                while not stop.is_set():
                    fifo.write(line)
                    fifo.flush()
                    time.sleep(0.01)
        except (BrokenPipeError, OSError):
            pass
    writer = threading.Thread(target=write, daemon=True)
    writer.start()
    return writer


class EndSignalInEveryPhaseTest(ProgramTestCase):

    def one_entry(self):
        return [log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")]

    def fifo_log(self):
        os.mkfifo(os.path.join(self.workdir, "IFR.DAT"))

    def endless_log(self):
        self.fifo_log()
        feed_fifo_for_ever(os.path.join(self.workdir, "IFR.DAT"), self._stop_writing)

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
        self._stop_writing = threading.Event()
        self.addCleanup(self._stop_writing.set)
        for name, make_log, then, number in cases:
            with self.subTest(name):
                if os.path.lexists(os.path.join(self.workdir, "IFR.DAT")):
                    os.remove(os.path.join(self.workdir, "IFR.DAT"))
                make_log()
                terminal = self.start()
                pid = terminal.wait_for_program()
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
        terminal.wait_for_program()
        time.sleep(0.2)
        with open(os.path.join(self.workdir, "IFR.DAT"), "wb") as fifo:
            fifo.write(("\r\n".join(self.one_entry()) + "\r\n").encode("latin-1"))
        rows = terminal.wait_for_text(SUMMARY_PROMPT)
        self.assertIn(" 1.0", "\n".join(rows))
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)


class LogsThatAreNoFileTest(ProgramTestCase):
    """A log that never ends ends all the same; a log that cannot be read twice (a FIFO) is
    read once, and the review and the history give what the same bytes in a file give."""

    def run_mode(self, *arguments):
        result = subprocess.run([PROGRAM, *arguments], cwd=self.workdir, capture_output=True,
                                stdin=subprocess.DEVNULL, timeout=10)
        return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")

    def test_bytes_0_without_end_fail_14_in_every_mode(self):
        os.symlink("/dev/zero", os.path.join(self.workdir, "IFR.DAT"))
        said = "Out of string space in module IFR      at address 1000:0040\n"
        cases = [  # arguments, status, where the report goes
            (["--status"], 14, "stderr"),
            (["--history"], 14, "stderr"),
            (["--json"], 14, "json"),
            (["--history", "--json"], 14, "json"),
            (["--lint"], 2, "lint"),
        ]
        for arguments, status, where in cases:
            with self.subTest(arguments=arguments):
                code, out, err = self.run_mode(*arguments)
                self.assertEqual(code, status)
                if where == "stderr":
                    self.assertEqual(err, said)
                elif where == "json":
                    self.assertEqual(json.loads(out)["error"]["number"], 14)
                else:
                    self.assertIn("IFR.DAT:1:32768: error: the line is longer", out)
        terminal = self.start()
        rows = terminal.wait_for_text(KEY_REQUEST, timeout=5)
        self.assertEqual(rows[1], said.strip())
        time.sleep(0.4)  # past the report's discard of keys typed early
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 14)
        self.assertTrue(terminal.mode_restored())

    def current_log(self):
        """Lines enough for two review pages, in and out of the window, that make the pilot
        current from an entry the history's second pass looks for."""
        lines = []
        for index in range(24):
            day = months_back(self.today, 1 + index % 4).replace(day=1 + index % 27)
            lines.append(log_line(log_date(day), "1.0", 1, "ACT", f"N{index:04d}"))
            lines.append(log_line("01-01-90", "1.0", 1, "ACT", "OLD"))
        return ("\r\n".join(lines) + "\r\n").encode("latin-1")

    def as_fifo(self, data):
        path = os.path.join(self.workdir, "IFR.DAT")
        if os.path.lexists(path):
            os.remove(path)
        os.mkfifo(path)
        return feed_fifo(path, data)

    def test_the_history_of_a_fifo_is_that_of_a_file(self):
        data = self.current_log()
        for arguments in (["--history"], ["--history", "--json"], ["--history", "--month"]):
            with self.subTest(arguments=arguments):
                self.write_log_bytes(data)
                from_file = self.run_mode(*arguments)
                self.assertEqual(from_file[0], 0, from_file)
                writer = self.as_fifo(data)
                self.assertEqual(self.run_mode(*arguments), from_file)
                writer.join(timeout=5)
                os.remove(os.path.join(self.workdir, "IFR.DAT"))

    def test_a_copy_that_cannot_be_kept_fails_the_second_reading_57(self):
        data = self.current_log()
        self.as_fifo(data)
        result = subprocess.run([PROGRAM, "--history"], cwd=self.workdir, capture_output=True,
                                stdin=subprocess.DEVNULL, timeout=10,
                                env=dict(os.environ, TMPDIR=os.path.join(self.workdir, "none")))
        self.assertEqual(result.returncode, 57)
        self.assertEqual(result.stderr.decode(),
                         "Device I/O error in module IFR      at address 1000:00B0\n"
                         "pellastrovin: the temporary copy of IFR.DAT: No such file or "
                         "directory\n")

    def review_pages(self, terminal):
        terminal.wait_for_text(SUMMARY_PROMPT)
        summary = terminal.rows()
        terminal.send_keys("r")
        first = terminal.wait_for_text("(C)ontinue, (Q)uit?")
        terminal.send_keys("c")
        second = terminal.wait_for(lambda rows: rows != first, what="the second page")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertTrue(terminal.mode_restored())
        return summary, first, second

    def test_the_review_of_a_fifo_is_that_of_a_file(self):
        data = self.current_log()
        self.write_log_bytes(data)
        from_file = self.review_pages(self.start())
        self.terminal.close()
        self.as_fifo(data)
        self.assertEqual(self.review_pages(self.start()), from_file)


class DeadlySignalTest(ProgramTestCase):
    """Every signal whose default action ends the process gives the terminal back first and
    then ends it by that signal, in every phase; one ignored at the start stays ignored."""

    def in_window_log(self, count=1):
        self.write_log([log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")]
                       * count)

    def start_quietly(self, before=""):
        # No core files for the signals that dump one.
        return self.start(f"ulimit -c 0; {before}{shlex.quote(PROGRAM)} 2>/dev/null")

    def test_each_deadly_signal_restores_the_terminal_and_ends_by_it(self):
        self.in_window_log()
        numbers = [signal.SIGPROF, signal.SIGVTALRM, signal.SIGIO, signal.SIGPWR,
                   signal.SIGSTKFLT, signal.SIGSYS, signal.SIGXFSZ, signal.SIGTRAP,
                   signal.SIGUSR1, signal.SIGRTMIN, signal.SIGRTMIN + 5, signal.SIGRTMAX]
        for number in numbers:
            with self.subTest(signal=int(number)):
                terminal = self.start_quietly()
                terminal.wait_for_text(SUMMARY_PROMPT)
                os.kill(terminal.wait_for_program(), number)
                self.assertEqual(terminal.exit_status(timeout=3), 128 + number)
                self.assertTrue(terminal.mode_restored())
                self.assertTrue(terminal.cursor_visible())
                terminal.close()

    def test_in_every_phase(self):
        def blocked_first_pass(terminal):
            time.sleep(0.3)  # well into the open of a FIFO without a writer

        def review(terminal):
            terminal.wait_for_text(SUMMARY_PROMPT)
            terminal.send_keys("r")
            terminal.wait_for_text("(C)ontinue, (Q)uit?")

        def report(terminal):
            terminal.wait_for_text(KEY_REQUEST)

        phases = [
            ("the first pass", lambda: os.mkfifo(os.path.join(self.workdir, "IFR.DAT")),
             blocked_first_pass),
            ("the review", lambda: self.in_window_log(30), review),
            ("the report's key wait", lambda: None, report),
        ]
        for phase, make_log, reach in phases:
            for number in (signal.SIGPROF, signal.SIGRTMIN + 1):
                with self.subTest(phase, signal=int(number)):
                    path = os.path.join(self.workdir, "IFR.DAT")
                    if os.path.lexists(path):
                        os.remove(path)
                    make_log()
                    terminal = self.start_quietly()
                    pid = terminal.wait_for_program()
                    reach(terminal)
                    os.kill(pid, number)
                    self.assertEqual(terminal.exit_status(timeout=3), 128 + number)
                    self.assertTrue(terminal.mode_restored())
                    self.assertTrue(terminal.cursor_visible())
                    terminal.close()

    def test_one_ignored_at_the_start_stays_ignored(self):
        self.in_window_log()
        terminal = self.start_quietly("trap '' PROF RTMIN; ")
        terminal.wait_for_text(SUMMARY_PROMPT)
        pid = terminal.wait_for_program()
        for number in (signal.SIGPROF, signal.SIGRTMIN):
            os.kill(pid, number)
        time.sleep(0.3)
        self.assertTrue(terminal.still_running())
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertTrue(terminal.mode_restored())


class StopInEveryPhaseTest(ProgramTestCase):
    """A stop from outside takes effect at once whatever the program waits for, with the
    terminal given back; continuing takes the terminal again and draws the screen anew."""

    def test_a_stop_while_the_log_keeps_the_pass_waiting_is_taken_at_once(self):
        cases = [
            ("open of a FIFO without a writer", "fifo", signal.SIGTSTP),
            ("open of a FIFO without a writer", "fifo", signal.SIGTTIN),
            ("open of a FIFO without a writer", "fifo", signal.SIGTTOU),
            ("read of a FIFO whose writer is silent", "silent writer", signal.SIGTSTP),
            ("a log that never ends", "endless", signal.SIGTSTP),
        ]
        path = os.path.join(self.workdir, "IFR.DAT")
        stop_writing = threading.Event()
        self.addCleanup(stop_writing.set)
        for name, log, number in cases:
            with self.subTest(name, signal=number.name):
                if os.path.lexists(path):
                    os.remove(path)
                os.mkfifo(path)
                if log == "endless":
                    feed_fifo_for_ever(path, stop_writing)
                terminal = self.start(AS_JOB)
                pid = terminal.wait_for_program()
                writers = []
                if log == "silent writer":
                    # Opened from a thread: the open waits for the program's own.
                    threading.Thread(target=lambda: writers.append(open(path, "wb"))).start()
                time.sleep(0.3)  # well into the open, the read or the endless pass
                os.kill(pid, number)
                sent = time.monotonic()
                while process_state(pid) != "T":
                    self.assertLess(time.monotonic() - sent, 0.1, "not stopped within 100 ms")
                    time.sleep(0.002)
                self.assertEqual(terminal.pane_mode(), terminal.mode_before())
                self.assertTrue(terminal.cursor_visible())
                terminal.write_to_pane("\x1b[H\x1b[2Jshell lines\r\n")
                terminal.wait_for(lambda rows: rows[0] == "shell lines", what="the shell's lines")
                os.kill(pid, signal.SIGCONT)
                # Drawn anew: the cleared screen, or the row that names the log after a second.
                rows = terminal.wait_for(lambda rows: rows[0] != "shell lines",
                                         what="the screen drawn again")
                self.assertIn(rows[0], ("", "Reading IFR.DAT ..."))
                self.assertEqual(rows[1:], [""] * 24)
                self.assertFalse(terminal.cursor_visible())
                os.kill(pid, signal.SIGTERM)
                self.assertEqual(terminal.exit_status(timeout=2), 128 + signal.SIGTERM)
                self.assertTrue(terminal.mode_restored())
                for writer in writers:
                    writer.close()
                terminal.close()


    def test_a_job_in_the_background_waits_stopped_until_it_is_in_the_foreground(self):
        self.write_log([log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")])
        terminal = self.start("PS1='shell> ' bash --norc --noprofile -i")
        terminal.wait_for_text("shell>")
        for command in (f"{shlex.quote(PROGRAM)} &", "bg"):  # started there, or sent back there
            with self.subTest(command):
                terminal.send_keys(f"clear; {command}", "Enter")
                pid = terminal.wait_for_program()
                deadline = time.monotonic() + 5
                while process_state(pid) != "T":
                    self.assertLess(time.monotonic(), deadline, "the background job did not stop")
                    time.sleep(0.02)
                time.sleep(0.3)
                self.assertEqual(process_state(pid), "T")  # stopped, not spinning
                self.assertNotIn(SUMMARY_PROMPT, "\n".join(terminal.rows()))
                terminal.send_keys("fg", "Enter")
                terminal.wait_for_text(SUMMARY_PROMPT)
                if command == "bg":
                    terminal.send_keys("q")
                    # Keys typed while the program still reads the terminal may be read with
                    # the q: the shell is typed to once the program is gone.
                    deadline = time.monotonic() + 5
                    while os.path.exists(f"/proc/{pid}"):
                        self.assertLess(time.monotonic(), deadline, "the program did not quit")
                        time.sleep(0.02)
                else:
                    os.kill(pid, signal.SIGTSTP)
                    terminal.wait_for(lambda rows: any("Stopped" in row for row in rows),
                                      what="the shell telling the stop")
        terminal.send_keys("exit", "Enter")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertTrue(terminal.mode_restored())


class ScreenBeforeTheFirstPassTest(ProgramTestCase):
    """The cleared screen comes before the log is opened; a log that keeps the pass waiting
    for a second is named on row 1 until the summary takes the screen."""

    def one_entry_bytes(self):
        line = log_line(log_date(months_back(self.today, 1)), "1.0", 1, "ACT", "C172")
        return (line + "\r\n").encode("latin-1")

    def test_the_cleared_screen_then_the_reading_row_while_a_fifo_blocks(self):
        no_point = log_date(months_back(self.today, 1)) + "   1 0  1  ACT\r\n"
        cases = [  # the row names the file actually read; what comes next takes its place
            ("IFR.DAT", self.one_entry_bytes(), [" " * 34 + "Pellastrovin"], 0),
            ("ifr.dat", self.one_entry_bytes(), [" " * 34 + "Pellastrovin"], 0),
            ("IFR.DAT", no_point.encode("latin-1"),
             ["", "Illegal function call in module IFR      at address 4000:0030", "",
              KEY_REQUEST], 5),
        ]
        for name, content, first_rows, status in cases:
            with self.subTest(name=name, then=first_rows[-1]):
                for stale in ("IFR.DAT", "ifr.dat"):
                    if os.path.lexists(os.path.join(self.workdir, stale)):
                        os.remove(os.path.join(self.workdir, stale))
                path = os.path.join(self.workdir, name)
                os.mkfifo(path)
                started = time.monotonic()
                terminal = self.start(f"printf 'old shell text\\n'; {shlex.quote(PROGRAM)}")
                # The pane is blank before the shell writes too: the cleared screen is the one
                # with the cursor hidden.
                terminal.wait_for(lambda rows: not any(rows) and not terminal.cursor_visible(),
                                  what="the cleared screen with the cursor hidden")
                rows = terminal.wait_for(lambda rows: rows[0] != "", what="the reading row")
                self.assertGreaterEqual(time.monotonic() - started, 1.0)
                self.assertEqual(rows, [f"Reading {name} ..."] + [""] * 24)
                self.assertFalse(terminal.cursor_visible())
                with open(path, "wb") as fifo:
                    fifo.write(content)
                rows = terminal.wait_for_text(first_rows[-1])
                self.assertEqual(rows[:len(first_rows)], first_rows)
                self.assertNotIn("Reading", "\n".join(rows))
                time.sleep(0.4)  # past the report's discard of keys typed early
                terminal.send_keys("q")
                self.assertEqual(terminal.exit_status(), status)
                terminal.close()

    def test_q_once_the_reading_row_shows_ends_the_run(self):
        path = os.path.join(self.workdir, "IFR.DAT")
        cases = [("Q", "an open of a FIFO without a writer"), ("q", "a read of a silent FIFO")]
        for key, name in cases:
            with self.subTest(name, key=key):
                if os.path.lexists(path):
                    os.remove(path)
                os.mkfifo(path)
                terminal = self.start()
                terminal.wait_for_program()
                writers = []
                if name.startswith("a read"):
                    threading.Thread(target=lambda: writers.append(open(path, "wb")),
                                     daemon=True).start()
                terminal.wait_for_text("Reading IFR.DAT ...")
                terminal.send_keys(key)
                self.assertEqual(terminal.exit_status(timeout=2), 0)
                self.assertTrue(terminal.mode_restored())
                self.assertTrue(terminal.cursor_visible())
                for writer in writers:
                    writer.close()
                terminal.close()

    def test_keys_typed_before_the_reading_row_are_the_summarys_type_ahead(self):
        path = os.path.join(self.workdir, "IFR.DAT")
        cases = [  # typed before the row, typed while it shows, what the summary then does
            ("q", "", "quits"),
            ("xr", "", "reviews"),
            ("", "r", "reviews"),
        ]
        for before, during, then in cases:
            with self.subTest(before=before, during=during):
                if os.path.lexists(path):
                    os.remove(path)
                os.mkfifo(path)
                terminal = self.start()
                terminal.wait_for_program()
                for key in before:
                    terminal.send_keys(key)
                terminal.wait_for_text("Reading IFR.DAT ...")
                for key in during:
                    terminal.send_keys(key)
                time.sleep(0.3)
                self.assertTrue(terminal.still_running())
                with open(path, "wb") as fifo:
                    fifo.write(self.one_entry_bytes())
                if then == "quits":
                    self.assertEqual(terminal.exit_status(), 0)
                    self.assertIn(SUMMARY_PROMPT, "\n".join(terminal.rows()))
                else:
                    terminal.wait_for_text("  Date  ")
                    terminal.send_keys("q")
                    self.assertEqual(terminal.exit_status(), 0)
                terminal.close()

    def test_a_transcript_never_holds_the_reading_row(self):
        path = os.path.join(self.workdir, "IFR.DAT")

        def write_log_late():
            time.sleep(1.5)  # past the second after which a terminal names the log
            with open(path, "wb") as fifo:
                fifo.write(self.one_entry_bytes())

        runs = [
            ("redirected output", lambda: self.run_redirected(b"")),
            ("a dumb terminal", lambda: self.run_on_pty(until=b"(Q)uit?", env={"TERM": "dumb"})),
        ]
        for name, run in runs:
            with self.subTest(name):
                os.mkfifo(path)
                writer = threading.Thread(target=write_log_late)
                writer.start()
                status, output = run()
                writer.join()
                os.remove(path)
                output = output if isinstance(output, str) else output.decode("utf-8")
                self.assertEqual(status, 0)
                self.assertIn(SUMMARY_PROMPT, output)
                self.assertNotIn("Reading", output)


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
            # Last: it removes the log. Where the failure stands is still said.
            ("the report on a full disk", "</dev/null >/dev/full", 61,
             f"pellastrovin: IFR.DAT: No such file or directory (in {self.workdir})\n"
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
