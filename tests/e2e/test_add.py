"""--add end to end: the line and its place, today's answer, every refusal, the log's habits,
many adds at once, and a file size limit or a directory that cannot be written leaving the log
byte for byte as it was."""

import os
import resource
import shutil
import stat
import subprocess
import time
import unittest

from harness import PROGRAM, ProgramTestCase, log_line

LINE = "01-04-27   1.5  2  SIM     C172"
OPERANDS = ["2027-01-04", "1.5", "2", "sim", "C172"]
# Evaluated as if on this day, so that the answer does not depend on the clock.
ON = ["--on", "2027-01-05"]


class AddTest(ProgramTestCase):

    def path(self, name="IFR.DAT"):
        return os.path.join(self.workdir, name)

    def read(self, name="IFR.DAT"):
        with open(self.path(name), "rb") as log:
            return log.read()

    def add(self, *arguments, as_user=None, limit=None, cwd=None):
        """Runs the program with `arguments`; returns (status, stdout, stderr)."""
        command = [PROGRAM, *arguments]
        if as_user:
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                       *command]

        def before():
            if limit is not None:
                resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        result = subprocess.run(command, capture_output=True, cwd=cwd or self.workdir,
                                stdin=subprocess.DEVNULL, timeout=30, preexec_fn=before)
        return result.returncode, result.stdout.decode("latin-1"), result.stderr.decode("latin-1")

    def test_prints_the_line_with_its_place_and_todays_answer(self):
        self.write_log([log_line("12-10-26", "3.0", 4, "GRT"), log_line("12-12-26", "2.0", 1, "ACT")])
        status, out, err = self.add(*ON, "--add", *OPERANDS)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, f"IFR.DAT:3: {LINE}\nIFR current through 2027-05-31 (146 days)\n")
        self.assertTrue(self.read().endswith(LINE.encode() + b"\r\n"))
        # The run's own reading takes it as written: the check finds nothing.
        lint = subprocess.run([PROGRAM, *ON, "--lint"], capture_output=True, cwd=self.workdir)
        self.assertEqual((lint.returncode, lint.stdout, lint.stderr), (0, b"", b""))
        answer = subprocess.run([PROGRAM, *ON, "--status"], capture_output=True, cwd=self.workdir,
                                text=True)
        self.assertIn("Totals: ground trainer 3.0 hours, in flight 3.5, total 6.5; approaches 7",
                      answer.stdout)

    def test_makes_a_new_log_and_says_so(self):
        os.umask(previous := os.umask(0o022))
        try:
            status, out, err = self.add(*ON, "--add", "today", "1", "0", "grt")
        finally:
            os.umask(previous)
        self.assertEqual(status, 0)
        self.assertEqual(err, "pellastrovin: created IFR.DAT, a new log\n")
        self.assertEqual(out, "IFR.DAT:1: 01-05-27   1.0  0  GRT\nIFR currency EXPIRED\n")
        self.assertEqual(self.read(), b"01-05-27   1.0  0  GRT\r\n")
        self.assertEqual(stat.S_IMODE(os.stat(self.path()).st_mode), 0o644)
        self.assertEqual(os.listdir(self.workdir), ["IFR.DAT"])

    def test_refuses_each_operand_with_one_line_and_leaves_the_log(self):
        before = b"12-10-26   3.0  4  GRT\r\n\x1aafter the mark"
        self.write_log_bytes(before)
        cases = [
            (["2027-02-30", "1.5", "2", "SIM"], "DATE '2027-02-30' is not a real day"),
            (["2027-01-06", "1.5", "2", "SIM"], "DATE '2027-01-06' is after today, 2027-01-05"),
            (["04-01-2027", "1.5", "2", "SIM"], "DATE '04-01-2027' is not a day written"),
            (["1976-12-31", "1.5", "2", "SIM"], "DATE '1976-12-31' is more than 50 years back"),
            (["today", "2.99", "2", "SIM"], "HOURS '2.99' has more than one decimal"),
            (["today", "100.0", "2", "SIM"], "HOURS '100.0' is more than 99.9"),
            (["today", "1,5", "2", "SIM"], "HOURS '1,5' is not a number of hours"),
            (["today", "1.5", "1000", "SIM"], "APPROACHES '1000' is more than 999"),
            (["today", "1.5", "two", "SIM"], "APPROACHES 'two' is not a whole number"),
            (["today", "1.5", "2", "IFR"], "TYPE 'IFR' is not GRT, SIM or ACT"),
            (["today", "1.5", "2", "SIM", "C172SKYHAWKS"], "AIRCRAFT 'C172SKYHAWKS' is longer"),
            (["today", "1.5", "2", "SIM", "\x1b]0;hi\x07"],
             "AIRCRAFT '\\x1B]0;hi\\x07' holds a character that is not printable ASCII"),
        ]
        for operands, reason in cases:
            with self.subTest(operands[:2]):
                status, out, err = self.add(*ON, "--add", *operands)
                self.assertEqual((status, out), (64, ""))
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith("pellastrovin: --add: " + reason), err)
                self.assertEqual(self.read(), before)
        status, _, err = self.add("--add", "today", "1.5", "2")
        self.assertEqual(status, 64)
        self.assertIn("--add needs DATE HOURS APPROACHES TYPE [AIRCRAFT]", err)
        self.assertEqual(self.read(), before)

    def test_keeps_the_logs_own_habits(self):
        entry = LINE.encode()
        bom = b"\xef\xbb\xbf"
        cases = [
            ("CR LF", b"A\r\n", b"A\r\n" + entry + b"\r\n"),
            ("LF", b"A\nB\n", b"A\nB\n" + entry + b"\n"),
            ("CR", b"A\rB\r", b"A\rB\r" + entry + b"\r"),
            ("no last line end", b"A\nB", b"A\nB\n" + entry + b"\n"),
            ("byte-order mark", bom + b"A\r\n", bom + b"A\r\n" + entry + b"\r\n"),
            ("byte 26 with bytes after it", b"A\r\n\x1aB\r\n\x00\xff",
             b"A\r\n" + entry + b"\r\n\x1aB\r\n\x00\xff"),
        ]
        for name, before, after in cases:
            with self.subTest(name):
                self.write_log_bytes(before)
                os.chmod(self.path(), 0o600)
                # Another owner, which root may give the new file of a log with a byte 26 too.
                owner = (65534, 65534) if os.geteuid() == 0 else (os.getuid(), os.getgid())
                os.chown(self.path(), *owner)
                status, out, _ = self.add(*ON, "--add", *OPERANDS)
                self.assertEqual(status, 0)
                self.assertEqual(self.read(), after)
                written = os.stat(self.path())
                self.assertEqual(stat.S_IMODE(written.st_mode), 0o600)
                self.assertEqual((written.st_uid, written.st_gid), owner)
                self.assertEqual(os.listdir(self.workdir), ["IFR.DAT"])

    def test_writes_the_file_a_link_names_and_the_other_spelling(self):
        os.mkdir(self.path("logbook"))
        self.write_log_bytes(b"A\r\n\x1a", "logbook/pilot.dat")
        os.symlink("logbook/pilot.dat", self.path())
        status, out, _ = self.add(*ON, "--add", *OPERANDS)
        self.assertEqual(status, 0)
        self.assertTrue(os.path.islink(self.path()))
        self.assertEqual(self.read("logbook/pilot.dat"), b"A\r\n" + LINE.encode() + b"\r\n\x1a")
        os.remove(self.path())
        self.write_log_bytes(b"A\n", "ifr.dat")
        status, out, _ = self.add(*ON, "--add", *OPERANDS)
        self.assertEqual((status, out.splitlines()[0]), (0, f"ifr.dat:2: {LINE}"))
        self.assertEqual(self.read("ifr.dat"), b"A\n" + LINE.encode() + b"\n")
        self.assertFalse(os.path.exists(self.path()))

    def test_a_dry_run_prints_the_line_and_writes_nothing(self):
        before = b"A\r\nB\r\n"
        self.write_log_bytes(before)
        for option in ("-n", "--dry-run"):
            status, out, err = self.add(*ON, "--add", option, *OPERANDS)
            self.assertEqual((status, out, err), (0, f"IFR.DAT:3: {LINE}\n", ""))
            self.assertEqual(self.read(), before)
        os.remove(self.path())
        status, out, err = self.add(*ON, "-n", "--add", *OPERANDS)
        self.assertEqual((status, out), (0, f"IFR.DAT:1: {LINE}\n"))
        self.assertIn("IFR.DAT does not exist: the add would create it", err)
        self.assertEqual(os.listdir(self.workdir), [])

    def test_many_adds_at_once_all_land_whole(self):
        for name, before, count in (("appended", b"A\r\n", 200), ("replaced", b"A\r\n\x1aZ", 60)):
            with self.subTest(name):
                self.write_log_bytes(before)
                runs = [subprocess.Popen([PROGRAM, *ON, "--add", "today", "1.5", "2", "SIM",
                                          f"N{index}"], cwd=self.workdir,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                        for index in range(count)]
                failures = [(run.wait(timeout=120), run.stderr.read()) for run in runs]
                for run in runs:
                    run.stderr.close()
                self.assertEqual([f for f in failures if f[0] != 0], [])
                content = self.read()
                self.assertTrue(content.startswith(b"A\r\n"))
                self.assertTrue(content.endswith(before[3:] and before[3:] or b"\r\n"))
                lines = content[3:len(content) - len(before[3:])].split(b"\r\n")
                self.assertEqual(lines[-1], b"")
                expected = sorted(f"01-05-27   1.5  2  SIM     N{index}".encode()
                                  for index in range(count))
                self.assertEqual(sorted(lines[:-1]), expected)
                self.assertEqual(os.listdir(self.workdir), ["IFR.DAT"])

    def test_a_kill_at_any_moment_leaves_whole_lines(self):
        entry = b"01-05-27   1.5  2  SIM     C172\r\n"
        random = __import__("random").Random(33)
        for name, head, tail in (("appended", b"A\r\n", b""), ("replaced", b"A\r\n", b"\x1aZ")):
            with self.subTest(name):
                self.write_log_bytes(head + tail)
                for _ in range(40):
                    run = subprocess.Popen([PROGRAM, *ON, "--add", "today", "1.5", "2", "SIM",
                                            "C172"], cwd=self.workdir,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    time.sleep(random.uniform(0, 0.03))
                    run.kill()
                    run.wait(timeout=10)
                    content = self.read()
                    # Before or after each add, never between: the head, whole lines, the tail.
                    self.assertTrue(content.startswith(head) and content.endswith(tail), content)
                    middle = content[len(head):len(content) - len(tail)]
                    self.assertEqual(middle, entry * (len(middle) // len(entry)))
                    # A killed replace may leave its file beside the log; the log is whole.
                    for leftover in os.listdir(self.workdir):
                        if leftover != "IFR.DAT":
                            self.assertTrue(leftover.startswith(".IFR.DAT.add-"), leftover)
                            os.remove(self.path(leftover))

    def test_a_file_size_limit_leaves_the_log_as_it_was(self):
        for name, before in (("appended", b"12-10-26   3.0  4  GRT\r\n" * 20),
                             ("replaced", b"12-10-26   3.0  4  GRT\r\n" * 20 + b"\x1a")):
            for room in (0, 10):
                with self.subTest(name, room=room):
                    self.write_log_bytes(before)
                    status, out, err = self.add(*ON, "--add", *OPERANDS,
                                                limit=len(before) + room)
                    self.assertEqual((status, out), (74, ""), err)
                    self.assertEqual(len(err.splitlines()), 1, err)
                    self.assertTrue(err.startswith("pellastrovin: IFR.DAT: "), err)
                    self.assertIn("File too large", err)
                    self.assertEqual(self.read(), before)
                    self.assertEqual(os.listdir(self.workdir), ["IFR.DAT"])

    def test_a_log_that_cannot_be_written_is_left_as_it_was(self):
        if shutil.which("setpriv") is None or os.geteuid() != 0:
            self.skipTest("needs setpriv and root, to run the program as nobody")
        # A directory nobody may not write, holding a log nobody may write: appending works,
        # writing a new file beside it does not; and a log nobody may not write at all.
        os.chmod(self.workdir, 0o755)
        if subprocess.run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                           PROGRAM, "--version"], capture_output=True).returncode != 0:
            self.skipTest("nobody cannot run the program here")
        cases = [
            ("read-only directory", b"A\r\n\x1aZ", 0o666, "cannot make a new file in "),
            ("read-only log", b"A\r\n", 0o644, "Permission denied"),
        ]
        for name, before, mode, reason in cases:
            with self.subTest(name):
                self.write_log_bytes(before)
                os.chmod(self.path(), mode)
                status, out, err = self.add(*ON, "--add", *OPERANDS, as_user=True)
                self.assertEqual((status, out), (73, ""), err)
                self.assertEqual(len(err.splitlines()), 1, err)
                self.assertTrue(err.startswith("pellastrovin: IFR.DAT: "), err)
                self.assertIn(reason, err)
                self.assertEqual(self.read(), before)
                self.assertEqual(os.listdir(self.workdir), ["IFR.DAT"])
        # Appending needs only the log itself: the same directory takes a plain add.
        self.write_log_bytes(b"A\r\n")
        os.chmod(self.path(), 0o666)
        status, _, err = self.add(*ON, "--add", *OPERANDS, as_user=True)
        self.assertEqual(status, 0, err)
        self.assertEqual(self.read(), b"A\r\n" + LINE.encode() + b"\r\n")

    def test_a_log_that_is_no_regular_file_is_refused_without_waiting(self):
        os.mkfifo(self.path())
        status, out, err = self.add(*ON, "--add", *OPERANDS)
        self.assertEqual((status, out), (73, ""))
        self.assertEqual(err, "pellastrovin: IFR.DAT: is a FIFO, not a regular file\n")
        os.remove(self.path())
        os.mkdir(self.path())
        status, _, err = self.add(*ON, "--add", *OPERANDS)
        self.assertEqual((status, err), (73, "pellastrovin: IFR.DAT: is a directory, not a "
                                             "regular file\n"))

    def test_takes_the_directory_and_the_day_given(self):
        os.mkdir(self.path("logbook"))
        self.write_log_bytes(b"06-10-26   3.0  4  SIM\r\n", "logbook/IFR.DAT")
        status, out, err = self.add("-C", "logbook", "--on", "2026-06-30", "--add", "today", "3",
                                    "2", "SIM")
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(out, "logbook/IFR.DAT:2: 06-30-26   3.0  2  SIM\n"
                              "IFR current through 2026-11-30 (153 days)\n")
        status, _, err = self.add("-C", "logbook", "--on", "2026-06-30", "--add", "2026-07-01",
                                  "3", "2", "SIM")
        self.assertEqual(status, 64)
        self.assertIn("DATE '2026-07-01' is after today, 2026-06-30", err)
        # A file's trouble names the log from where the program was started.
        os.remove(self.path("logbook/IFR.DAT"))
        os.mkfifo(self.path("logbook/IFR.DAT"))
        status, _, err = self.add("-C", "logbook", "--add", "today", "3", "2", "SIM")
        self.assertEqual((status, err),
                         (73, "pellastrovin: logbook/IFR.DAT: is a FIFO, not a regular file\n"))


if __name__ == "__main__":
    unittest.main()
