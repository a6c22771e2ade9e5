#!/usr/bin/env python3
"""Checks that the tree's folders include each other one way only, downwards.

The program's folders are LAYERS: each may include only the folders listed below it there; the
bottom folder includes nothing of the project. Above them stand the folders that check the
program: testkit/, what tests, fuzz targets and benchmarks share, may include the program's
folders; tests/, fuzz/ and bench/ may include testkit/ and the program's folders, and each its
own files, but not each other. No program folder includes any of them.

Every include of a folder's file is resolved as the compiler resolves it: a quoted one first
beside the including file, then from the project's root (the one include directory); an angled
one from the root alone. An include that resolves to a project file outside the folders, or a
quoted one that resolves to no file, cannot be placed and fails the check too. Prints the
folder-level include graph and exits 1 on a wrong include.
"""
import os
import pathlib
import re
import sys

# The program's folders from the top down; a folder may include itself and the folders after
# it. Their files lie directly in them.
LAYERS = ["app", "terminal", "console", "log", "base"]
# The folders that check the program, each with what it may include besides itself and the
# program's folders. Their files may lie in subfolders.
CHECKS = {"testkit": [], "tests": ["testkit"], "fuzz": ["testkit"], "bench": ["testkit"]}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.MULTILINE)


def folder_of(path: str) -> str | None:
    """The folder a project path (relative to the root) lies in, or None."""
    top, _, rest = path.partition("/")
    if top in LAYERS and rest and "/" not in rest:
        return top
    if top in CHECKS and rest:
        return top
    return None


def may_include(here: str, there: str) -> bool:
    """Whether a file of folder `here` may include one of folder `there`."""
    if there in CHECKS:
        return there == here or there in CHECKS.get(here, [])
    if here in CHECKS:
        return True  # the program's folders, from any folder that checks them
    return LAYERS.index(there) > LAYERS.index(here)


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


def folder_sources(root: pathlib.Path):
    """The headers and sources of the folders, in order."""
    for layer in LAYERS:
        for source in sorted((root / layer).glob("*")):
            if source.suffix in (".h", ".cpp") and source.is_file():
                yield source
    for folder in CHECKS:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix in (".h", ".cpp") and source.is_file():
                yield source


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    edges: dict[tuple[str, str], list[str]] = {}
    unplaced: list[str] = []
    for source in folder_sources(root):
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
        allowed = may_include(here, there)
        print(f"{here} -> {there} ({len(sources)} files)"
              f"{'' if allowed else '  WRONG: ' + ', '.join(sources)}")
        wrong += not allowed
    for line in unplaced:
        print(f"CANNOT PLACE: {line}")
    return 1 if wrong or unplaced else 0


if __name__ == "__main__":
    sys.exit(main())
