#!/usr/bin/env python3
"""Writes both halves of the internal calls of binding tables.

  generate_bindings.py group TABLE --types TYPES... --cpp OUT.cpp --cs OUT.cs [--source NAME]
      the native unit and the managed partial classes of one group table
  generate_bindings.py set NAME GROUP... --types TYPES... --header OUT.h --cpp OUT.cpp
      the registration of a set of groups that goes into one library

A table error is printed as "file:line: message" and the exit status is 1.
"""

import argparse
import os
import sys

sys.dont_write_bytecode = True  # nothing is written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from binding_plan import plan_group  # noqa: E402
from binding_tables import TableError, read_table, read_types  # noqa: E402
from binding_types import TypeMap  # noqa: E402
from csharp_output import write_csharp  # noqa: E402
from native_output import (write_native, write_registration_header, write_registration_unit, write_set_header,  # noqa: E402
                           write_set_unit)


def _write(path, text):
    directory = os.path.dirname(path)
    if directory:
        os.makedirs(directory, exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as file:
        file.write(text)


def _read_type_tables(paths):
    declarations = []
    includes = []
    for path in paths:
        table = read_types(path)
        declarations.extend(table.types)
        includes.extend(header for header in table.includes if header not in includes)
    return declarations, includes


def generate_group(table_path, type_paths, source=None):
    """Returns (native unit, managed source) of one table."""
    declarations, includes = _read_type_tables(type_paths)
    group = read_table(table_path)
    types = TypeMap(declarations)
    for declaration in group.types:
        types.declare(declaration)
    calls, properties = plan_group(group, types)
    source = source or table_path
    return write_native(group, calls, types, includes, source), write_csharp(group, calls, properties, source)


def main(arguments=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    group = commands.add_parser("group")
    group.add_argument("table")
    group.add_argument("--types", nargs="+", default=[])
    group.add_argument("--cpp", required=True)
    group.add_argument("--cs", required=True)
    group.add_argument("--source", help="the table's name in the generated comments")
    binding_set = commands.add_parser("set")
    binding_set.add_argument("name")
    binding_set.add_argument("groups", nargs="+")
    binding_set.add_argument("--types", nargs="+", default=[])
    binding_set.add_argument("--header", required=True)
    binding_set.add_argument("--cpp", required=True)
    registration = commands.add_parser("registration")
    registration.add_argument("--set", nargs="+", action="append", required=True, metavar=("NAME", "GROUP"),
                              help="a set's name and its groups, once per set in registration order")
    registration.add_argument("--types", nargs="+", default=[])
    registration.add_argument("--header", required=True)
    registration.add_argument("--cpp", required=True)
    options = parser.parse_args(arguments)
    try:
        if options.command == "group":
            native, managed = generate_group(options.table, options.types, options.source)
            _write(options.cpp, native)
            _write(options.cs, managed)
        elif options.command == "registration":
            _, includes = _read_type_tables(options.types)
            sets = [(entry[0], entry[1:]) for entry in options.set]
            _write(options.header, write_registration_header(sets))
            _write(options.cpp, write_registration_unit(sets, includes))
        else:
            _, includes = _read_type_tables(options.types)
            _write(options.header, write_set_header(options.name, options.groups))
            _write(options.cpp, write_set_unit(options.name, options.groups, includes))
    except (TableError, OSError) as error:
        print(f"error: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
