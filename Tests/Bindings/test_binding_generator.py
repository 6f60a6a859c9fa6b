"""The binding generator on small tables: what it refuses, with the file and line, and how it names
and declares the forms of call. Run with the generator's folder on the module path."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True

from binding_plan import plan_group  # noqa: E402
from binding_tables import TableError, read_table  # noqa: E402
from binding_types import TypeMap  # noqa: E402
from csharp_output import write_csharp  # noqa: E402
from native_output import write_native  # noqa: E402
import generate_bindings  # noqa: E402

TYPES = """
object  Transform  Transform  Runtime/Scene/Transform.h
handle  Operation  AsyncOperation  Runtime/Loading.h  OperationOf  ManagedOperation
struct  Vector3    Vector3f   Runtime/Math/Vector3.h
enum    Mode
"""


def plan(table):
    group = read_table("Probe.bindings", text=table)
    types = TypeMap(read_table("Types.bindings", text=TYPES).types + group.types)
    return group, plan_group(group, types)


class RefusedTables(unittest.TestCase):
    CASES = [
        ("method public static void F() => f()", 1, "before any class"),
        ("class A\nmethod public static Vector4 F() => f()", 2, "unknown type 'Vector4'"),
        ("class A\nmethod public static void F()", 2, "needs '=>'"),
        ("class A\nmethod public static void F() =>", 2, "native side after '=>' is empty"),
        ("class A\nmethod public static void F(int) => f()", 2, "cannot read the parameter 'int'"),
        ("class A\nmethod public void F() => f()", 2, "need an object or handle type A"),
        ("class Transform\nmethod public static string F() => f()  [fast]", 2, "cannot return string"),
        ("class Transform\nmethod public static void F(Transform t) => f(t)  [fast]", 2, "cannot take Transform"),
        ("class Transform\nmethod public static void F() => f()  [rawself]", 2, "instance entries only"),
        ("class Operation\nget public int p => self.P()  [fast]", 2, "needs an engine object class"),
        ("class Transform\nmethod public static void F(ref string s) => f(s)", 2, "ref string is not supported"),
        ("class Transform\nmethod public static void F(out Transform t) => f(t)", 2, "out Transform is not supported"),
        ("class Transform\nmethod public static void F(Operation o) => f(o)", 2, "is a handle"),
        ("class Transform\nmethod public void F(int self) => f(self)", 2, "'self' names the object"),
        ("class Transform\nmethod public static void F() => f()\nmethod public static void F() => g()", 3,
         "Transform::F is already an entry at Probe.bindings:2"),
        ("class Transform\nget public int p => self.P()\nset public float p => self.SetP(value)", 3,
         "accessors of p disagree"),
        ("class Transform\nget public void p => f()", 2, "a property cannot be void"),
        ("class A\n    => f()", 2, "continuation line follows no entry"),
        ("class A\nproperty int p => f()", 2, "unknown directive 'property'"),
        ("class A\nnamespace B", 2, "namespace must come before the first class"),
        ("enum", 1, "takes 1 to 3 words"),
        ("class Vector3\nmethod public static void F() => f()", 1, "open it with 'struct Vector3'"),
        ("struct Transform\nmethod public static void F() => f()", 1, "open it with 'class Transform'"),
        ("struct Vector3\nmethod public float F() => f()", 2, "need an object or handle type Vector3"),
        ("struct A\nclass A", 2, "A is already open"),
        ("class A\nmethod public static void F(ref int i) => f(i)  [structcall]", 2, "needs a value struct"),
        ("class Transform\nget public Vector3 p => self.P()  [structcall]", 2, "methods only"),
        ("class Transform\nget public int p => self.P()  [plainname]", 2, "properties of value structs and to methods"),
        ("class Transform\nmethod public int F() => self.F()  [plainname]", 2, "methods with a value struct"),
        ("class Transform\nmethod public Vector3 F() => self.F()  [plainname, structcall]", 2, "opposite ways"),
        ("class A\nmethod public static Vector3 F(int result) => f(result)", 2, "cannot name a parameter 'result'"),
        ("class A\nctor public static () => f  [rawself]", 2, "a constructor is an instance entry"),
        ("class A\nctor public A() => f  [rawself]", 2, "cannot read the constructor's parameters 'A()'"),
        ("struct Vector3\nctor public (Vector3 v) => f  [rawself]", 2, "a constructor takes no value structs"),
        ("class Transform\nmethod public static int F() => f()  [finalizer]", 2, "methods returning void only"),
        ("class Transform\nget public int p => self.P()  [rawself, finalizer]", 2, "methods returning void only"),
        ("class Transform\nmethod public void F() => self.F()  [finalizer]", 2, "takes the raw managed object"),
        ("class Transform\nmethod public static void F() => f()  [fast, finalizer]", 2, "never unwrapped"),
    ]

    def test_each_refused_table_names_its_line(self):
        for table, line, message in self.CASES:
            with self.subTest(table=table):
                with self.assertRaises(TableError) as raised:
                    plan(table)
                self.assertIn(f"Probe.bindings:{line}: ", str(raised.exception))
                self.assertIn(message, str(raised.exception))


class Names(unittest.TestCase):
    def test_each_form_is_registered_under_its_conventional_name(self):
        _, (calls, _) = plan("""namespace TamsoEngine
