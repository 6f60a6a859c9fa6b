"""The managed half of a group: one partial class per managed class with its extern members."""

ATTRIBUTE = "[MethodImpl(MethodImplOptions.InternalCall)]"
UNWRAPPED_TARGET = "GetNativeObjectPointer()"


def _modifiers(entry, extra=""):
    words = list(entry.modifiers)
    if extra:
        words.append(extra)
    return " ".join(words) + " " if words else ""


def _parameter_list(values):
    return ", ".join((value.passing + " " if value.passing else "") + f"{value.marshal.csharp} {value.name}"
                     for value in values)


def _argument_list(values):
    return ", ".join((value.passing + " " if value.passing else "") + value.name for value in values)


def _self_parameter(call):
    """The explicit first parameter of a static extern that takes the object of the call."""
    if call.self_form == "pointer":
        return "IntPtr self"
    if call.self_form:
        return f"{call.managed_class} self"
    return ""


def _self_argument(call):
    if call.self_form == "pointer":
        return UNWRAPPED_TARGET
    if call.self_form:
        return "this"
    return ""


def _join(*parts):
    return ", ".join(part for part in parts if part)


class _Writer:
    def __init__(self):
        self.lines = []

    def line(self, text="", indent=0):
        self.lines.append(("    " * indent + text) if text else "")

    def comments(self, entry, indent):
        for comment in entry.comments:
            self.line(f"// {comment}" if comment else "//", indent)


def _write_extern(writer, name, static, result, values, self_parameter, indent):
    """The private extern behind a member with a body."""
    writer.line(ATTRIBUTE, indent)
    static_word = "static " if static else ""
    parameters = _join(self_parameter, _parameter_list(values))
    writer.line(f"private {static_word}extern {result} {name}({parameters});", indent)


def _write_method(writer, call, indent):
    entry = call.entry
    writer.comments(entry, indent)
    if not call.needs_body:
        writer.line(ATTRIBUTE, indent)
        parameters = _parameter_list(call.values)
        if entry.kind == "ctor":
            writer.line(f"{_modifiers(entry, 'extern')}{call.managed_class}({parameters});", indent)
        else:
            writer.line(f"{_modifiers(entry, 'extern')}{entry.type} {entry.name}({parameters});", indent)
        return
    parameters = ", ".join(f"{value.passing + ' ' if value.passing and not value.by_reference else ''}"
                           f"{value.marshal.csharp} {value.name}" for value in call.values)
    writer.line(f"{_modifiers(entry)}{entry.type} {entry.name}({parameters})", indent)
    writer.line("{", indent)
    values = list(call.values)
    if call.out_value is not None:
        # A struct result arrives through the extern's last out parameter.
        values.append(call.out_value)
        writer.line(f"{entry.type} {call.out_value.name};", indent + 1)
    give = "" if call.result.category == "void" or call.out_value is not None else "return "
    writer.line(f"{give}{call.member}({_join(_self_argument(call), _argument_list(values))});", indent + 1)
    if call.out_value is not None:
        writer.line(f"return {call.out_value.name};", indent + 1)
    writer.line("}", indent)
    writer.line()
    _write_extern(writer, call.member, True, call.result.csharp, values, _self_parameter(call), indent)


def _write_property(writer, prop, indent):
    calls = [prop.accessors[kind] for kind in ("get", "set") if kind in prop.accessors]
    first = calls[0].entry
    for call in calls:
        writer.comments(call.entry, indent)
    if not any(call.needs_body for call in calls):
        writer.line(f"{_modifiers(first, 'extern')}{first.type} {prop.name}", indent)
        writer.line("{", indent)
        for call in calls:
            writer.line(ATTRIBUTE, indent + 1)
            writer.line(f"{call.entry.kind};", indent + 1)
        writer.line("}", indent)
        return
    writer.line(f"{_modifiers(first)}{first.type} {prop.name}", indent)
    writer.line("{", indent)
    externs = []
    for call in calls:
        struct = call.struct_accessor
        # A struct accessor's extern is an instance method unless the call is unwrapped; any other
        # accessor of a property with a body takes the object as its first parameter.
        explicit_self = call.self_form and not (struct and call.self_form != "pointer")
        self_argument = _self_argument(call) if explicit_self else ""
        self_parameter = _self_parameter(call) if explicit_self else ""
        static = bool(call.entry.is_static or explicit_self)
        writer.line(call.entry.kind, indent + 1)
        writer.line("{", indent + 1)
        if call.entry.kind == "get" and struct:
            writer.line(f"{first.type} value;", indent + 2)
            writer.line(f"{call.member}({_join(self_argument, 'out value')});", indent + 2)
            writer.line("return value;", indent + 2)
            externs.append((call, "void", [call.out_value], static, self_parameter))
        elif call.entry.kind == "get":
            writer.line(f"return {call.member}({self_argument});", indent + 2)
            externs.append((call, str(first.type), [], static, self_parameter))
        else:
            writer.line(f"{call.member}({_join(self_argument, _argument_list(call.values))});", indent + 2)
            externs.append((call, "void", call.values, static, self_parameter))
        writer.line("}", indent + 1)
    writer.line("}", indent)
    for call, result, values, static, self_parameter in externs:
        writer.line()
        _write_extern(writer, call.member, static, result, values, self_parameter, indent)


def _foreign_types(group, calls):
    """The declared types the calls use from namespaces other than the group's own, as sorted
    (namespace, name) pairs."""
    types = set()
    for call in calls:
        declarations = [call.self_declaration, call.result.declaration]
        declarations += [value.marshal.declaration for value in call.values]
        if call.out_value is not None:
            declarations.append(call.out_value.marshal.declaration)
        for declaration in declarations:
            if declaration is not None and declaration.namespace not in ("", group.namespace):
                types.add((declaration.namespace, declaration.managed))
    return sorted(types)


def write_csharp(group, calls, properties, source):
    writer = _Writer()
    writer.line(f"// Generated by Tools/BindingGenerator from {source}. Do not edit.")
    writer.line("using System;")
    writer.line("using System.Collections;")
    writer.line("using System.Runtime.CompilerServices;")
    # Each foreign type by an alias, which wins over a System type of the same name.
    foreign = _foreign_types(group, calls)
    for namespace in sorted({namespace for namespace, _ in foreign}):
        writer.line(f"using {namespace};")
    for namespace, name in foreign:
        writer.line(f"using {name} = {namespace}.{name};")
    writer.line()
    writer.line(f"namespace {group.namespace}")
    writer.line("{")
    for index, managed_class in enumerate(group.classes):
        if index:
            writer.line()
        kind = "struct" if managed_class.value_type else "class"
        writer.line(f"partial {kind} {managed_class.name}", 1)
        writer.line("{", 1)
        written = set()
        first = True
        for call in calls:
            if call.managed_class != managed_class.name:
                continue
            entry = call.entry
            key = (managed_class.name, entry.name) if entry.kind in ("get", "set") else None
            if key in written:
                continue
            if not first:
                writer.line()
            first = False
            if key is None:
                _write_method(writer, call, 2)
            else:
                written.add(key)
                _write_property(writer, properties[key], 2)
        writer.line("}", 1)
    writer.line("}")
    return "\n".join(writer.lines) + "\n"
