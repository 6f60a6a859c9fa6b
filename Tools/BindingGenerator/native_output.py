"""The native half of a group: one function per call, its registration table and the group record.

Every function resolves `this` first (the only step that may raise before the call itself), then
turns each argument into the type the forward sees, makes the call and turns its result into what
the runtime expects.
"""


import re


def _group_symbol(name):
    return f"k{name}Bindings"


# The tables of a unit are named after its group or set: generated units may be compiled
# together as one translation unit, where the file-local names of each must differ.
def _calls_symbol(name):
    return f"k{name}Calls"


def _structs_symbol(name):
    return f"k{name}Structs"


def _groups_symbol(name):
    return f"k{name}Groups"


def _is_used(call, name):
    """Whether the call's native side reads the value; a hand-written function takes every one."""
    return (bool(call.hand_written) or name in call.finite
            or re.search(rf"\b{re.escape(name)}\b", call.expression) is not None)


def _abi_parameters(call):
    parameters = []
    if call.self_form == "pointer":
        parameters.append("void* self_" if _is_used(call, "self") else "void*")
    elif call.self_form == "raw":
        parameters.append("MonoObject* self_" if _is_used(call, "self") else "MonoObject*")
    elif call.self_form:
        parameters.append("MonoObject* self_")
    for value in call.values:
        name = f" {_abi_name(value)}" if _is_used(call, value.name) else ""
        parameters.append(f"{_abi_type(value)}{name}")
    if call.out_value is not None:
        parameters.append(f"{call.out_value.marshal.native}* {call.out_value.name}")
    return parameters


def _abi_type(value):
    marshal = value.marshal
    if value.by_reference:
        return f"const {marshal.native}*"
    if value.passing:
        return f"{marshal.abi if marshal.category != 'struct' else marshal.native}*"
    return marshal.abi


def _needs_conversion(value):
    category = value.marshal.category
    if value.passing:
        return True
    if category == "primitive":
        return False
    if category == "enum":
        return value.marshal.native != "int"
    return True


def _abi_name(value):
    return value.name + "_" if _needs_conversion(value) else value.name


def _conversion(value):
    marshal = value.marshal
    name, raw = value.name, _abi_name(value)
    category = marshal.category
    if value.by_reference:
        return f"const {marshal.native}& {name} = *{raw};"
    if value.passing and category == "string":
        return f"const ScriptingStringOutArg {name}({raw});"
    if value.passing:
        native = marshal.abi if category != "struct" else marshal.native
        return f"{native}& {name} = *{raw};"
    if category == "bool":
        return f"const bool {name} = {raw} != 0;"
    if category == "enum":
        return f"const {marshal.native} {name} = static_cast<{marshal.native}>({raw});"
    if category == "string":
        return f"const ScriptingStringArg {name}({raw});"
    if category == "object":
        return f"const ScriptingObjectArg<{marshal.native}> {name}({raw});"
    if category == "managed":
        return f"const ScriptingObjectPtr {name} = AsScripting({raw});"
    if category == "managedarray":
        return f"const ScriptingArrayPtr {name} = AsScripting({raw});"
    if category == "valuearray":
        return f"const ScriptingArrayArg<{marshal.native}> {name}({raw});"
    if category == "objectarray":
        return f"const ScriptingObjectArrayArg<{marshal.native}> {name}({raw});"
    if category == "stringarray":
        return f"const ScriptingStringArrayArg {name}({raw});"
    raise AssertionError(category)


def _self_resolution(call):
    declaration = call.self_declaration
    if call.self_form == "raw":
        return "const ScriptingObjectPtr self = AsScripting(self_);"
    if call.self_form == "pointer":
        return f"{declaration.native}& self = *static_cast<{declaration.native}*>(self_);"
    if call.self_form == "resolved" and declaration.kind == "handle":
        return f"{declaration.native}& self = {declaration.resolve}(AsScripting(self_));"
    if call.self_form == "resolved":
        return f"{declaration.native}& self = ScriptingSelf<{declaration.native}>(self_);"
    return ""