class Transform
get public Vector3 position => self.GetPosition()
set public Vector3 position => self.SetPosition(value)
get public int childCount => self.GetChildrenCount()
method public Vector3 TransformPoint(Vector3 point) => self.TransformPoint(point)
method public static void Touch(out Vector3 v) => Touch(v)
method public Transform Find(string name) => FindChild
""")
        self.assertEqual([call.registered for call in calls], [
            "TamsoEngine.Transform::INTERNAL_get_position",
            "TamsoEngine.Transform::INTERNAL_set_position",
            "TamsoEngine.Transform::get_childCount",
            "TamsoEngine.Transform::INTERNAL_CALL_TransformPoint",
            "TamsoEngine.Transform::Touch",
            "TamsoEngine.Transform::Find",
        ])
        _, (plain, _) = plan("class Transform\nget public Vector3 p => self.P()  [plainname]\n")
        self.assertEqual(plain[0].registered, "TamsoEngine.Transform::get_p")
        self.assertEqual(calls[-1].hand_written, "FindChild")

    def test_struct_results_and_structcall_entries_take_the_internal_call_form(self):
        _, (calls, _) = plan("""struct Vector3
method public static Vector3 Zero() => Vector3f::zero
method private static void Normalize2(ref Vector3 a, ref Vector3 b) => Normalize2  [structcall]
method public static float Length(out Vector3 v) => Length
""")
        self.assertEqual([call.registered for call in calls], [
            "TamsoEngine.Vector3::INTERNAL_CALL_Zero",
            "TamsoEngine.Vector3::INTERNAL_CALL_Normalize2",
            "TamsoEngine.Vector3::Length",
        ])

    def test_plainname_and_structcall_methods_take_the_name_asked_for(self):
        _, (calls, _) = plan("""class Transform
method public Vector3 Point(int i) => self.Point(i)  [plainname]
method public void Touch() => self.Touch()  [structcall]
""")
        self.assertEqual([call.registered for call in calls], [
            "TamsoEngine.Transform::Point",
            "TamsoEngine.Transform::INTERNAL_CALL_Touch",
        ])

    def test_a_bare_name_is_a_hand_written_function_unless_it_is_a_value(self):
        _, (calls, _) = plan("""class Transform
