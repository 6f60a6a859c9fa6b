"""From table entries to internal calls.

Each entry becomes one Call: the name it is registered under, the extern method the managed side
declares, how the native function receives `this`, and the Marshal of every value that crosses.
The naming follows the engine's convention: properties are get_/set_; a property of a value struct
is INTERNAL_get_/INTERNAL_set_ with the value passed by reference (by the plain get_/set_ name
when the entry asks for it); a method taking or returning a
value struct is INTERNAL_CALL_, a static extern taking the object first, the structs by ref and a
struct result through a last out parameter (by the plain name when the entry asks for it; an
instance method without value structs takes that form when the entry asks for it). No struct is
ever returned by value.
"""

import re
from dataclasses import dataclass, field

from binding_tables import IDENTIFIER, TableError, TypeName
from binding_types import ALLOCATING_RESULTS, RESOLVING_ARGUMENTS

LITERALS = ("nullptr", "true", "false")
VOID = TypeName("void")
RESULT = "result"  # the out parameter of the extern that receives a struct result


@dataclass
class Value:
    """One value crossing the call: a parameter, the setter's value or the getter's out value."""
    name: str
    marshal: object
    passing: str = ""  # "", "ref" or "out" as the extern declares it
    by_reference: bool = False  # a struct the extern takes by ref although the member takes it by value


@dataclass
class Call:
    entry: object
    managed_class: str
    member: str  # the registered member name
    registered: str  # the full registered name
    self_form: str  # "", "resolved", "raw" or "pointer"
    self_declaration: object
    unwrapped: bool
    values: list  # the extern's parameters after `this`
    result: object  # Marshal of what the extern returns (void for struct getters)
    out_value: object = None  # Value written through the extern's out parameter (struct results)
    needs_body: bool = False  # the member is managed code around a differently declared extern
    struct_accessor: bool = False  # a property accessor whose value struct crosses by out / ref
    hand_written: str = ""  # the hand-written function, when the native side names one
    expression: str = ""  # the forward, when it is one
    finalizer: bool = False  # made by a finalizer: passes the finalizer gate
    finite: tuple = ()  # the values that must be finite numbers, else the call is refused
    display_name: str = ""  # "Class.member" as a script writes it

    @property
    def native_function(self):
        return f"{self.managed_class}_{self.member.lstrip('.')}"


@dataclass
class Property:
    name: str
    accessors: dict = field(default_factory=dict)  # "get"/"set" -> Call


def _is_function_name(native, parameter_names):
    return (re.fullmatch(rf"{IDENTIFIER}(::{IDENTIFIER})*", native) is not None
            and native not in LITERALS and native != "self" and native not in parameter_names)


