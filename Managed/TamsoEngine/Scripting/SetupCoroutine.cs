using System;
using System.Reflection;

namespace TamsoEngine
{
    // Calls by name that the engine cannot make itself, such as a message whose argument does not
    // fit the method's parameter type.
    static class SetupCoroutine
    {
        const BindingFlags MemberFlags = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.InvokeMethod;

        static object[] Arguments(object argument)
        {
            return argument == null ? null : new object[] { argument };
        }

        public static object InvokeMember(object behaviour, string name, object variable)
        {
            return behaviour.GetType().InvokeMember(name, MemberFlags | BindingFlags.Instance, null, behaviour,
                Arguments(variable), null, null, null);
        }

        public static object InvokeStatic(Type klass, string name, object variable)
        {
            return klass.InvokeMember(name, MemberFlags | BindingFlags.Static, null, null, Arguments(variable), null, null, null);
        }
    }
}