method public static Transform None() => nullptr
method public static int Echo(int value) => value
method public static int Count() => CountAll
""")
        self.assertEqual([call.hand_written for call in calls], ["", "", "CountAll"])


    def test_a_constructor_is_registered_as_ctor_with_a_native_function_named_for_its_class(self):
        _, (calls, _) = plan("class A\nctor public () => Construct  [rawself]\n")
        self.assertEqual(calls[0].registered, "TamsoEngine.A::.ctor")
        self.assertEqual(calls[0].native_function, "A_ctor")


class ManagedDeclarations(unittest.TestCase):
    def managed(self, table):
        group, (calls, properties) = plan(table)
        return write_csharp(group, calls, properties, "Probe.bindings")

    def test_an_unwrapped_instance_getter_passes_the_native_object_to_a_static_extern(self):
        text = self.managed("class Transform\nget public int childCount => self.GetChildrenCount()  [fast]\n")
        self.assertIn("return get_childCount(GetNativeObjectPointer());", text)
        self.assertIn("private static extern int get_childCount(IntPtr self);", text)

    def test_a_wrapped_setter_beside_an_unwrapped_getter_takes_the_object_first(self):
        text = self.managed("class Transform\nget public int layer => self.L()  [fast]\nset public int layer => self.S(value)\n")
        self.assertIn("set_layer(this, value);", text)
        self.assertIn("private static extern void set_layer(Transform self, int value);", text)

    def test_a_struct_result_arrives_through_the_last_out_parameter_of_the_extern(self):
        text = self.managed("struct Vector3\nmethod public static Vector3 Slerp(Vector3 a, Vector3 b, float t) => f(a, b, t)\n")
        self.assertIn("partial struct Vector3", text)
        self.assertIn("            Vector3 result;\n"
                      "            INTERNAL_CALL_Slerp(ref a, ref b, t, out result);\n"
                      "            return result;\n", text)
        self.assertIn("private static extern void INTERNAL_CALL_Slerp(ref Vector3 a, ref Vector3 b, float t, "
                      "out Vector3 result);", text)

    def test_a_plainname_struct_property_crosses_by_reference_under_the_accessor_names(self):
        text = self.managed("class Transform\nget public Vector3 p => self.P()  [plainname]\n"
                            "set public Vector3 p => self.SetP(value)  [plainname]\n")
        self.assertIn("                Vector3 value;\n"
                      "                get_p(out value);\n"
                      "                return value;\n", text)
        self.assertIn("set_p(ref value);", text)
        self.assertIn("private extern void get_p(out Vector3 value);", text)
        self.assertIn("private extern void set_p(ref Vector3 value);", text)

    def test_a_plainname_method_calls_a_static_extern_of_its_own_name(self):
        text = self.managed("class Transform\nmethod public Vector3 Point(int i) => self.Point(i)  [plainname]\n")
        self.assertIn("            Vector3 result;\n"
                      "            Point(this, i, out result);\n"
                      "            return result;\n", text)
        self.assertIn("private static extern void Point(Transform self, int i, out Vector3 result);", text)

    def test_a_structcall_instance_method_without_structs_takes_the_object_first(self):
        text = self.managed("class Transform\nmethod public bool Touch() => self.Touch()  [structcall]\n")
        self.assertIn("            return INTERNAL_CALL_Touch(this);\n", text)
        self.assertIn("private static extern bool INTERNAL_CALL_Touch(Transform self);", text)

    def test_a_structcall_entry_keeps_its_ref_parameters(self):
        text = self.managed("struct Vector3\nmethod private static void N(ref Vector3 a, int i) => f(a, i)  [structcall]\n")
        self.assertIn("private static void N(ref Vector3 a, int i)\n        {\n            INTERNAL_CALL_N(ref a, i);", text)

    def test_types_of_another_namespace_are_used_by_name(self):
        text = self.managed("namespace Tests\nclass Probe\nmethod public static void F(ref Vector3 v) => f(v)\n")
        self.assertIn("using TamsoEngine;\n", text)
        self.assertIn("namespace Tests\n", text)
        self.assertNotIn("using Tests;", text)

    def test_a_type_of_another_namespace_is_also_named_by_an_alias_that_wins_over_system_types(self):
        text = self.managed("namespace Tests\nclass Probe\nmethod public static void F(Transform t) => f(t)\n")
        self.assertIn("using Transform = TamsoEngine.Transform;\n", text)

    def test_a_constructor_is_declared_as_an_extern_constructor_of_its_class(self):
        text = self.managed("class A\nctor protected (int seed) => Construct  [rawself]\n")
        self.assertIn("        [MethodImpl(MethodImplOptions.InternalCall)]\n        protected extern A(int seed);\n", text)

    def test_a_rectangular_array_of_numbers_crosses_as_it_is_written(self):
        text = self.managed("class Transform\nmethod public float[,] Grid(int[,,] cells) => Grid\n")
        self.assertIn("public extern float[,] Grid(int[,,] cells);", text)
        with self.assertRaisesRegex(TableError, "rectangular arrays of Transform cannot cross"):
            plan("class Transform\nmethod public static void F(Transform[,] t) => f(t)\n")

    def test_comments_above_an_entry_go_with_its_declaration(self):
        text = self.managed("class Transform\n# Counts.\nmethod public static int Count() => CountAll\n")
        self.assertIn("        // Counts.\n        [MethodImpl(MethodImplOptions.InternalCall)]\n", text)


class NativeFunctions(unittest.TestCase):
    def native(self, table):
        group, (calls, _) = plan(table)
        types = TypeMap(read_table("Types.bindings", text=TYPES).types + group.types)
        return write_native(group, calls, types, [], "Probe.bindings")

    def test_a_struct_result_is_written_through_a_pointer_and_nothing_returns_a_struct(self):
        text = self.native("struct Vector3\nmethod public static Vector3 Twice(Vector3 v) => v * 2.0F\n")
        self.assertIn("void Vector3_INTERNAL_CALL_Twice(const Vector3f* v_, Vector3f* result)\n{\n"
                      "    const Vector3f& v = *v_;\n"
                      "    *result = v * 2.0F;\n}", text)

    def test_an_enum_with_a_native_type_reaches_the_body_as_that_type_and_one_without_as_int(self):
        text = self.native("""enum Fog FogMode Runtime/GfxDevice/GfxDeviceTypes.h
