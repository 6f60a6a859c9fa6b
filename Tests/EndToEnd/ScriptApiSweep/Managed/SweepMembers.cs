using System;
using System.Collections.Generic;
using System.Reflection;
using System.Text;
using TamsoEngine;

namespace ApiSweep
{
    // One public member of the engine assembly: a constructor, a method (property and event
    // accessors and operators included) or a field, named "Type::Member(Parameter types)".
    public sealed class SweepMember
    {
        public string Name;
        public Type Declaring;
        public MethodBase Method;
        public FieldInfo Field;

        public bool IsStatic
        {
            get { return Method != null ? Method.IsStatic || Method is ConstructorInfo : Field.IsStatic; }
        }
    }

    public static class SweepMembers
    {
        const BindingFlags Declared = BindingFlags.Public | BindingFlags.Static | BindingFlags.Instance | BindingFlags.DeclaredOnly;

        // The members left out, each with its reason: only those that end the process by design.
        public static readonly string[][] Excluded = {
            new[] { "TamsoEngine.Application::Quit()", "ends the player after the frame by design" },
            new[] { "TamsoEngine.Application::CommitSuicide(Int32)", "ends the player with a trap, an abort or a fatal error by design" },
        };

        public static string ExclusionOf(string name)
        {
            foreach (string[] excluded in Excluded)
            {
                if (excluded[0] == name)
                    return excluded[1];
            }
            return null;
        }

        // The public types of the engine assembly, by full name.
        public static Type[] EngineTypes()
        {
            List<Type> types = new List<Type>();
            foreach (Type type in typeof(TamsoEngine.Object).Assembly.GetTypes())
            {
                if (IsReachable(type) && !type.IsInterface && !type.ContainsGenericParameters)
                    types.Add(type);
            }
            types.Sort((a, b) => string.CompareOrdinal(a.FullName, b.FullName));
            return types.ToArray();
        }

        // Every member of the public types, in a fixed order.
        public static List<SweepMember> All(Type[] types)
        {
            List<SweepMember> members = new List<SweepMember>();
            foreach (Type type in types)
            {
                List<SweepMember> own = new List<SweepMember>();
                if (!type.IsAbstract && !typeof(Delegate).IsAssignableFrom(type))
                {
                    foreach (ConstructorInfo constructor in type.GetConstructors(BindingFlags.Public | BindingFlags.Instance))
                        own.Add(new SweepMember { Name = NameOf(type, ".ctor", constructor.GetParameters()), Declaring = type, Method = constructor });
                }
                if (!typeof(Delegate).IsAssignableFrom(type))
                {
                    foreach (MethodInfo method in type.GetMethods(Declared))
                    {
                        MethodInfo callable = Callable(method);
                        if (callable != null)
                            own.Add(new SweepMember { Name = NameOf(type, method.Name, method.GetParameters()), Declaring = type, Method = callable });
                    }
                }
                if (!type.IsEnum)
                {
                    foreach (FieldInfo field in type.GetFields(Declared))
                        own.Add(new SweepMember { Name = type.FullName + "::" + field.Name, Declaring = type, Field = field });
                }
                own.Sort((a, b) => string.CompareOrdinal(a.Name, b.Name));
                members.AddRange(own);
            }
            return members;
        }

        static bool IsReachable(Type type)
        {
            for (; type != null; type = type.DeclaringType)
            {
                if (!(type.IsPublic || type.IsNestedPublic))
                    return false;
            }
            return true;
        }

        // A generic method made concrete with the first type each argument's constraints name
        // (Object when none); null when that cannot be done.
        static MethodInfo Callable(MethodInfo method)
        {
            if (!method.ContainsGenericParameters)
                return method;
            Type[] arguments = method.GetGenericArguments();
            Type[] chosen = new Type[arguments.Length];
            for (int i = 0; i < arguments.Length; ++i)
            {
                Type[] constraints = arguments[i].GetGenericParameterConstraints();
                chosen[i] = constraints.Length > 0 && !constraints[0].ContainsGenericParameters ? constraints[0] : typeof(TamsoEngine.Object);
                if (chosen[i] == typeof(ValueType))
                    chosen[i] = typeof(int);
            }
            try
            {
                return method.MakeGenericMethod(chosen);
            }
            catch (ArgumentException)
            {
                return null;
            }
        }

        static string NameOf(Type type, string member, ParameterInfo[] parameters)
        {
            StringBuilder name = new StringBuilder(type.FullName).Append("::").Append(member).Append('(');
            for (int i = 0; i < parameters.Length; ++i)
            {
                if (i > 0)
                    name.Append(',');
                name.Append(parameters[i].ParameterType.Name);
            }
            return name.Append(')').ToString();
        }
    }
}
