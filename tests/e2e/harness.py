"""Drives the built program inside a real terminal emulator (tmux) and reads back its screen."""

import datetime
import fcntl
import os
import pty
import re
import shlex
import shutil
import struct
import subprocess
import tempfile
import termios
import time
import unittest
from dataclasses import dataclass

PROGRAM = os.environ.get("PELLASTROVIN_BIN", "")
# A stop only stops a job of a job-control shell: this runs the program as one.
AS_JOB = "python3 " + shlex.quote(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                               "foreground.py")) + " " + shlex.quote(PROGRAM)
_session_counter = 0


def log_line(date, hours, approaches, type_code, aircraft=""):
    """One log line in the usual layout: date 1-8, hours 11-14, approaches 16-17, type 20-22,
    aircraft from column 28."""
    return f"{date:8}  {hours:>4} {approaches:>2}  {type_code:3}     {aircraft}"


def months_back(today, count):
    """The first day of the month `count` months before the month of `today`."""
    index = today.year * 12 + (today.month - 1) - count
    return datetime.date(index // 12, index % 12 + 1, 1)


def log_date(day):
    """A date as the log writes it: MM-DD-YY."""
    return day.strftime("%m-%d-%y")


def _read(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


@dataclass
class Cell:
    char: str
    foreground: str  # "default", or an SGR colour name such as "bright-red"
    reverse: bool = False


_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_COLOUR_NAMES = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]


def parse_styled_row(text):
    """Splits one row of `capture-pane -e` output into cells with their foreground colour."""
    cells = []
    foreground = "default"
    bold = False
    reverse = False
    position = 0
    text = text.replace(_SHIFT_OUT, "").replace(_SHIFT_IN, "")
    for match in _SGR.finditer(text):
        for char in text[position:match.start()]:
            cells.append(Cell(char, _shown(foreground, bold), reverse))
        position = match.end()
        codes = [int(c) for c in re.split(r"[;:]", match.group(1)) if c != ""] or [0]
        index = 0
        while index < len(codes):
            code = codes[index]
            if code == 0:
                foreground, bold, reverse = "default", False, False
            elif code == 1:
                bold = True
            elif code == 7:
                reverse = True
            elif code == 27:
                reverse = False
            elif code == 22:
                bold = False
            elif 30 <= code <= 37:
                foreground = _COLOUR_NAMES[code - 30]
            elif code == 39:
                foreground = "default"
            elif 90 <= code <= 97:
                foreground = "bright-" + _COLOUR_NAMES[code - 90]
            elif code == 38 and index + 2 < len(codes) and codes[index + 1] == 5:
                value = codes[index + 2]
                if value < 8:
                    foreground = _COLOUR_NAMES[value]
                elif value < 16:
                    foreground = "bright-" + _COLOUR_NAMES[value - 8]
                else:
                    foreground = f"colour{value}"
                index += 2
            index += 1
    for char in text[position:]:
        cells.append(Cell(char, _shown(foreground, bold), reverse))
    return cells


_SHIFT_OUT, _SHIFT_IN = "\x0e", "\x0f"
_DESIGNATE = re.compile(r"\x1b([()])([0B])")
_LINE_DRAWING = dict(zip("qxlkmjtuwvn", "─│┌┐└┘├┤┬┴┼"))


def with_line_drawing(lines):
    """Rows of `capture-pane -e` as the pane draws them: what is written in the line-drawing set
    (shifted out to G1, which the pane's enacs makes line drawing, or with G0 designated as line
    drawing) becomes the lines it shows, and colours are dropped. The capture names a set once
    where it starts, so the set in use carries over from row to row."""
    drawing = {"(": False, ")": True}
    shifted_out = False
    shown_rows = []
    for line in lines:
        shown = ""
        position = 0
        while position < len(line):
            designation = _DESIGNATE.match(line, position)
            sgr = _SGR.match(line, position)
            char = line[position]
            if designation:
                drawing[designation.group(1)] = designation.group(2) == "0"
                position = designation.end()
                continue
            if sgr:
                position = sgr.end()
                continue
            if char in (_SHIFT_OUT, _SHIFT_IN):
                shifted_out = char == _SHIFT_OUT
            elif drawing[")" if shifted_out else "("]:
                shown += _LINE_DRAWING.get(char, char)
            else:
                shown += char
            position += 1
        shown_rows.append(shown.rstrip())
    return shown_rows


def _shown(foreground, bold):
    if bold and foreground in _COLOUR_NAMES:
        return "bright-" + foreground
    return foreground


class Terminal:
    """One tmux server with one 80x25 window running a shell command; torn down on close."""

    def __init__(self, workdir, command, columns=80, rows=25, env=None):
        global _session_counter
        _session_counter += 1
        self.socket = f"pel-e2e-{os.getpid()}-{_session_counter}"
        self.workdir = workdir
        for stale in (".status", ".mode-before", ".mode-after"):
            if os.path.exists(os.path.join(workdir, stale)):
                os.remove(os.path.join(workdir, stale))
        environment = {"TERM": "tmux-256color", "LANG": "C.UTF-8", "LC_ALL": "C.UTF-8"}
        environment.update(env or {})
        exports = " ".join(f"{k}={shlex.quote(v)}" for k, v in environment.items())
        # The wrapper records the terminal mode before and after the run and the exit status,
        # then keeps the pane open so the last screen can be read.
        script = (
            f"cd {shlex.quote(workdir)} && export {exports} && "
            "stty -g > .mode-before; "
            f"{command}; echo $? > .status; stty -g > .mode-after; exec sleep 100000"
        )
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", str(columns), "-y", str(rows),
                   "-s", "main", "sh", "-c", script)
        self._tmux("set-option", "-g", "status", "off")

    def _tmux(self, *args, check=True):
        result = subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True,
                                text=True, check=False)
        if check and result.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)} failed: {result.stderr}")
        return result.stdout

    def close(self):
        self._tmux("kill-server", check=False)

    def rows(self):
        """The visible rows as plain text, trailing blanks removed."""
        text = self._tmux("capture-pane", "-p", "-t", "main")
        lines = text.split("\n")
        return [line.rstrip() for line in lines[: self.height()]]

    def styled_rows(self):
        """The visible rows as cells with their foreground colours."""
        text = self._tmux("capture-pane", "-p", "-e", "-t", "main")
        return [parse_styled_row(line) for line in text.split("\n")[: self.height()]]

    def drawn_rows(self):
        """The visible rows as the pane draws them, with its line-drawing set shown as lines."""
        text = self._tmux("capture-pane", "-p", "-e", "-t", "main")
        return with_line_drawing(text.split("\n")[: self.height()])

    def height(self):
        return int(self._tmux("display-message", "-p", "-t", "main", "#{pane_height}"))

    def cursor(self):
        """The terminal's cursor as (row, column), both counted from 1."""
        x, y = self._tmux("display-message", "-p", "-t", "main",
                          "#{cursor_x} #{cursor_y}").split()
        return int(y) + 1, int(x) + 1

    def cursor_visible(self):
        flag = self._tmux("display-message", "-p", "-t", "main", "#{cursor_flag}").strip()
        return flag == "1"

    def send_keys(self, *keys):
        """Sends tmux key names (such as "q", "F1", "M-r", "C-c") one after the other."""
        for key in keys:
            self._tmux("send-keys", "-t", "main", key)

    def send_bytes(self, data):
        """Sends raw bytes as typed input."""
        self._tmux("send-keys", "-t", "main", "-H", *[f"{b:02x}" for b in data])

    def resize(self, columns, rows):
        self._tmux("resize-window", "-t", "main", "-x", str(columns), "-y", str(rows))

    def program_pid(self):
        """The pid of the program running under the wrapper shell, or None."""
        shell = self._tmux("display-message", "-p", "-t", "main", "#{pane_pid}").strip()
        result = subprocess.run(["pgrep", "-P", shell], capture_output=True, text=True)
        children = result.stdout.split()
        while children:
            pid = children.pop()
            try:
                name = _read(f"/proc/{pid}/comm").strip()
            # A child that ended meanwhile, such as the wrapper's stty: gone before the open, or
            # between the open and the read.
            except (FileNotFoundError, ProcessLookupError):
                continue
            if name == "pellastrovin":
                return int(pid)
            if name != "sleep":  # a wrapper: look among its children
                grandchildren = subprocess.run(["pgrep", "-P", pid], capture_output=True,
                                               text=True).stdout.split()
                children.extend(grandchildren)
        return None

    def wait_for_program(self, timeout=10.0):
        """The pid of the program once it has started."""
        deadline = time.monotonic() + timeout
        while (pid := self.program_pid()) is None:
            if time.monotonic() > deadline:
                raise AssertionError("the program did not start")
            time.sleep(0.02)
        return pid

    def wait_for(self, predicate, timeout=10.0, what="the screen"):
        """Polls the screen until predicate(rows) holds; fails with the last screen otherwise."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.rows()
            if predicate(rows):
                return rows
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for {what}; screen was:\n"
                                     + "\n".join(rows))
            time.sleep(0.05)

    def wait_for_text(self, text, timeout=10.0):
        return self.wait_for(lambda rows: any(text in row for row in rows), timeout, repr(text))

    def exit_status(self, timeout=10.0):
        """Waits for the program to end and returns its exit status as the shell saw it."""
        path = os.path.join(self.workdir, ".status")
        deadline = time.monotonic() + timeout
        while not (os.path.exists(path) and os.path.exists(os.path.join(self.workdir,
                                                                         ".mode-after"))):
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end; screen was:\n"
                                     + "\n".join(self.rows()))
            time.sleep(0.05)
        time.sleep(0.05)
        return int(_read(path).strip())

    def mode_restored(self):
        before = _read(os.path.join(self.workdir, ".mode-before"))
        after = _read(os.path.join(self.workdir, ".mode-after"))
        return before == after

    def still_running(self):
        return not os.path.exists(os.path.join(self.workdir, ".status"))

    def mode_before(self):
        """The terminal mode the wrapper recorded before the program started (stty -g)."""
        return _read(os.path.join(self.workdir, ".mode-before"))

    def pane_mode(self):
        """The pane's terminal mode now (stty -g)."""
        return subprocess.run(["stty", "-g", "-F", self._pane_tty()], capture_output=True,
                              text=True, check=True).stdout

    def write_to_pane(self, text):
        """Writes `text` to the pane's terminal, as a shell does while the program is stopped."""
        with open(self._pane_tty(), "w", encoding="utf-8") as pane:
            pane.write(text)

    def _pane_tty(self):
        return self._tmux("display-message", "-p", "-t", "main", "#{pane_tty}").strip()