def _call_expression(call):
    if not call.hand_written:
        return call.expression
    arguments = (["self"] if call.self_form else []) + [value.name for value in call.values]
    return f"{call.hand_written}({', '.join(arguments)})"


def _result_type(call):
    result = call.result
    return result.native if result.category == "struct" else result.abi


def _result_statement(call, expression):
    if call.out_value is not None:
        return f"*{call.out_value.name} = {expression};"
    result = call.result
    category = result.category
    if category == "void":
        return f"{expression};"
    if category in ("primitive", "struct"):
        return f"return {expression};"
    if category == "bool":
        return f"return ScriptingBoolResult({expression});"
    if category == "enum":
        return f"return static_cast<int32_t>({expression});"
    if category == "string":
        return f"return AsMono(ScriptingStringResult({expression}));"
    if category == "object":
        return f"return AsMono(ScriptingObjectResult({expression}));"
    if category == "handle":
        return f"return AsMono({result.declaration.wrap}({expression}));"
    if category in ("managed", "managedarray"):
        return f"return AsMono({expression});"
    if category in ("valuearray", "objectarray"):
        helper = "ScriptingValueArrayResult" if category == "valuearray" else "ScriptingObjectArrayResult"
        nameSpace, name = result.element_class
        return f'return AsMono({helper}({expression}, "{nameSpace}", "{name}"));'
    if category == "stringarray":
        return f"return AsMono(ScriptingStringArrayResult({expression}));"
    raise AssertionError(category)


def _write_function(lines, call):
    lines.append(f"{_result_type(call)} {call.native_function}({', '.join(_abi_parameters(call))})")
    lines.append("{")
    body = []
    resolution = _self_resolution(call)
    if resolution and not _is_used(call, "self"):
        # `this` is still resolved for its check, unless the caller has done that already.
        resolution = "" if call.self_form in ("pointer", "raw") else resolution.split(" = ", 1)[1]
    if call.finalizer:
        body += ["const FinalizerCall finalizerCall;", "if (!finalizerCall.IsAdmitted())", "    return;"]
    if resolution:
        body.append(resolution)
    body.extend(_conversion(value) for value in call.values
                if _needs_conversion(value) and _is_used(call, value.name))
    if call.finite:
        checks = " || ".join(f"!IsFinite({name})" for name in call.finite)
        body += [f"if ({checks})", "{", f'    ReportNonFiniteScriptValue("{call.display_name}");', "    return;", "}"]
    body.append(_result_statement(call, _call_expression(call)))
    lines.extend("    " + line for line in body)
    lines.append("}")


def _struct_layouts(calls):
    layouts = []
    for call in calls:
        values = list(call.values) + ([call.out_value] if call.out_value else [])
        marshals = [value.marshal for value in values] + [call.result]
        for marshal in marshals:
            declaration = marshal.declaration
            if declaration is not None and declaration.kind == "struct" and declaration not in layouts:
                layouts.append(declaration)
    return layouts


def used_type_names(calls):
    names = set()
    for call in calls:
        if call.self_declaration is not None:
            names.add(call.self_declaration.managed)
        for value in list(call.values) + ([call.out_value] if call.out_value else []):
            if value.marshal.declaration is not None:
                names.add(value.marshal.declaration.managed)
        if call.result.declaration is not None:
            names.add(call.result.declaration.managed)
    return names


def write_native(group, calls, types, common_includes, source):
    lines = [f"// Generated by Tools/BindingGenerator from {source}. Do not edit.", ""]
    includes = list(dict.fromkeys(common_includes))
    for header in sorted(set(types.headers(used_type_names(calls))) | set(group.includes)):
        if header not in includes:
            includes.append(header)
    lines.extend(f'#include "{header}"' for header in includes[:len(common_includes)])
    lines.append("")
    lines.extend(f'#include "{header}"' for header in includes[len(common_includes):])
    lines += ["", "namespace", "{"]
    for call in calls:
        _write_function(lines, call)
        lines.append("")
    lines.append(f"const ScriptingInternalCall {_calls_symbol(group.name)}[] = {{")
    for call in calls:
        form = "kUnwrapped" if call.unwrapped else "kWrapped"
        lines.append(f'    {{"{call.registered}", reinterpret_cast<const void*>(&{call.native_function}), '
                     f"ScriptingCallForm::{form}}},")
    lines.append("};")
    layouts = _struct_layouts(calls)
    if layouts:
        lines.append("")
        lines.append(f"const ScriptingStructLayout {_structs_symbol(group.name)}[] = {{")
        for declaration in layouts:
            lines.append(f'    {{"{declaration.namespace}", "{declaration.managed}", sizeof({declaration.native})}},')
        lines.append("};")
    lines += ["}", ""]
    symbol = _group_symbol(group.name)
    lines.append(f"extern const ScriptingBindingGroup {symbol};")
    structs = _structs_symbol(group.name) if layouts else "{}"
    lines.append(f'const ScriptingBindingGroup {symbol} = {{"{group.name}", {_calls_symbol(group.name)}, {structs}}};')
    return "\n".join(lines) + "\n"