def plan_call(entry, managed_class, group, types):
    location = entry.location
    namespace = group.namespace
    flags = entry.flags
    unwrapped = "fast" in flags
    raw_self = "rawself" in flags
    instance = not entry.is_static

    self_declaration = None
    self_form = ""
    if instance:
        self_declaration = types.declaration(managed_class)
        if raw_self:
            self_form = "raw"
        elif self_declaration is None or self_declaration.kind not in ("object", "handle"):
            raise TableError(location, f"instance entries of {managed_class} need an object or handle type "
                                       f"{managed_class} in a type table (or the rawself flag)")
        else:
            self_form = "pointer" if unwrapped else "resolved"
    elif raw_self:
        raise TableError(location, "rawself applies to instance entries only")
    if unwrapped and raw_self:
        raise TableError(location, "an unwrapped call cannot take the raw managed object")
    if unwrapped and instance and self_declaration.kind != "object":
        raise TableError(location, "an unwrapped instance call needs an engine object class")

    member_type = types.marshal(entry.type, location, namespace)
    values = []
    out_value = None
    struct_call = "structcall" in flags
    if struct_call and entry.kind != "method":
        raise TableError(location, "structcall applies to methods only")
    plain_name = "plainname" in flags
    finalizer = "finalizer" in flags
    if finalizer and (entry.kind != "method" or member_type.category != "void"):
        raise TableError(location, "finalizer applies to methods returning void only")
    if finalizer and self_form not in ("", "raw"):
        raise TableError(location, "a finalizer call takes the raw managed object: resolving it may raise")
    if finalizer and unwrapped:
        raise TableError(location, "a finalizer call is never unwrapped")
    if plain_name and entry.kind in ("get", "set") and not member_type.is_struct:
        raise TableError(location, "plainname applies to properties of value structs and to methods with one")
    if plain_name and struct_call:
        raise TableError(location, "plainname and structcall name the call in opposite ways")
    if plain_name and entry.kind == "ctor":
        raise TableError(location, "a constructor takes no value structs")
    if entry.kind in ("method", "ctor"):
        result = member_type
        by_reference = result.is_struct or struct_call
        if result.is_struct:
            if any(parameter.name == RESULT for parameter in entry.parameters):
                raise TableError(location, f"a method returning {result.csharp} cannot name a parameter "
                                           f"'{RESULT}': the struct result crosses under that name")
            out_value = Value(RESULT, result, "out")
            result = types.marshal(VOID, location, namespace)
        for parameter in entry.parameters:
            if parameter.name == "self" and instance:
                raise TableError(location, "'self' names the object of an instance call; rename the parameter")
            marshal = types.marshal(parameter.type, location, namespace)
            if marshal.category == "void":
                raise TableError(location, f"parameter {parameter.name} cannot be void")
            out_string = parameter.passing == "out" and marshal.category == "string"
            if parameter.passing and marshal.category not in ("primitive", "enum", "struct", "valuearray") and not out_string:
                raise TableError(location, f"{parameter.passing} {marshal.csharp} is not supported: ref and out "
                                           "take numbers, enums, value structs and arrays of values, out also strings")
            if parameter.passing and marshal.category == "enum" and marshal.native != "int":
                raise TableError(location, f"{parameter.passing} {marshal.csharp} needs an enum passed as int")
            struct_by_value = marshal.is_struct and not parameter.passing
            by_reference = by_reference or struct_by_value
            values.append(Value(parameter.name, marshal, parameter.passing or ("ref" if struct_by_value else ""),
                                struct_by_value))
        if struct_call and not instance and not member_type.is_struct and not any(value.marshal.is_struct for value in values):
            raise TableError(location, "structcall needs a value struct or the object of an instance call")
        if plain_name and not by_reference:
            raise TableError(location, "plainname applies to methods with a value struct among the parameters or the result")
        if entry.kind == "ctor" and (by_reference or unwrapped):
            raise TableError(location, "a constructor takes no value structs and is never unwrapped")
        member = ("INTERNAL_CALL_" if by_reference and not plain_name else "") + entry.name
        needs_body = by_reference or (unwrapped and instance)
    else:
        if member_type.category == "void":
            raise TableError(location, "a property cannot be void")
        by_reference = member_type.is_struct
        member = ("INTERNAL_" if by_reference and not plain_name else "") + entry.kind + "_" + entry.name
        if entry.kind == "get":
            if by_reference:
                out_value = Value("value", member_type, "out")
                result = types.marshal(VOID, location, namespace)
            else:
                result = member_type
        else:
            values.append(Value("value", member_type, "ref" if by_reference else "", by_reference))
            result = types.marshal(VOID, location, namespace)
        needs_body = by_reference or (unwrapped and instance)

    if unwrapped:
        if member_type.category in ALLOCATING_RESULTS and entry.kind != "set":
            raise TableError(location, f"an unwrapped call cannot return {member_type.csharp}: making the "
                                       "result allocates managed objects")
        for value in values:
            if value.marshal.category in RESOLVING_ARGUMENTS:
                raise TableError(location, f"an unwrapped call cannot take {value.marshal.csharp}: resolving it "
                                           "may load objects")
    for value in values:
        if value.marshal.category == "handle":
            raise TableError(location, f"{value.marshal.csharp} is a handle: it crosses as the object of a call "
                                       "or as a result only")

    finite = ()
    if "finite" in flags:
        if member_type.category != "void" and entry.kind != "set":
            raise TableError(location, "finite applies to setters and to methods returning void only")
        finite = tuple(value.name for value in values
                       if value.marshal.category == "struct" or value.marshal.native in ("float", "double"))
        if not finite:
            raise TableError(location, "finite applies to entries taking floating-point numbers or value structs")
    parameter_names = [value.name for value in values] + ([out_value.name] if out_value else [])
    hand_written = entry.native if _is_function_name(entry.native, parameter_names) else ""
    registered = f"{namespace}.{managed_class}::{member}"
    struct_accessor = entry.kind in ("get", "set") and member_type.is_struct
    display_name = f"{managed_class}.{entry.name}"
    return Call(entry, managed_class, member, registered, self_form, self_declaration, unwrapped, values, result,
                out_value, needs_body, struct_accessor, hand_written, "" if hand_written else entry.native, finalizer,
                finite, display_name)


def _check_kind(managed_class, types):
    declaration = types.declaration(managed_class.name)
    if declaration is None:
        return
    if declaration.kind == "struct" and not managed_class.value_type:
        raise TableError(managed_class.location, f"{managed_class.name} is a value struct: open it with "
                                                 f"'struct {managed_class.name}'")
    if declaration.kind != "struct" and managed_class.value_type:
        raise TableError(managed_class.location, f"{managed_class.name} is declared as {declaration.kind}: open it "
                                                 f"with 'class {managed_class.name}'")


def plan_group(group, types):
    """The calls of a group in table order, and its properties by class and name."""
    calls = []
    properties = {}
    registered = {}
    for managed_class in group.classes:
        _check_kind(managed_class, types)
        for entry in managed_class.entries:
            call = plan_call(entry, managed_class.name, group, types)
            if call.registered in registered:
                first = registered[call.registered].entry.location
                raise TableError(entry.location, f"{call.registered} is already an entry at {first[0]}:{first[1]}")
            registered[call.registered] = call
            if any(other.native_function == call.native_function for other in calls):
                raise TableError(entry.location, f"the native function {call.native_function} would be written twice")
            calls.append(call)
            if entry.kind in ("get", "set"):
                key = (managed_class.name, entry.name)
                prop = properties.setdefault(key, Property(entry.name))
                if prop.accessors:
                    other = next(iter(prop.accessors.values())).entry
                    if other.type != entry.type or sorted(other.modifiers) != sorted(entry.modifiers):
                        raise TableError(entry.location, f"the accessors of {entry.name} disagree on type or "
                                                         "modifiers")
                prop.accessors[entry.kind] = call
    return calls, properties
