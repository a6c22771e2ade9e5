"""The layer check on a copy of the program's folders: an include placed as the compiler finds
it, beside the including file or from the root, one it cannot place, and one between the
program and the folders that check it, pass or fail as they should."""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCRIPT = ROOT / "scripts" / "check-layers.py"
LAYER_FOLDERS = ["app", "base", "console", "log", "terminal"]


class CheckLayersTest(unittest.TestCase):

    def setUp(self):
        self.scratch = pathlib.Path(tempfile.mkdtemp(prefix="pel-layers-"))
        self.addCleanup(shutil.rmtree, self.scratch)
        for folder in LAYER_FOLDERS:
            shutil.copytree(ROOT / folder, self.scratch / folder)
        for path in ["testkit/memory_file_system.h", "tests/log/log_lines.h",
                     "fuzz/fuzz_support.h", "bench/bench_lines.h", "share/notes.h"]:
            (self.scratch / path).parent.mkdir(parents=True, exist_ok=True)
            (self.scratch / path).write_text("#pragma once\n#include <cstddef>\n")

    def check(self):
        result = subprocess.run([sys.executable, str(SCRIPT), str(self.scratch)],
                                capture_output=True, text=True, timeout=60)
        return result.returncode, result.stdout

    def add_include(self, path, include):
        source = self.scratch / path
        text = source.read_text()
        first = text.index("#include")
        source.write_text(text[:first] + include + "\n" + text[first:])

    def test_the_program_as_it_is_passes(self):
        self.assertEqual(self.check()[0], 0)

    def test_includes_are_placed_as_the_compiler_finds_them(self):
        cases = [
            # A path up and across names console's file: log must not include it.
            ("log/log_entry.h", '#include "../console/summary_screen.h"',
             "log -> console (1 files)  WRONG: log/log_entry.h"),
            # Nothing of that name beside console's header: from the root it is the terminal
            # layer, which console must not include.
            ("console/summary_screen.h", '#include "terminal/keyboard_input.h"',
             "console -> terminal (1 files)  WRONG: console/summary_screen.h"),
            # Angled includes are found from the root alone.
            ("base/text.h", "#include <console/screen_writer.h>",
             "base -> console (1 files)  WRONG: base/text.h"),
            # Neither beside log's header nor from the root: no file to place.
            ("log/log_entry.h", '#include "summary_screen.h"',
             'CANNOT PLACE: log/log_entry.h: #include "summary_screen.h" names no file'),
            # A project file that lies in no layer.
            ("log/log_lint.cpp", '#include "share/notes.h"',
             "CANNOT PLACE: log/log_lint.cpp: share/notes.h lies in no layer"),
            # No program folder includes what checks the program, and the shared doubles
            # include none of the folders that use them.
            ("log/log_lint.cpp", '#include "testkit/memory_file_system.h"',
             "log -> testkit (1 files)  WRONG: log/log_lint.cpp"),
            ("base/text.h", '#include "tests/log/log_lines.h"',
             "base -> tests (1 files)  WRONG: base/text.h"),
            ("testkit/memory_file_system.h", '#include "fuzz/fuzz_support.h"',
             "testkit -> fuzz (1 files)  WRONG: testkit/memory_file_system.h"),
            # Nor does one of them include another's own files.
            ("bench/bench_lines.h", '#include "tests/log/log_lines.h"',
             "bench -> tests (1 files)  WRONG: bench/bench_lines.h"),
        ]
        for path, include, said in cases:
            with self.subTest(include):
                original = (self.scratch / path).read_text()
                self.add_include(path, include)
                status, out = self.check()
                (self.scratch / path).write_text(original)
                self.assertEqual(status, 1, out)
                self.assertIn(said, out.splitlines())

    def test_what_checks_the_program_includes_the_shared_doubles_and_the_program(self):
        self.add_include("tests/log/log_lines.h",
                         '#include "testkit/memory_file_system.h"\n#include "app/main.cpp"')
        self.add_include("fuzz/fuzz_support.h", '#include "log/log_entry.h"')
        self.add_include("testkit/memory_file_system.h", '#include "terminal/glyphs.h"')
        status, out = self.check()
        self.assertEqual(status, 0, out)
        for edge in ["tests -> testkit (1 files)", "tests -> app (1 files)",
                     "fuzz -> log (1 files)", "testkit -> terminal (1 files)"]:
            self.assertIn(edge, out.splitlines())

    def test_an_include_beside_the_file_in_its_own_folder_is_its_own(self):
        self.add_include("console/review_pager.cpp", '#include "summary_screen.h"')
        status, out = self.check()
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
