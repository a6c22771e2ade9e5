"""The summary screen in a real terminal: rows, colours, the bell's verdict, keys and the end."""

import calendar
import os
import shlex
import subprocess
import time
import unittest

from harness import PROGRAM, ProgramTestCase, log_date, log_line, months_back

BOX_TOP = " " * 15 + "╔" + "═" * 16 + "╤" + "═" * 11 + "╤" + "═" * 7 + "╤" + "═" * 12 + "╗"
BOX_HEADING = " " * 15 + "║ Ground Trainer │ In Flight │ Total │ Approaches ║"
BOX_MIDDLE = " " * 15 + "╠" + "═" * 16 + "╪" + "═" * 11 + "╪" + "═" * 7 + "╪" + "═" * 12 + "╣"
BOX_BOTTOM = " " * 15 + "╚" + "═" * 16 + "╧" + "═" * 11 + "╧" + "═" * 7 + "╧" + "═" * 12 + "╝"
PROMPT = "(R)eview or (Q)uit?"
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]


def centred(text):
    """`text` behind 40 minus half its length in blanks, an exact half going to the even one."""
    return " " * round(40 - len(text) / 2) + text


def totals_row(ground, flight, total, approaches):
    return (" " * 15 + "║      " + ground + "      │    " + flight + "   │  " + total + " │    "
            + approaches + "     ║")


