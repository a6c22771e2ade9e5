#!/usr/bin/env python3
"""Validates JSON documents against a JSON Schema (draft 2020-12, formats checked) with Python's
jsonschema; says what is wrong with each one that fails.

Usage: check_json_schema.py <schema> <document>...
"""
import json
import sys

import jsonschema


def problems(schema, document):
    """What `document` breaks of `schema`, one text each; none when it is valid."""
    validator = jsonschema.Draft202012Validator(
        schema, format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)
    return [f"{'/'.join(map(str, error.absolute_path)) or '(the whole)'}: {error.message}"
            for error in validator.iter_errors(document)]


def main(schema_path, document_paths):
    with open(schema_path, encoding="utf-8") as file:
        schema = json.load(file)
    jsonschema.Draft202012Validator.check_schema(schema)
    failed = False
    for path in document_paths:
        with open(path, encoding="utf-8") as file:
            found = problems(schema, json.load(file))
        for problem in found:
            print(f"{path}: {problem}")
        failed = failed or bool(found)
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2:]))
