using System;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // The engine's managed helpers, called as the engine calls them, by reflection on the engine
    // assembly.
    public static class HelperCases
    {
        static readonly Assembly Engine = typeof(MonoBehaviour).Assembly;

        static object Call(string className, string method, params object[] arguments)
        {
            Type type = Engine.GetType("TamsoEngine." + className);
            return type.GetMethod(method, BindingFlags.Public | BindingFlags.Static).Invoke(null, arguments);
        }

        static string Names(Type[] types)
        {
            if (types == null)
                return "null";
            string[] names = new string[types.Length];
            for (int i = 0; i < types.Length; i++)
                names[i] = types[i] == null ? "null" : types[i].Name;
            return string.Join(" ", names);
        }

        static string Required(Type klass)
        {
            return Names((Type[])Call("AttributeHelperEngine", "GetRequiredComponents", klass));
        }

        public static void RequiredComponents(CaseTable t)
        {
            t.Text("one attribute on a direct script class keeps its three fields", Required(typeof(NeedsBody)),
                   "Rigidbody null null");
            t.Text("a deeper class gives the compact list, its own types first", Required(typeof(NeedsCameraToo)),
                   "Camera Rigidbody");
            t.Text("a deeper class without its own asks its base", Required(typeof(InheritsNeed)), "Rigidbody null null");
            string several = Required(typeof(NeedsSeveral));
            t.True("several attributes give the compact list of their types",
                   several.Split(' ').Length == 3 && !several.Contains("null") && several.Contains("Rigidbody")
                   && several.Contains("Camera") && several.Contains("Light"));
            t.Text("no attribute gives null", Required(typeof(NeedsNothing)), "null");
            DependsOnComponentAttribute two = new DependsOnComponentAttribute(typeof(Camera), typeof(Light));
            t.True("the two-type constructor fills two fields",
                   two.requiredType0 == typeof(Camera) && two.requiredType1 == typeof(Light) && two.requiredType2 == null);
        }

        public static void EditorScripts(CaseTable t)
        {
            t.True("a marked class", (bool)Call("AttributeHelperEngine", "CheckIsEditorScript", typeof(EditModeScript)));
            t.True("a class below a marked one", (bool)Call("AttributeHelperEngine", "CheckIsEditorScript", typeof(EditModeChild)));
            t.True("an unmarked class", !(bool)Call("AttributeHelperEngine", "CheckIsEditorScript", typeof(NeedsNothing)));
            t.True("MonoBehaviour itself", !(bool)Call("AttributeHelperEngine", "CheckIsEditorScript", typeof(MonoBehaviour)));
        }

        public static void InvokeByName(CaseTable t)
        {
            Invoked target = new Invoked();
            t.Equal("a null argument passes no argument array", Call("SetupCoroutine", "InvokeMember", target, "NoArguments", null), (object)1);
            t.Text("a value is passed as the one argument", (string)Call("SetupCoroutine", "InvokeMember", target, "Describe", 7), "7");
            t.Equal("a static method, the binder converting the value", Call("SetupCoroutine", "InvokeStatic", typeof(Invoked), "Twice", (short)21),
                    (object)42);
            t.Raises<TargetInvocationException>("a missing method comes out as reflection raises it",
                                                () => Call("SetupCoroutine", "InvokeMember", target, "Missing", null));
        }

        public static void Markers(CaseTable t)
        {
            string[] markers = {
                "WrapperlessIcall", "NotConvertedAttribute", "NotRenamedAttribute", "NotValidatedAttribute",
                "KeepAsIsAttribute", "ExcludeFromDocsAttribute", "EditorToolAttribute", "InternalApiAttribute",
                "DocumentedAsAttribute", "ScriptTypeNameAttribute", "ParameterDefaultAttribute",
                "ConvertedFromAttribute", "ApiRenamedAttribute"
            };
            int constructors = 0;
            foreach (string name in markers)
            {
                Type marker = Engine.GetType("TamsoEngine." + name);
                t.True(name + " is an attribute without fields", marker != null && typeof(Attribute).IsAssignableFrom(marker)
                                                                 && marker.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic).Length == 0);
                constructors += marker != null ? marker.GetConstructors().Length : 0;
            }
            t.Equal("fifteen constructors among them", constructors, 15);
            t.True("the engine's helpers are classes with a constructor",
                   Engine.GetType("TamsoEngine.AttributeHelperEngine").GetConstructor(BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public, null, Type.EmptyTypes, null) != null);
        }
    }
}
