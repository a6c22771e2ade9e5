"""The review pages in a real terminal: the table, pages that fit the screen, short and odd lines."""

import time
import unittest

from harness import ProgramTestCase, log_date, log_line, months_back

INDENT = " " * 19
TOP = INDENT + "╔════════╤═════╤═════╤═══════╤════════════╗"
HEADING = INDENT + "║  Date  │ Hrs │ App │ Ac/Gt │ Type(s)    ║"
MIDDLE = INDENT + "╠════════╪═════╪═════╪═══════╪════════════╣"
BOTTOM = INDENT + "╚════════╧═════╧═════╧═══════╧════════════╝"
PROMPT = "(C)ontinue, (Q)uit?"


class ReviewPagerTest(ProgramTestCase):

    def entries(self, count, months_ago=1):
        """`count` in-window lines, numbered by their aircraft field so each row can be told."""
        first = months_back(self.today, months_ago)
        return [log_line(log_date(first.replace(day=1 + index % 28)), "1.0", 1, "ACT",
                         f"N{index + 1:04d}") for index in range(count)]

    def table_row(self, line):
        date, hours, approaches, type_code = line[0:8], line[10:14], line[15:18], line[19:22]
        aircraft = line[27:38]
        return (INDENT + "║" + date + "│ " + hours + "│  " + approaches + "│  " + type_code
                + "  │ " + aircraft + " " * (11 - len(aircraft)) + "║").rstrip()

    def open_review(self, lines, line_end="\r\n"):
        self.write_log(lines, line_end)
        terminal = self.start()
        terminal.wait_for_text("(R)eview or (Q)uit?")
        terminal.send_keys("r")
        return terminal

    def wait_for_end(self, terminal):
        self.assertEqual(terminal.exit_status(), 0)
        self.assertTrue(terminal.mode_restored())
        return terminal.rows()

    def test_no_entries_gives_one_empty_table_and_the_end(self):
        old = months_back(self.today, 7)
        terminal = self.open_review([log_line(log_date(old), "1.0", 1, "ACT", "C172")])
        rows = self.wait_for_end(terminal)
        self.assertEqual(rows[:6], [TOP, HEADING, MIDDLE, BOTTOM, "", ""])
        self.assertNotIn(PROMPT, rows)

    def page(self, lines, prompt=True):
        """The rows of a page listing `lines`, from the top: the heading, the entries, the bottom,
        an empty line and, unless it is the last page, the prompt."""
        return ([TOP, HEADING, MIDDLE] + [self.table_row(line) for line in lines] + [BOTTOM, ""]
                + ([PROMPT] if prompt else []))

    def test_exactly_17_entries_fill_one_page_and_end(self):
        lines = self.entries(17)
        rows = self.wait_for_end(self.open_review(lines))
        self.assertEqual(rows[:24], self.page(lines, prompt=False) + ["", ""])

    def test_17_entries_then_old_lines_prompt_and_then_show_an_empty_page(self):
        old = months_back(self.today, 8)
        lines = self.entries(17) + [log_line(log_date(old), "1.0", 1, "ACT", "OLD")] * 3
        terminal = self.open_review(lines)
        rows = terminal.wait_for_text(PROMPT)
        # The whole page is in sight, and the cursor waits on row 24 below the prompt.
        self.assertEqual(rows[:24], self.page(lines[:17]) + [""])
        self.assertEqual(terminal.cursor(), (24, 1))
        terminal.send_keys("x", "F2", "M-c", "C-c")
        self.assertTrue(terminal.still_running())
        terminal.send_keys("c")
        rows = self.wait_for_end(terminal)
        self.assertEqual(rows[:6], [TOP, HEADING, MIDDLE, BOTTOM, "", ""])

    def test_18_entries_give_two_pages(self):
        lines = self.entries(18)
        terminal = self.open_review(lines)
        terminal.wait_for_text(PROMPT)
        terminal.send_keys("C")
        rows = self.wait_for_end(terminal)
        self.assertEqual(rows[:7], self.page(lines[17:], prompt=False) + [""])

    def pages_seen(self, terminal):
        """Turns every page with C; gives the screen as it stands at each prompt and at the end."""
        screens = []
        while True:
            rows = terminal.wait_for(lambda now: PROMPT in now or not terminal.still_running(),
                                     what="a page")
            if PROMPT not in rows:
                screens.append(self.wait_for_end(terminal))
                return screens
            screens.append(rows)
            terminal.send_keys("c")
            terminal.wait_for(lambda now, before=rows: now != before, what="the next page")

    def test_every_entry_and_the_heading_are_seen_at_any_size(self):
        # 17 entries a page at 80x25; a smaller terminal gets pages that fit it, the last one
        # seen from its top: 13 at 80x20, 5 at 80x12.
        for rows, per_page in ((25, 17), (20, 13), (12, 5)):
            with self.subTest(rows=rows):
                lines = self.entries(50 if rows == 25 else 24)
                self.write_log(lines)
                terminal = self.start(rows=rows)
                terminal.wait_for_text("(R)eview or (Q)uit?")
                terminal.send_keys("r")
                screens = self.pages_seen(terminal)
                pages = [lines[at:at + per_page] for at in range(0, len(lines), per_page)]
                self.assertEqual(len(screens), len(pages))
                for number, (screen, listed) in enumerate(zip(screens, pages), 1):
                    last = number == len(pages)
                    self.assertEqual(screen[:rows], (self.page(listed, prompt=not last)
                                                     + [""] * rows)[:rows], f"page {number}")
                self.assertEqual(terminal.cursor()[0], len(pages[-1]) + 6)
                terminal.close()

    def test_a_paste_is_no_key_at_either_prompt(self):
        paste = b"\x1b[200~qrcQRC\x1b[201~"
        self.write_log(self.entries(30))
        terminal = self.start()
        summary = terminal.wait_for_text("(R)eview or (Q)uit?")
        terminal.send_bytes(paste)
        time.sleep(0.4)
        self.assertTrue(terminal.still_running())
        self.assertEqual(terminal.rows(), summary)
        terminal.send_keys("r")
        page = terminal.wait_for_text(PROMPT)
        terminal.send_bytes(paste)
        time.sleep(0.4)
        self.assertEqual(terminal.rows(), page)
        terminal.send_keys("q")
        self.assertEqual(self.wait_for_end(terminal)[:23], page[:23])

    def test_q_at_the_review_prompt_ends_with_the_page_left(self):
        terminal = self.open_review(self.entries(30))
        before = terminal.wait_for_text(PROMPT)
        terminal.send_keys("q")
        self.assertEqual(self.wait_for_end(terminal)[:23], before[:23])

    def test_mouse_and_terminal_reports_act_at_neither_prompt(self):
        # What a terminal sends that no key typed: old-style mouse clicks whose column or row
        # byte is an accepted letter, OSC, DCS and APC strings holding letters, and CSI and SS3
        # as the encoded C1 controls of UTF-8, followed by a letter.
        reports = [b"\x1b[M !Q", b"\x1b[M R%", b"\x1b[M#Cq", b"\x1b]0;Qx\x07",
                   b"\x1b]11;rgb:0000/0000/0000\x1b\\", b"\x1bP1$r0;Rm\x1b\\", b"\x1b_Gcq\x1b\\",
                   b"\xc2\x9bR", b"\xc2\x8fR", b"\xc2\x9bQ", b"\xc2\x8fC"]
        self.write_log(self.entries(30))
        terminal = self.start()
        for prompt in ("(R)eview or (Q)uit?", PROMPT):
            with self.subTest(prompt=prompt):
                if prompt == PROMPT:
                    terminal.send_keys("r")
                before = terminal.wait_for_text(prompt)
                for report in reports:
                    terminal.send_bytes(report)
                time.sleep(0.7)  # past the wait for the rest of a sequence
                self.assertTrue(terminal.still_running())
                self.assertEqual(terminal.rows(), before)
        terminal.send_keys("q")
        self.assertEqual(self.wait_for_end(terminal)[:23], before[:23])

    def test_short_lines_and_skipped_lines(self):
        day = log_date(months_back(self.today, 1))
        lines = [
            day + "   1.5  2  GRT",  # ends after the type code: the aircraft is padded
            day + "  .5 1",          # shorter: fields cut short, a narrower row
            "",                       # month 0: neither listed nor counted
            "00-01-26   1.0  1  ACT     ZERO",
            log_line(log_date(months_back(self.today, 6)), "1.0", 1, "ACT", "OUTSIDE"),
        ]
        rows = self.wait_for_end(self.open_review(lines))
        self.assertEqual(rows[3], INDENT + "║" + day + "│  1.5│   2 │  GRT  │ " + " " * 11 + "║")
        self.assertEqual(rows[4], INDENT + "║" + day + "│ .5 1│  " + "│  " + "  │ "
                         + " " * 11 + "║")
        self.assertEqual(rows[5], BOTTOM)

    def test_escape_sequences_in_the_aircraft_field_are_shown_not_obeyed(self):
        day = log_date(months_back(self.today, 1))
        hostile = day + "   1.0  1  ACT     \x1b[2J\x1b[31mX\x07"
        terminal = self.open_review([hostile] + self.entries(1))
        rows = self.wait_for_end(terminal)
        self.assertEqual(rows[:3], [TOP, HEADING, MIDDLE])  # nothing was cleared
        # Every byte of the field is a glyph, the bell's too, so the field of 11 shows 11.
        self.assertEqual(rows[3], INDENT + "║" + day + "│  1.0│   1 │  ACT  │ ←[2J←[31mX•║")
        red = [cell for cell in terminal.styled_rows()[3] if cell.foreground != "default"]
        self.assertEqual(red, [])

    def test_a_page_started_small_stays_whole_once_the_terminal_grows(self):
        lines = self.entries(30)
        self.write_log(lines)
        for columns, rows in ((60, 20), (80, 24)):
            with self.subTest(size=(columns, rows)):
                small = self.start(columns=columns, rows=rows)
                small.wait_for_text("(R)eview or (Q)uit?")
                small.send_keys("r")
                shown = small.wait_for_text(PROMPT, timeout=3)
                page = [row[:columns].rstrip() for row in self.page(lines[:rows - 7])]
                self.assertEqual(shown[:rows], page + [""])
                self.assertEqual(small.cursor()[0], rows)
                small.resize(80, 25)
                small.wait_for(lambda now, page=self.page(lines[:rows - 7]):
                               now[:len(page)] == page, what="the whole page")
                small.close()

    def test_a_dumb_terminal_gets_pages_that_fit_its_rows(self):
        self.write_log(self.entries(30))
        for rows, pages in ((25, [17, 13]), (20, [13, 13, 4])):
            with self.subTest(rows=rows):
                status, output = self.run_on_pty(b"r" + b"c" * len(pages), env={"TERM": "dumb"},
                                                 rows=rows)
                self.assertEqual(status, 0)
                text = output.decode("utf-8")
                self.assertNotIn("\x1b", text)
                listed = [part.count("│ N0") for part in text.split(PROMPT)]
                self.assertEqual(listed, pages)

    def test_redirected_keys_list_every_entry_also_those_scrolled_off(self):
        lines = self.entries(30)
        self.write_log(lines)
        status, transcript = self.run_redirected(b"rc")
        self.assertEqual(status, 0)
        listed = [line for line in transcript.split("\n") if "N0" in line]
        self.assertEqual(listed, [self.table_row(line) for line in lines])
        # Every row the screen showed, the prompts answered by keys already waiting included.
        prompts = [line for line in transcript.split("\n") if "(Q)uit?" in line]
        self.assertEqual(prompts, ["(R)eview or (Q)uit?", PROMPT])


    def test_control_bytes_in_the_fields_keep_each_row_whole_and_once_in_the_transcript(self):
        lines = self.entries(5)
        # Byte 11 (home) in the aircraft field, 12 (clear) in the date, 9 (tab) and 28 (cursor
        # right) in the type code: each is shown as its glyph and moves nothing.
        lines[2] = lines[2][:27] + "N0003\x0bCD"
        lines[3] = lines[3][:5] + "\x0c" + lines[3][6:19] + "A\x09\x1c" + lines[3][22:]
        self.write_log(lines)
        status, transcript = self.run_redirected(b"r")
        self.assertEqual(status, 0)
        review = transcript.split("\n")
        review = review[review.index(TOP):]
        shown = [line.replace("\x0b", "♂").replace("\x0c", "♀").replace("\x09", "○")
                 .replace("\x1c", "∟") for line in lines]
        # The empty line after the bottom row, and the end of the last line.
        self.assertEqual(review, [TOP, HEADING, MIDDLE] + [self.table_row(line) for line in shown]
                         + [BOTTOM, "", ""])

if __name__ == "__main__":
    unittest.main()