class SummaryScreenTest(ProgramTestCase):

    def entry(self, months_ago, hours, approaches, type_code, day=5):
        date = months_back(self.today, months_ago).replace(day=day)
        return log_line(log_date(date), hours, approaches, type_code, "C172")

    def show_summary(self, lines, env=None):
        self.write_log(lines)
        terminal = self.start(env=env)
        terminal.wait_for_text(PROMPT)
        return terminal

    def expected_banner(self):
        first = months_back(self.today, 5)
        return [
            " " * 34 + "Pellastrovin",
            " " * 34 + "Version 1.0",
            "",
            " " * 28 + "Instrument currency from IFR.DAT",
            " " * 28 + f"Months counted: {MONTHS[first.month - 1]} {first.year} - "
            f"{MONTHS[self.today.month - 1]} {self.today.year}",
            "",
        ]

    def current_through(self, months_ahead):
        """Row 14 of a log current through the last day of the month `months_ahead` from now."""
        month = months_back(self.today, -months_ahead)
        last_day = calendar.monthrange(month.year, month.month)[1]
        return centred(f"Current through {last_day} {MONTHS[month.month - 1]} {month.year}.")

    def red_columns(self, terminal, row):
        """The 1-based columns of `row` whose visible characters are drawn in bright red (a
        blank shows no foreground, so blanks are left out)."""
        cells = terminal.styled_rows()[row - 1]
        return [index + 1 for index, cell in enumerate(cells)
                if cell.foreground == "bright-red" and cell.char != " "]

    def test_summaries_row_by_row_with_the_short_totals_in_red(self):
        in_flight_separator_and_value = list(range(27, 42))  # the "│" in 33 and 38-41
        total_value = list(range(48, 52))
        approaches_value = list(range(58, 61))
        cases = [
            ("empty log", [],
             totals_row(" 0.0", " 0.0", " 0.0", "  0"),
             " " * 26 + "Your IFR currency has EXPIRED",
             centred("Still needed: 3.0 hours in flight, 3.0 hours of either kind, 6 approaches."),
             in_flight_separator_and_value + total_value + approaches_value),
            # Last month's entries stay in the window of each of the next four months.
            ("all minimums met", [self.entry(1, "2.0", 1, "GRT"), self.entry(1, "4.0", 5, "ACT")],
             totals_row(" 2.0", " 4.0", " 6.0", "  6"),
             " " * 7 + "You are IFR current.  Currency will expire 6 months from: "
             + log_date(months_back(self.today, 1).replace(day=5)),
             self.current_through(4),
             []),
            ("only in flight short", [self.entry(2, "4.0", 4, "GRT"), self.entry(1, "2.5", 4, "SIM")],
             totals_row(" 4.0", " 2.5", " 6.5", "  8"),
             " " * 26 + "Your IFR currency has EXPIRED",
             centred("Still needed: 0.5 hours in flight."),
             in_flight_separator_and_value),
            # The 0.1 hours of three months ago leave the window after two more months.
            ("exact decimal sum of 0.1, 2.1 and 0.8 meets three hours",
             [self.entry(3, "0.1", 2, "ACT"), self.entry(2, "2.1", 2, "SIM"),
              self.entry(1, "0.8", 2, "ACT"), self.entry(1, "3.0", 0, "GRT")],
             totals_row(" 3.0", " 3.0", " 6.0", "  6"),
             " " * 7 + "You are IFR current.  Currency will expire 6 months from: "
             + log_date(months_back(self.today, 1).replace(day=5)),
             self.current_through(2),
             []),
        ]
        for name, lines, totals, verdict, forecast, red in cases:
            with self.subTest(name):
                terminal = self.show_summary(lines)
                rows = terminal.rows()
                self.assertEqual(rows[:6], self.expected_banner())
                self.assertEqual(rows[6:16], [BOX_TOP, BOX_HEADING, BOX_MIDDLE, totals,
                                              BOX_BOTTOM, "", verdict, forecast, "", PROMPT])
                self.assertEqual(rows[16:], [""] * 9)
                # The box frame stays in the normal colour; only the short items are red.
                self.assertEqual(self.red_columns(terminal, 10),
                                 [column for column in red if totals[column - 1] != " "])
                for row in (1, 7, 8, 9, 11, 13, 14, 16):
                    self.assertEqual(self.red_columns(terminal, row), [])
                self.assertEqual(terminal.cursor(), (16, 21))
                terminal.send_keys("q")
                self.assertEqual(terminal.exit_status(), 0)
                # The shell's prompt goes on a fresh line below the program's.
                self.assertEqual(terminal.cursor(), (17, 1))
                terminal.close()

    def test_the_banner_names_the_log_read(self):
        self.write_log([self.entry(1, "2.0", 1, "GRT")], name="ifr.dat")
        terminal = self.start()
        rows = terminal.wait_for_text(PROMPT)
        self.assertEqual(rows[3], " " * 28 + "Instrument currency from ifr.dat")
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)

    def test_no_color_marks_the_short_totals_in_reverse_instead_of_red(self):
        lines = [self.entry(2, "4.0", 4, "GRT"), self.entry(1, "2.5", 4, "SIM")]
        coloured = self.show_summary(lines).rows()
        self.terminal.close()
        for value in ("1", "true"):
            with self.subTest(NO_COLOR=value):
                terminal = self.show_summary(lines, env={"NO_COLOR": value})
                self.assertEqual(terminal.rows(), coloured)
                cells = terminal.styled_rows()
                self.assertEqual({cell.foreground for row in cells for cell in row}, {"default"})
                # The in-flight separator and value; the total of 6.5 meets its minimum.
                self.assertEqual([index + 1 for index, cell in enumerate(cells[9]) if cell.reverse],
                                 [33, 39, 40, 41])
                for row in cells[:9] + cells[10:]:
                    self.assertFalse(any(cell.reverse for cell in row))
                terminal.send_keys("q")
                self.assertEqual(terminal.exit_status(), 0)
                terminal.close()

    def test_row_15_says_in_light_red_how_many_lines_lint_would_name(self):
        lines = [self.entry(1, "2.0", 1, "GRT"), self.entry(1, "4.0", 5, "ACT"),
                 self.entry(1, "2.0", 1, "sim"),
                 self.entry(1, "2.0", 1, "SIM").replace("  2.0", "\t2.0", 1),
                 " " + self.entry(1, "1.5", 1, "ACT")]
        text = "3 lines of IFR.DAT look wrong: pellastrovin --lint names them."
        row = centred(text)
        start = len(row) - len(text) + 1
        terminal = self.show_summary(lines)
        rows = terminal.rows()
        self.assertEqual(rows[12:16], [rows[12], self.current_through(4), row, PROMPT])
        self.assertEqual(self.red_columns(terminal, 15),
                         [start + index for index, char in enumerate(text) if char != " "])
        self.assertEqual(terminal.cursor(), (16, 21))
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)
        terminal.close()
        # Without colours its characters are in reverse video instead.
        terminal = self.show_summary(lines, env={"NO_COLOR": "1"})
        cells = terminal.styled_rows()[14]
        self.assertEqual([index + 1 for index, cell in enumerate(cells) if cell.reverse],
                         [start + index for index, char in enumerate(text) if char != " "])
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)
        terminal.close()
        # A clean log leaves the row empty, as the other summaries show.
        self.assertEqual(self.show_summary(lines[:2]).rows()[14], "")

    def test_a_locale_that_is_not_utf8_draws_the_box_in_the_terminals_line_drawing(self):
        terminal = self.show_summary([self.entry(1, "2.5", 4, "SIM")],
                                     env={"LANG": "C", "LC_ALL": "C"})
        single = str.maketrans("═║╔╗╠╣╚╝╤╪╧", "─│┌┐├┤└┘┬┼┴")
        drawn = terminal.drawn_rows()
        self.assertEqual(drawn[6:11], [BOX_TOP.translate(single), BOX_HEADING.translate(single),
                                       BOX_MIDDLE.translate(single),
                                       totals_row(" 0.0", " 2.5", " 2.5", "  4").translate(single),
                                       BOX_BOTTOM.translate(single)])
        self.assertEqual(drawn[:6], self.expected_banner())
        self.assertEqual(drawn[15], PROMPT)
        terminal.send_keys("q")
        self.assertEqual(terminal.exit_status(), 0)

    def test_q_and_Q_end_with_the_summary_left_and_the_terminal_mode_restored(self):
        for key in ("q", "Q"):
            with self.subTest(key=key):
                terminal = self.show_summary([self.entry(0, "1.5", 2, "SIM")])
                before = terminal.rows()
                terminal.send_keys(key)
                self.assertEqual(terminal.exit_status(), 0)
                self.assertTrue(terminal.mode_restored())
                self.assertTrue(terminal.cursor_visible())
                self.assertEqual(terminal.rows()[:16], before[:16])
                terminal.close()

    def test_keys_that_are_not_accepted_leave_the_prompt_waiting(self):
        terminal = self.show_summary([self.entry(0, "1.5", 2, "SIM")])
        before = terminal.rows()
        for key in ("x", "F1", "M-r", "M-q", "C-c", "Escape", "Up", "Enter", "C-z", "C-\\"):
            terminal.send_keys(key)
        time.sleep(0.5)
        self.assertTrue(terminal.still_running())
        self.assertEqual(terminal.rows(), before)
        terminal.send_keys("Q")
        self.assertEqual(terminal.exit_status(), 0)

    def test_redirected_input_feeds_the_prompt_and_its_end_ends_the_run(self):
        self.write_log([self.entry(0, "1.5", 2, "SIM")])
        for keys in (b"x\r\nq", b"x", b""):
            with self.subTest(keys=keys):
                status, transcript = self.run_redirected(keys)
                self.assertEqual(status, 0)
                lines = transcript.split("\n")
                self.assertEqual(lines[0], " " * 34 + "Pellastrovin")
                self.assertIn(" " * 26 + "Your IFR currency has EXPIRED", lines)
                self.assertEqual(lines[-2:], [PROMPT, ""])

    def test_the_shell_prompt_comes_on_a_fresh_line_when_the_keys_run_out(self):
        self.write_log([self.entry(0, "1.5", 2, "SIM")])
        terminal = self.start(f"printf x | {shlex.quote(PROGRAM)}")
        self.assertEqual(terminal.exit_status(), 0)
        self.assertEqual(terminal.rows()[15], PROMPT)
        self.assertEqual(terminal.cursor(), (17, 1))

    def test_the_input_after_the_key_that_ends_the_run_is_left_for_the_next_reader(self):
        self.write_log([self.entry(0, "1.5", 2, "SIM")])
        with open(os.path.join(self.workdir, "keys"), "wb") as keys:
            keys.write(b"xqnext\n")
        program = shlex.quote(PROGRAM)
        for name, command in (("a pipe", f"cat keys | {{ {program} >/dev/null; cat; }}"),
                              ("a file", f"{{ {program} >/dev/null; cat; }} <keys")):
            with self.subTest(name):
                result = subprocess.run(["sh", "-c", command], cwd=self.workdir,
                                        capture_output=True, timeout=10)
                self.assertEqual((result.returncode, result.stdout), (0, b"next\n"))

    def test_the_bell_rings_after_the_expired_verdict_is_shown(self):
        self.write_log([])
        for typed, then in ((b"", None), (b"r", b"Type(s)")):
            with self.subTest(typed=typed):
                status, output = self.run_on_pty(typed, until=b"(Q)uit?")
                self.assertEqual(status, 0)
                verdict = output.find(b"EXPIRED")
                prompt = output.find(b"(Q)uit?")
                bell = output.find(b"\x07")
                self.assertTrue(0 <= verdict < prompt < bell, output)
                if then is not None:  # the summary was shown before the review replaced it
                    self.assertLess(bell, output.find(then))

    def test_a_dumb_terminal_hears_the_bell_and_keeps_the_cursor_behind_the_prompt(self):
        self.write_log([])
        status, output = self.run_on_pty(until=b"(Q)uit?", env={"TERM": "dumb"})
        self.assertEqual(status, 0)
        self.assertIn(b"\r\n\r\n(R)eview or (Q)uit? \x07", output)
        self.assertNotIn(b"\x1b", output)


if __name__ == "__main__":
    unittest.main()
