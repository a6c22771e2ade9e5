#!/usr/bin/env python3
"""Checks the manual page as man and mandoc read it: no warning from either, every example
rendered exactly as a user must type it, and every field of the JSON Schema described.

Usage: check_manual_page.py lint|warnings|examples <page>
       check_manual_page.py json <page> <schema>
"""
import json
import os
import re
import subprocess
import sys

# Rendered as a user on an 80-column UTF-8 terminal sees it.
PAGE_WIDTH = 80
RENDER_ENVIRONMENT = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH=str(PAGE_WIDTH))

# The roff escapes that examples may use, and the characters a user types for them.
EXAMPLE_ESCAPES = {"\\-": "-", "\\e": "\\", "\\(aq": "'", "\\(ga": "`", "\\(ti": "~", "\\(ha": "^"}


def lint(page):
    """mandoc -Tlint reports nothing at all, style messages included."""
    result = subprocess.run(["mandoc", "-Tlint", page], capture_output=True, text=True)
    report = result.stdout + result.stderr
    return [report.strip()] if result.returncode != 0 or report.strip() else []


def warnings(page):
    """groff, run by man --warnings, writes no warning."""
    result = subprocess.run(["man", "--warnings", "-l", page], env=RENDER_ENVIRONMENT,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    problems = [result.stderr.strip()] if result.stderr.strip() else []
    if result.returncode != 0:
        problems.append(f"man exited with status {result.returncode}")
    return problems


def example_lines(page):
    """The lines of the page's no-fill blocks, as the user types them, and the problems of
    examples written otherwise: a macro such as .B takes quotes as its own and fills the line."""
    lines, problems = [], []
    section, indented, in_example = "", False, False
    with open(page, encoding="utf-8") as source:
        for line in source.read().splitlines():
            if line.startswith(".SH"):
                section = line[3:].strip().strip('"')
            elif line.startswith(".RS"):
                indented = True
            elif line.startswith(".RE"):
                indented = False
            elif line.startswith(".nf"):
                in_example = True
            elif line.startswith(".fi"):
                in_example = False
            elif in_example and not line.startswith((".", "'")):
                typed = line
                for escape, character in EXAMPLE_ESCAPES.items():
                    typed = typed.replace(escape, character)
                if "\\" in typed:
                    problems.append(f"unknown escape in example line: {line}")
                lines.append(typed)
            elif section == "EXAMPLES" and indented:
                problems.append(f"example outside a no-fill block: {line}")
    return lines, problems


def examples(page):
    """Each example is one whole rendered line, in ASCII, and no line is wider than the page."""
    rendered = subprocess.run(["man", "-l", page], env=RENDER_ENVIRONMENT, capture_output=True,
                              text=True, check=True).stdout
    # man's output on a terminal would be the same text; drop the overstrikes of bold and italic.
    plain = re.sub(".\b", "", rendered).splitlines()
    shown = {line.strip() for line in plain}
    wanted, problems = example_lines(page)
    if not wanted:
        problems.append("the page has no examples in no-fill blocks")
    for line in wanted:
        if line.strip() not in shown:
            problems.append(f"example not rendered as typed: {line}")
    for line in plain:
        if len(line) > PAGE_WIDTH:
            problems.append(f"wider than {PAGE_WIDTH} columns: {line}")
    return problems


def field_names(schema):
    """Every property name anywhere in the schema."""
    names = set()
    if isinstance(schema, dict):
        names.update(schema.get("properties", {}))
        for value in schema.values():
            names |= field_names(value)
    elif isinstance(schema, list):
        for value in schema:
            names |= field_names(value)
    return names


def json_fields(page, schema_path):
    """Each field of the schema is named in bold in the page's JSON OUTPUT section."""
    with open(page, encoding="utf-8") as source:
        text = source.read()
    start = text.find('.SH "JSON OUTPUT"')
    if start < 0:
        return ["the page has no JSON OUTPUT section"]
    end = text.find("\n.SH ", start + 1)
    section = text[start:end if end >= 0 else len(text)]
    bold = set()
    for line in section.splitlines():
        if line.startswith((".B ", ".BR ", ".BI ")):
            # .B names one word; .BR and .BI alternate, bold first.
            words = line.split()[1:]
            bold.update(words if line.startswith(".B ") else words[0::2])
        bold.update(re.findall(r"\\fB(\w+)\\f[RP]", line))
    with open(schema_path, encoding="utf-8") as file:
        names = field_names(json.load(file))
    return [f"the JSON field {name} is not described" for name in sorted(names - bold)]


CHECKS = {"lint": lint, "warnings": warnings, "examples": examples}

if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "json":
        found = json_fields(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] in CHECKS:
        found = CHECKS[sys.argv[1]](sys.argv[2])
    else:
        raise SystemExit(__doc__)
    for problem in found:
        print(problem)
    sys.exit(1 if found else 0)
