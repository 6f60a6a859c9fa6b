"""Reading binding tables and type tables.

A table is a text file of directives, one per line; see README.md for the format. Reading turns it
into a Group of managed classes and their entries, or raises TableError naming the file and line.
"""

import re
from dataclasses import dataclass, field


class TableError(Exception):
    def __init__(self, location, message):
        super().__init__(f"{location[0]}:{location[1]}: {message}")


@dataclass(frozen=True)
class TypeName:
    name: str
    array: bool = False
    rank: int = 1  # of an array: 2 for T[,], 3 for T[,,]

    def __str__(self):
        return self.name + ("[" + "," * (self.rank - 1) + "]" if self.array else "")


@dataclass
class Parameter:
    type: TypeName
    name: str
    passing: str = ""  # "", "ref" or "out"


@dataclass
class Entry:
    kind: str  # "method", "get", "set" or "ctor"
    modifiers: list
    type: TypeName  # the return type of a method, the type of a property
    name: str
    parameters: list
    native: str
    flags: set
    comments: list
    location: tuple

    @property
    def is_static(self):
        return "static" in self.modifiers


@dataclass
class ManagedClass:
    name: str
    location: tuple
    entries: list = field(default_factory=list)
    value_type: bool = False  # opened with `struct`: the managed type is a value type


@dataclass
class TypeDeclaration:
    kind: str  # "object", "handle", "struct", "enum" or "managed"
    managed: str
    native: str = ""
    header: str = ""
    resolve: str = ""
    wrap: str = ""
    location: tuple = ("", 0)
    namespace: str = ""  # of the table that declares it


@dataclass
class Group:
    name: str
    path: str
    namespace: str = "TamsoEngine"
    includes: list = field(default_factory=list)
    classes: list = field(default_factory=list)
    types: list = field(default_factory=list)


ENTRY_KINDS = ("method", "get", "set", "ctor")
FLAGS = ("fast", "rawself", "structcall", "plainname", "finalizer", "finite")
MODIFIERS = ("public", "private", "internal", "protected", "static", "new", "override")
IDENTIFIER = r"[A-Za-z_][A-Za-z0-9_]*"
TYPE = rf"{IDENTIFIER}(?:\.{IDENTIFIER})*(?:\[,*\])?"

_flags_pattern = re.compile(r"\s+\[\s*(" + "|".join(FLAGS) + r")(\s*,\s*(?:" + "|".join(FLAGS) + r"))*\s*\]\s*$")
_method_pattern = re.compile(rf"^(?P<type>{TYPE})\s+(?P<name>{IDENTIFIER})\s*\((?P<parameters>.*)\)$")
_constructor_pattern = re.compile(r"^\((?P<parameters>.*)\)$")
_property_pattern = re.compile(rf"^(?P<type>{TYPE})\s+(?P<name>{IDENTIFIER})$")
_parameter_pattern = re.compile(rf"^(?:(?P<passing>ref|out)\s+)?(?P<type>{TYPE})\s+(?P<name>{IDENTIFIER})$")


def parse_type_name(text):
    if text.endswith("]"):
        open_bracket = text.index("[")
        return TypeName(text[:open_bracket], True, len(text) - open_bracket - 1)
    return TypeName(text)


def _logical_lines(path, text):
    """Yields (line number, text, comments) with continuations joined.

    A line whose first token is "=>" continues the entry above it, and so does every line while
    the parentheses of an entry are open. Comment lines directly above an entry come with it."""
    pending = None
    comments = []
    for number, raw in enumerate(text.splitlines(), start=1):
        line = raw.strip()
        if pending is not None:
            start, joined, attached = pending
            is_entry = joined.split()[0] in ENTRY_KINDS
            if is_entry and (line.startswith("=>") or joined.count("(") > joined.count(")")):
                pending = (start, joined + " " + line, attached)
                continue
            yield pending
            pending = None
        if not line:
            comments = []
            continue
        if line.startswith("#"):
            comments.append(line[1:].strip())
            continue
        if line.startswith("=>"):
            raise TableError((path, number), "a continuation line follows no entry")
        pending = (number, line, comments)
        comments = []
    if pending is not None:
        yield pending


