"""How each managed type crosses an internal call.

A TypeMap knows the built-in types and those the type tables declare. For one use of a type it
gives a Marshal: the category that decides the conversion, the type the runtime passes (the ABI
type of the native function) and the native type the forward sees.
"""

from dataclasses import dataclass

from binding_tables import TableError, TypeDeclaration

# C# primitive -> (ABI type, native type, class name in System of array elements)
PRIMITIVES = {
    "int": ("int32_t", "int32_t", "Int32"),
    "uint": ("uint32_t", "uint32_t", "UInt32"),
    "short": ("int16_t", "int16_t", "Int16"),
    "ushort": ("uint16_t", "uint16_t", "UInt16"),
    "byte": ("uint8_t", "uint8_t", "Byte"),
    "sbyte": ("int8_t", "int8_t", "SByte"),
    "long": ("int64_t", "int64_t", "Int64"),
    "ulong": ("uint64_t", "uint64_t", "UInt64"),
    "float": ("float", "float", "Single"),
    "double": ("double", "double", "Double"),
    "char": ("uint16_t", "uint16_t", "Char"),
    "IntPtr": ("void*", "void*", "IntPtr"),
}

# Results the runtime must allocate, and arguments whose resolution may load objects: an unwrapped
# call may use none of them.
ALLOCATING_RESULTS = {"string", "object", "handle", "managed", "managedarray", "valuearray", "objectarray",
                      "stringarray"}
RESOLVING_ARGUMENTS = {"object", "handle", "objectarray"}


@dataclass(frozen=True)
class Marshal:
    category: str  # void, primitive, bool, enum, string, object, handle, managed, managedarray, struct,
    #                valuearray, objectarray, stringarray
    csharp: str  # the type as C# writes it
    abi: str  # the parameter or result type of the native function
    native: str  # the type the forward sees (element type for arrays)
    declaration: TypeDeclaration = None
    element_class: tuple = ()  # (namespace, name) of the managed class of array elements

    @property
    def is_struct(self):
        return self.category == "struct"


class TypeMap:
    def __init__(self, declarations):
        self._declarations = {}
        for declaration in declarations:
            self.declare(declaration)

    def declare(self, declaration):
        known = self._declarations.get(declaration.managed)
        if known is not None and known != declaration:
            raise TableError(declaration.location, f"type {declaration.managed} is already declared at "
                                                   f"{known.location[0]}:{known.location[1]}")
        self._declarations[declaration.managed] = declaration

    def declaration(self, name):
        return self._declarations.get(name)

    def headers(self, names):
        """The headers of the declared types among the names, in declaration order."""
        result = []
        for declaration in self._declarations.values():
            if declaration.managed in names and declaration.header and declaration.header not in result:
                result.append(declaration.header)
        return result

    def marshal(self, type_name, location, namespace):
        name, array = type_name.name, type_name.array
        if name == "void":
            if array:
                raise TableError(location, "void[] is no type")
            return Marshal("void", "void", "void", "void")
        element = self._element(name, location)
        if not array:
            return element
        csharp = str(type_name)
        if type_name.rank > 1:
            if element.category != "primitive":
                raise TableError(location, f"rectangular arrays of {name} cannot cross an internal call")
            return Marshal("managedarray", csharp, "MonoArray*", "ScriptingArrayPtr")
        if element.category in ("primitive", "enum", "struct", "bool"):
            if element.category in ("enum", "struct"):
                element_class = self._qualified(element.declaration, namespace)
            else:
                element_class = ("System", PRIMITIVES[name][2] if name in PRIMITIVES else "Boolean")
            native = element.abi if element.category in ("bool", "enum") else element.native
            return Marshal("valuearray", csharp, "MonoArray*", native, element.declaration, element_class)
        if element.category == "object":
            return Marshal("objectarray", csharp, "MonoArray*", element.native, element.declaration,
                           self._qualified(element.declaration, namespace))
        if element.category == "string":
            return Marshal("stringarray", csharp, "MonoArray*", "std::string")
        if element.category == "managed":
            return Marshal("managedarray", csharp, "MonoArray*", "ScriptingArrayPtr")
        raise TableError(location, f"arrays of {name} cannot cross an internal call")

    @staticmethod
    def _qualified(declaration, namespace):
        return declaration.namespace or namespace, declaration.managed

    def _element(self, name, location):
        if name in PRIMITIVES:
            abi, native, _ = PRIMITIVES[name]
            return Marshal("primitive", name, abi, native)
        if name == "bool":
            return Marshal("bool", name, "MonoBoolean", "bool")
        if name == "string":
            return Marshal("string", name, "MonoString*", "ScriptingStringArg")
        if name in ("object", "Type", "System.Type"):
            return Marshal("managed", name, "MonoObject*", "ScriptingObjectPtr")
        if name in ("Array", "System.Array"):
            return Marshal("managedarray", name, "MonoArray*", "ScriptingArrayPtr")
        declaration = self._declarations.get(name)
        if declaration is None:
            raise TableError(location, f"unknown type '{name}': declare it in a type table")
        if declaration.kind == "object":
            return Marshal("object", name, "MonoObject*", declaration.native, declaration)
        if declaration.kind == "handle":
            return Marshal("handle", name, "MonoObject*", declaration.native, declaration)
        if declaration.kind == "struct":
            return Marshal("struct", name, declaration.native, declaration.native, declaration)
        if declaration.kind == "enum":
            return Marshal("enum", name, "int32_t", declaration.native, declaration)
        return Marshal("managed", name, "MonoObject*", "ScriptingObjectPtr", declaration)