class ProgramTestCase(unittest.TestCase):
    """A fresh directory per test, a log written into it, and the program run in tmux there."""

    def setUp(self):
        if not PROGRAM or not os.access(PROGRAM, os.X_OK):
            self.fail("PELLASTROVIN_BIN must name the built program")
        if shutil.which("tmux") is None:
            self.fail("tmux is needed for the end-to-end tests")
        self.workdir = tempfile.mkdtemp(prefix="pel-e2e-")
        self.terminal = None
        self._terminals = []
        self.today = datetime.date.today()

    def tearDown(self):
        for terminal in self._terminals:
            terminal.close()
        shutil.rmtree(self.workdir, ignore_errors=True)

    def write_log(self, lines, line_end="\r\n", name="IFR.DAT"):
        data = "".join(line + line_end for line in lines).encode("latin-1")
        self.write_log_bytes(data, name)

    def write_log_bytes(self, data, name="IFR.DAT"):
        with open(os.path.join(self.workdir, name), "wb") as log:
            log.write(data)

    def start(self, command=None, **kwargs):
        command = command or shlex.quote(PROGRAM)
        self.terminal = Terminal(self.workdir, command, **kwargs)
        self._terminals.append(self.terminal)
        return self.terminal

    def run_on_pty(self, typed=b"", until=None, env=None, timeout=10, rows=25):
        """Runs the program on a pseudo-terminal of 80 columns and `rows` rows with `typed`
        already typed; reads what it writes until `until` has come (then types q) or it ends.
        Returns (status, bytes)."""
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
        os.write(master, typed)
        environment = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        environment.update(env or {})
        process = subprocess.Popen([PROGRAM], stdin=slave, stdout=slave, stderr=slave,
                                   cwd=self.workdir, env=environment, start_new_session=True)
        os.close(slave)
        seen = b""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                chunk = os.read(master, 4096)
            except OSError:  # the program ended and closed the terminal
                break
            if not chunk:
                break
            seen += chunk
            if until is not None and until in seen:
                os.write(master, b"q")
                until = None
        status = process.wait(timeout=timeout)
        os.close(master)
        return status, seen

    def run_redirected(self, stdin_bytes, timeout=10):
        """Runs the program with standard input and output redirected; returns (status, text)."""
        result = subprocess.run([PROGRAM], input=stdin_bytes, capture_output=True,
                                cwd=self.workdir, timeout=timeout)
        return result.returncode, result.stdout.decode("utf-8")