def write_set_header(name, groups):
    lines = [f"// Generated by Tools/BindingGenerator for the binding set {name}. Do not edit.",
             "#pragma once", "", "#include <span>", "", "struct ScriptingBindingGroup;", ""]
    lines.extend(f"extern const ScriptingBindingGroup {_group_symbol(group)};" for group in groups)
    lines += ["",
              "// The groups of the set, in registration order.",
              f"std::span<const ScriptingBindingGroup* const> Get{name}BindingGroups();",
              "// Registers the internal calls of every group of the set.",
              f"void Register{name}Bindings();"]
    return "\n".join(lines) + "\n"


def write_set_unit(name, groups, common_includes):
    lines = [f"// Generated by Tools/BindingGenerator for the binding set {name}. Do not edit.", "",
             f'#include "Bindings/{name}Bindings.h"', ""]
    lines.extend(f'#include "{header}"' for header in common_includes)
    table = _groups_symbol(name)
    lines += ["", "namespace", "{", f"const ScriptingBindingGroup* const {table}[] = {{"]
    lines.extend(f"    &{_group_symbol(group)}," for group in groups)
    lines += ["};", "}", "",
              f"std::span<const ScriptingBindingGroup* const> Get{name}BindingGroups()",
              "{", f"    return {table};", "}", "",
              f"void Register{name}Bindings()",
              "{",
              f"    for (const ScriptingBindingGroup* group : {table})",
              "        RegisterScriptingBindingGroup(*group);",
              "}"]
    return "\n".join(lines) + "\n"


def write_registration_header(sets):
    names = ", ".join(name for name, _ in sets)
    lines = [f"// Generated by Tools/BindingGenerator for the binding sets {names}. Do not edit.",
             "#pragma once", "", "#include <span>", "", "struct ScriptingBindingGroup;", "",
             "// The groups of every set, in registration order.",
             "std::span<const ScriptingBindingGroup* const> GetAllBindingGroups();",
             "// Registers the internal calls of every group of every set. Start-up runs it once, when the",
             "// scripting runtime has started, before the registered modules' own calls.",
             "void RegisterAllInternalCalls();"]
    return "\n".join(lines) + "\n"


def write_registration_unit(sets, common_includes):
    names = ", ".join(name for name, _ in sets)
    lines = [f"// Generated by Tools/BindingGenerator for the binding sets {names}. Do not edit.", "",
             '#include "Bindings/AllInternalCalls.h"', ""]
    lines.extend(f'#include "Bindings/{name}Bindings.h"' for name, _ in sets)
    lines.extend(f'#include "{header}"' for header in common_includes)
    table = _groups_symbol("All")
    lines += ["", "namespace", "{", f"const ScriptingBindingGroup* const {table}[] = {{"]
    for _, groups in sets:
        lines.extend(f"    &{_group_symbol(group)}," for group in groups)
    lines += ["};", "}", "",
              "std::span<const ScriptingBindingGroup* const> GetAllBindingGroups()",
              "{", f"    return {table};", "}", "",
              "void RegisterAllInternalCalls()",
              "{",
              f"    for (const ScriptingBindingGroup* group : {table})",
              "        RegisterScriptingBindingGroup(*group);",
              "}"]
    return "\n".join(lines) + "\n"
