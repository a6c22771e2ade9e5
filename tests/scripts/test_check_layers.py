"""The layer check on a copy of the program's folders: an include placed as the compiler finds
it, beside the including file or from the root, and one it cannot place, fail as they should."""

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
        support = self.scratch / "testkit"
        support.mkdir(parents=True)
        (support / "memory_file_system.h").write_text("#pragma once\n")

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
            ("log/log_lint.cpp", '#include "testkit/memory_file_system.h"',
             "CANNOT PLACE: log/log_lint.cpp: testkit/memory_file_system.h lies in no "
             "layer"),
        ]
        for path, include, said in cases:
            with self.subTest(include):
                original = (self.scratch / path).read_text()
                self.add_include(path, include)
                status, out = self.check()
                (self.scratch / path).write_text(original)
                self.assertEqual(status, 1, out)
                self.assertIn(said, out.splitlines())

    def test_an_include_beside_the_file_in_its_own_folder_is_its_own(self):
        self.add_include("console/review_pager.cpp", '#include "summary_screen.h"')
        status, out = self.check()
        self.assertEqual(status, 0, out)


if __name__ == "__main__":
    unittest.main()