def _parse_type_line(words, location):
    kind = words[0]
    shapes = {
        "object": (4, 4),
        "handle": (6, 6),
        "struct": (4, 4),
        "enum": (2, 4),
        "managed": (2, 2),
    }
    low, high = shapes[kind]
    if not low <= len(words) <= high:
        raise TableError(location, f"a {kind} type takes {low - 1}" + (f" to {high - 1}" if high != low else "")
                         + f" words, not {len(words) - 1}")
    declaration = TypeDeclaration(kind, words[1], location=location)
    if kind in ("object", "handle", "struct"):
        declaration.native, declaration.header = words[2], words[3]
    if kind == "handle":
        declaration.resolve, declaration.wrap = words[4], words[5]
    if kind == "enum":
        declaration.native = words[2] if len(words) > 2 else "int"
        declaration.header = words[3] if len(words) > 3 else ""
    return declaration


def _parse_parameters(text, location):
    text = text.strip()
    if not text:
        return []
    parameters = []
    # Commas inside the brackets of a rectangular array separate no parameters.
    for piece in re.split(r",(?![^\[]*\])", text):
        match = _parameter_pattern.match(piece.strip())
        if not match:
            raise TableError(location, f"cannot read the parameter '{piece.strip()}'")
        parameters.append(Parameter(parse_type_name(match["type"]), match["name"], match["passing"] or ""))
    return parameters


def _parse_entry(kind, text, comments, location):
    flags = set()
    found = _flags_pattern.search(text)
    if found:
        flags = {flag.strip() for flag in found.group(0).strip()[1:-1].split(",")}
        text = text[:found.start()]
    if "=>" not in text:
        raise TableError(location, "an entry needs '=>' and its native side")
    declaration, native = (part.strip() for part in text.split("=>", 1))
    if not native:
        raise TableError(location, "the native side after '=>' is empty")
    words = declaration.split()
    modifiers = []
    while words and words[0] in MODIFIERS:
        modifiers.append(words.pop(0))
    rest = " ".join(words)
    if kind == "ctor":
        match = _constructor_pattern.match(rest)
        if not match:
            raise TableError(location, f"cannot read the constructor's parameters '{rest}'")
        if "static" in modifiers:
            raise TableError(location, "a constructor is an instance entry")
        return Entry(kind, modifiers, TypeName("void"), ".ctor", _parse_parameters(match["parameters"], location),
                     native, flags, comments, location)
    if kind == "method":
        match = _method_pattern.match(rest)
        if not match:
            raise TableError(location, f"cannot read the method signature '{rest}'")
        parameters = _parse_parameters(match["parameters"], location)
    else:
        match = _property_pattern.match(rest)
        if not match:
            raise TableError(location, f"cannot read the property '{rest}' (type and name)")
        parameters = []
    return Entry(kind, modifiers, parse_type_name(match["type"]), match["name"], parameters, native, flags,
                 comments, location)


def read_table(path, name=None, text=None):
    """Reads a group table (entries and, optionally, types of its own)."""
    if text is None:
        with open(path, encoding="utf-8") as file:
            text = file.read()
    group = Group(name or path.rsplit("/", 1)[-1].split(".", 1)[0], path)
    current = None
    for number, line, comments in _logical_lines(path, text):
        location = (path, number)
        words = line.split()
        keyword = words[0]
        if keyword == "namespace":
            if len(words) != 2 or not re.fullmatch(rf"{IDENTIFIER}(\.{IDENTIFIER})*", words[1]):
                raise TableError(location, "namespace takes one dotted name")
            if group.classes:
                raise TableError(location, "namespace must come before the first class")
            group.namespace = words[1]
        elif keyword == "include":
            if len(words) != 2:
                raise TableError(location, "include takes one header path")
            group.includes.append(words[1])
        elif keyword == "class" or (keyword == "struct" and len(words) == 2):
            # `struct C` opens a managed value type; with more words `struct` declares a type.
            if len(words) != 2 or not re.fullmatch(IDENTIFIER, words[1]):
                raise TableError(location, f"{keyword} takes one managed type name")
            if any(existing.name == words[1] for existing in group.classes):
                raise TableError(location, f"{words[1]} is already open in this table")
            current = ManagedClass(words[1], location, value_type=keyword == "struct")
            group.classes.append(current)
        elif keyword in ("object", "handle", "struct", "enum", "managed"):
            group.types.append(_parse_type_line(words, location))
        elif keyword in ENTRY_KINDS:
            if current is None:
                raise TableError(location, f"'{keyword}' entry before any class")
            current.entries.append(_parse_entry(keyword, line[len(keyword):].strip(), comments, location))
        else:
            raise TableError(location, f"unknown directive '{keyword}'")
    for declaration in group.types:
        declaration.namespace = group.namespace
    return group


def read_types(path):
    """Reads a type table: type lines and the includes every generated unit starts with."""
    group = read_table(path)
    if group.classes:
        raise TableError(group.classes[0].location, "a type table holds no classes")
    return group
