#!/usr/bin/env python3
"""Checks that the program's folders include each other one way only, downwards.

Each folder may include only the folders listed below it in LAYERS; the bottom folder includes
nothing of the project. Prints the folder-level include graph and exits 1 on a wrong include.
"""
import pathlib
import re
import sys

# From the top down; a folder may include itself and the folders after it.
LAYERS = ["app", "console/terminal", "console", "log", "base"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path: str) -> str | None:
    """The layer a project path lies in, the deepest match first."""
    for layer in sorted(LAYERS, key=len, reverse=True):
        if path.startswith(layer + "/") and "/" not in path[len(layer) + 1:]:
            return layer
    return None


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    edges: dict[tuple[str, str], list[str]] = {}
    for source in sorted(root.rglob("*")):
        if source.suffix not in (".h", ".cpp"):
            continue
        relative = source.relative_to(root).as_posix()
        here = folder_of(relative)
        if here is None:
            continue
        for included in INCLUDE.findall(source.read_text(errors="replace")):
            there = folder_of(included)
            if there is not None and there != here:
                edges.setdefault((here, there), []).append(relative)
    wrong = 0
    for (here, there), sources in sorted(edges.items()):
        allowed = LAYERS.index(there) > LAYERS.index(here)
        print(f"{here} -> {there} ({len(sources)} files){'' if allowed else '  WRONG: ' + ', '.join(sources)}")
        wrong += not allowed
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
