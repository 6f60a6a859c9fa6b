using System;
using System.Collections.Generic;
using System.Reflection;

namespace TamsoTests
{
    // The internal calls an assembly declares, found by reflection and named as the runtime looks
    // them up: "Namespace.Class::Method".
    public static class InternalCallSurvey
    {
        const BindingFlags Members = BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.Static |
                                     BindingFlags.Instance | BindingFlags.DeclaredOnly;

        public static string[] Names(Type anyTypeOfTheAssembly)
        {
            List<string> names = new List<string>();
            foreach (Type type in anyTypeOfTheAssembly.Assembly.GetTypes())
            {
                List<MethodBase> methods = new List<MethodBase>(type.GetMethods(Members));
                methods.AddRange(type.GetConstructors(Members));
                foreach (MethodBase method in methods)
                {
                    if ((method.GetMethodImplementationFlags() & MethodImplAttributes.InternalCall) != 0)
                        names.Add(type.FullName.Replace('+', '/') + "::" + method.Name);
                }
            }
            return names.ToArray();
        }

        public static string[] EngineNames()
        {
            return Names(typeof(TamsoEngine.Object));
        }
    }
}
