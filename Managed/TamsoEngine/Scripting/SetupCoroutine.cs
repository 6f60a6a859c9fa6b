using System;
using System.Reflection;

namespace TamsoEngine
{
    // Calls by name that the engine cannot make itself, such as a message whose argument does not
    // fit the method's parameter type; the reflection binder converts the argument.
    class SetupCoroutine
    {
        const BindingFlags InstanceMethod =
            BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Instance;
        const BindingFlags StaticMethod =
            BindingFlags.InvokeMethod | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static;

        // No argument array at all for a null argument.
        static object[] Arguments(object argument)
        {
            return argument == null ? null : new object[] { argument };
        }

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            return behaviour.GetType().InvokeMember(name, InstanceMethod, null, behaviour, Arguments(variable), null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            return klass.InvokeMember(name, StaticMethod, null, null, Arguments(variable), null, null, null);
        }
    }
}
