#!/usr/bin/env python3
"""Checks that the program's folders include each other one way only, downwards.

Each folder may include only the folders listed below it in LAYERS; the bottom folder includes
nothing of the project. Every include of a layer's file is resolved as the compiler resolves
it: a quoted one first beside the including file, then from the project's root (the one
include directory); an angled one from the root alone. An include that resolves to a project
file outside the layers, or a quoted one that resolves to no file, cannot be placed and fails
the check too. Prints the folder-level include graph and exits 1 on a wrong include.
"""
import os
import pathlib
import re
import sys

# From the top down; a folder may include itself and the folders after it.
LAYERS = ["app", "terminal", "console", "log", "base"]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def folder_of(path: str) -> str | None:
    """The layer a project path (relative to the root) lies in, the deepest match first."""
    for layer in sorted(LAYERS, key=len, reverse=True):
        if path.startswith(layer + "/") and "/" not in path[len(layer) + 1:]:
            return layer
    return None


def resolve(root: pathlib.Path, source: pathlib.Path, quoted: bool, name: str) -> str | None:
    """The project path an include names, relative to the root, as the compiler finds it; None
    for a file outside the project (a system header)."""
    places = ([source.parent] if quoted else []) + [root]
    for place in places:
        candidate = pathlib.Path(os.path.normpath(place / name))
        if candidate.is_file():
            try:
                return candidate.relative_to(root).as_posix()
            except ValueError:
                return None  # beside the project, not in it
    return None


def layer_sources(root: pathlib.Path):
    """The headers and sources of the layers, in order."""
    for layer in LAYERS:
        for source in sorted((root / layer).glob("*")):
            if source.suffix in (".h", ".cpp") and source.is_file():
                yield source


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    edges: dict[tuple[str, str], list[str]] = {}
    unplaced: list[str] = []
    for source in layer_sources(root):
        relative = source.relative_to(root).as_posix()
        here = folder_of(relative)
        for mark, name in INCLUDE.findall(source.read_text(errors="replace")):
            quoted = mark == '"'
            included = resolve(root, source, quoted, name)
            if included is None:
                # A quoted include is the project's own; one that names no file cannot be placed.
                if quoted:
                    unplaced.append(f'{relative}: #include "{name}" names no file')
                continue
            there = folder_of(included)
            if there is None:
                unplaced.append(f"{relative}: {included} lies in no layer")
            elif there != here:
                edges.setdefault((here, there), []).append(relative)
    wrong = 0
    for (here, there), sources in sorted(edges.items()):
        allowed = LAYERS.index(there) > LAYERS.index(here)
        print(f"{here} -> {there} ({len(sources)} files)"
              f"{'' if allowed else '  WRONG: ' + ', '.join(sources)}")
        wrong += not allowed
    for line in unplaced:
        print(f"CANNOT PLACE: {line}")
    return 1 if wrong or unplaced else 0


if __name__ == "__main__":
    sys.exit(main())
