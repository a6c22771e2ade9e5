"""--on DATE in every mode and --history end to end: the day followed everywhere, the periods."""

import json
import os
import unittest

from harness import log_line
from test_status import AnswerTestCase

# Current from 14 February 2025 through June 2025 and from 10 March 2026 through August 2026,
# and again from an entry of May 2030, a date still to come.
LOG = [
    log_line("01-20-25", "3.0", 3, "GRT", "FRASCA"),
    log_line("02-14-25", "3.0", 3, "ACT", "C172"),
    log_line("03-10-26", "6.0", 6, "SIM", "C172"),
    log_line("05-10-30", "6.0", 6, "ACT", "C172"),
]


class HistoryTest(AnswerTestCase):

    def test_on_a_past_or_future_date_every_mode_follows_it(self):
        self.write_log(LOG)
        cases = [
            # date, status, its first line, the screens' verdict, lint's status
            ("2025-03-01", 0, "IFR current through 2025-06-30 (121 days)",
             "You are IFR current.  Currency will expire 6 months from: 02-14-25", 1),
            ("2025-09-15", 1, "IFR currency EXPIRED", "Your IFR currency has EXPIRED", 1),
            ("2030-06-01", 0, "IFR current through 2030-10-31 (152 days)",
             "You are IFR current.  Currency will expire 6 months from: 05-10-30", 0),
        ]
        for day, status, first_line, verdict, lint_status in cases:
            with self.subTest(day):
                code, out, err = self.run_program("--on", day, "--status")
                self.assertEqual((code, err), (status, ""), out)
                self.assertEqual(out.splitlines()[0], first_line)

                code, out, err = self.run_program(f"--on={day}", "--json")
                self.assertEqual((code, err), (status, ""), out)
                answer = self.json_of(out)
                self.assertEqual((answer["today"], answer["asOf"]), (day, True))
                self.assertEqual(answer["current"], status == 0)

                # The screens, written as plain lines with the output redirected.
                code, out, err = self.run_program("--on", day)
                self.assertEqual(code, 0, err)
                self.assertIn(verdict, out)

                # Until May 2030 the entry of that month is not flown yet.
                code, out, _ = self.run_program("--on", day, "--lint")
                self.assertEqual(code, lint_status, out)
                self.assertEqual("IFR.DAT:4:1: warning:" in out, lint_status == 1, out)

                code, out, err = self.run_program("--on", day, "--history")
                self.assertEqual((code, err), (status, ""), out)
                self.assertIn(f" through {day}" if status == 1 else "through: forecast",
                              out.splitlines()[-1])

        # Without --on the day is today's, and the JSON says so.
        code, out, _ = self.run_program("--json")
        answer = self.json_of(out)
        self.assertFalse(answer["asOf"])
        self.assertEqual(answer["today"], self.today.isoformat())

    def test_an_invalid_date_is_a_usage_error_in_every_mode(self):
        self.write_log(LOG)
        for mode in ([], ["--status"], ["--json"], ["--lint"], ["--history"]):
            for day, reason in (("2027-02-30", "is not a date"),
                                ("15/03/2027", "is not a date of the form YYYY-MM-DD"),
                                ("2100-01-01", "is outside 1900-01-01 to 2099-12-31")):
                with self.subTest(mode=mode, day=day):
                    code, out, err = self.run_program(*mode, "--on", day)
                    self.assertEqual((code, out), (64, ""))
                    self.assertEqual(err, f"pellastrovin: --on: {day} {reason}\n"
                                          "Try 'pellastrovin --help' for more information.\n")

    def test_the_history_lists_the_periods_oldest_first(self):
        # The file out of date order: the periods do not change.
        self.write_log([LOG[2], LOG[1], LOG[3], LOG[0]])
        code, out, err = self.run_program("--history", "--on", "2026-06-15")
        self.assertEqual((code, err), (0, ""))
        self.assertEqual(out.splitlines(), [
            "lapsed  from 2025-01-01 through 2025-02-13",
            "current from 2025-02-14 through 2025-06-30   (entry of 02-14-25, line 2)",
            "lapsed  from 2025-07-01 through 2026-03-09",
            "current from 2026-03-10 through 2026-08-31   (entry of 03-10-26, line 1; "
            "through: forecast)",
        ])
        code, out, _ = self.run_program("--history", "--month", "--on", "2025-08-15")
        self.assertEqual(code, 1)
        self.assertEqual(out.splitlines()[0].split(),
                         ["month", "ground", "trainer", "in", "flight", "total", "approaches",
                          "state"])
        self.assertEqual([row.split() for row in out.splitlines()[1:]], [
            ["2025-01", "3.0", "0.0", "3.0", "3", "lapsed"],
            ["2025-02", "3.0", "3.0", "6.0", "6", "current"],
            ["2025-03", "3.0", "3.0", "6.0", "6", "current"],
            ["2025-04", "3.0", "3.0", "6.0", "6", "current"],
            ["2025-05", "3.0", "3.0", "6.0", "6", "current"],
            ["2025-06", "3.0", "3.0", "6.0", "6", "current"],
            ["2025-07", "0.0", "3.0", "3.0", "3", "lapsed"],
            ["2025-08", "0.0", "0.0", "0.0", "0", "lapsed"],
        ])

    def test_the_history_exits_and_fails_as_the_status_does(self):
        self.write_log(LOG)
        # Current through 2026-08-31: 16 days after 2026-08-15.
        for warn, status in ((["--warn", "16"], 0), (["--warn=17"], 2)):
            with self.subTest(warn=warn):
                self.assertEqual(self.run_program("--history", "--on", "2026-08-15", *warn)[0],
                                 status)
        # A line years before the window that has no point stops the history, not the status.
        self.write_log(LOG + ["01-10-20   no point"])
        self.assertEqual(self.run_program("--status", "--on", "2026-06-15")[0], 0)
        code, out, err = self.run_program("--history", "--on", "2026-06-15")
        self.assertEqual((code, out), (5, ""))
        self.assertTrue(err.startswith("Illegal function call in module IFR"), err)
        self.assertEqual(err.splitlines()[1],
                         f"pellastrovin: IFR.DAT:{len(LOG) + 1}:12: the hours have no decimal "
                         "point")
        code, out, err = self.run_program("--history", "--json", "--on", "2026-06-15")
        self.assertEqual((code, err), (5, ""))
        self.assertEqual(self.json_of(out)["error"]["number"], 5)
        os.remove(os.path.join(self.workdir, "IFR.DAT"))
        code, out, err = self.run_program("--history")
        self.assertEqual((code, out), (53, ""))
        self.assertEqual(err.splitlines()[0], "File not found in module IFR      at address 1000:0010")

    def test_the_history_joins_the_json_answer(self):
        self.write_log(LOG)
        code, out, err = self.run_program("--history", "--json", "--on", "2026-06-15")
        self.assertEqual((code, err), (0, ""))
        answer = self.json_of(out)
        self.assertEqual(answer["currentThrough"], "2026-08-31")
        self.assertEqual(answer["history"][-1], {
            "state": "current", "from": "2026-03-10", "through": "2026-08-31",
            "entry": {"line": 3, "date": "03-10-26"}})
        self.assertEqual([period["state"] for period in answer["history"]],
                         ["lapsed", "current", "lapsed", "current"])
        # The entry of the 14th counts from that day on.
        code, out, _ = self.run_program("--history", "--month", "--json", "--on", "2025-02-14")
        self.assertEqual(self.json_of(out)["months"], [
            {"month": "2025-01", "groundTrainerHours": 3.0, "inFlightHours": 0.0,
             "totalHours": 3.0, "approaches": 3, "current": False},
            {"month": "2025-02", "groundTrainerHours": 3.0, "inFlightHours": 3.0,
             "totalHours": 6.0, "approaches": 6, "current": True},
        ])


if __name__ == "__main__":
    unittest.main()