class Transform
set public Fog fog => self.SetFog(value)
get public Fog fog => self.GetFog()
method public void Blend(Mode mode, Fog fog) => self.Blend(mode, fog)
""")
        self.assertIn('#include "Runtime/GfxDevice/GfxDeviceTypes.h"', text)
        self.assertIn("void Transform_set_fog(MonoObject* self_, int32_t value_)\n{\n", text)
        self.assertIn("    const FogMode value = static_cast<FogMode>(value_);\n", text)
        self.assertIn("int32_t Transform_get_fog(MonoObject* self_)", text)
        self.assertIn("    return static_cast<int32_t>(self.GetFog());\n", text)
        self.assertIn("void Transform_Blend(MonoObject* self_, int32_t mode, int32_t fog_)", text)
        self.assertIn("    const FogMode fog = static_cast<FogMode>(fog_);\n", text)
        self.assertIn("    self.Blend(mode, fog);\n", text)

    def test_a_ref_or_out_enum_with_a_native_type_is_refused(self):
        with self.assertRaises(TableError) as raised:
            plan("enum Fog FogMode Runtime/GfxDevice/GfxDeviceTypes.h\nclass A\n"
                 "method public static void F(out Fog fog) => f(fog)\n")
        self.assertIn("needs an enum passed as int", str(raised.exception))

    def test_a_rectangular_array_reaches_the_native_side_as_the_runtimes_array(self):
        text = self.native("class Transform\nmethod public float[,] Grid(int[,] cells) => Grid\n")
        self.assertIn("MonoArray* cells", text)
        self.assertIn("ScriptingArrayPtr", text)

    def test_a_raw_object_the_native_side_does_not_read_is_left_unnamed(self):
        text = self.native("class A\nget public int p => 0  [rawself]\nset public int p => Keep(self, value)  [rawself]\n")
        self.assertIn("int32_t A_get_p(MonoObject*)\n{\n    return 0;\n}", text)
        self.assertIn("void A_set_p(MonoObject* self_, int32_t value)\n{\n"
                      "    const ScriptingObjectPtr self = AsScripting(self_);\n", text)

    def test_a_finalizer_call_passes_the_gate_before_anything_else(self):
        text = self.native("class A\nmethod private void Cleanup() => Release(self)  [rawself, finalizer]\n")
        self.assertIn("void A_Cleanup(MonoObject* self_)\n{\n"
                      "    const FinalizerCall finalizerCall;\n"
                      "    if (!finalizerCall.IsAdmitted())\n"
                      "        return;\n"
                      "    const ScriptingObjectPtr self = AsScripting(self_);\n", text)


    def test_a_finite_call_refuses_numbers_that_are_not_after_resolving_its_object(self):
        text = self.native("class Transform\nset public float reach => self.SetReach(value)  [finite]\n")
        self.assertIn("    Transform& self = ScriptingSelf<Transform>(self_);\n"
                      "    if (!IsFinite(value))\n"
                      "    {\n"
                      "        ReportNonFiniteScriptValue(\"Transform.reach\");\n"
                      "        return;\n"
                      "    }\n"
                      "    self.SetReach(value);\n", text)

    def test_finite_needs_a_number_and_a_call_without_result(self):
        for entry in ("method public void F(int count) => f(count)  [finite]",
                      "method public float F(float x) => f(x)  [finite]"):
            with self.assertRaises(TableError):
                self.native("class A\n" + entry + "\n")


class CommandLine(unittest.TestCase):
    def test_a_refused_table_fails_with_its_location_and_writes_nothing(self):
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "Broken.bindings")
            with open(table, "w", encoding="utf-8") as file:
                file.write("class A\nmethod public static Nope F() => f()\n")
            output = os.path.join(folder, "out.cpp")
            errors = io.StringIO()
            with contextlib.redirect_stderr(errors):
                status = generate_bindings.main(["group", table, "--cpp", output, "--cs", output + ".cs"])
            self.assertEqual(status, 1)
            self.assertIn("Broken.bindings:2: unknown type 'Nope'", errors.getvalue())
            self.assertFalse(os.path.exists(output))

    def test_the_registration_of_every_set_registers_their_groups_in_set_order(self):
        with tempfile.TemporaryDirectory() as folder:
            header = os.path.join(folder, "AllInternalCalls.h")
            unit = os.path.join(folder, "AllInternalCalls.cpp")
            status = generate_bindings.main(["registration", "--set", "Engine", "Object", "Transform",
                                             "--set", "Player", "Application", "--header", header, "--cpp", unit])
            self.assertEqual(status, 0)
            with open(unit, encoding="utf-8") as file:
                text = file.read()
            self.assertIn('#include "Bindings/EngineBindings.h"', text)
            self.assertIn('#include "Bindings/PlayerBindings.h"', text)
            listed = [text.index(f"&k{group}Bindings,") for group in ("Object", "Transform", "Application")]
            self.assertEqual(listed, sorted(listed))
            self.assertIn("void RegisterAllInternalCalls()", text)
            with open(header, encoding="utf-8") as file:
                self.assertIn("void RegisterAllInternalCalls();", file.read())


if __name__ == "__main__":
    unittest.main()
