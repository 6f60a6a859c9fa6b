using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // Names up to three component types a script component needs on its game object.
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class DependsOnComponentAttribute : Attribute
    {
        public Type requiredType0;
        public Type requiredType1;
        public Type requiredType2;

        public DependsOnComponentAttribute(Type requiredComponent)
        {
            requiredType0 = requiredComponent;
        }

        public DependsOnComponentAttribute(Type requiredComponent, Type requiredComponent2)
        {
            requiredType0 = requiredComponent;
            requiredType1 = requiredComponent2;
        }

        public DependsOnComponentAttribute(Type requiredComponent, Type requiredComponent2, Type requiredComponent3)
        {
            requiredType0 = requiredComponent;
            requiredType1 = requiredComponent2;
            requiredType2 = requiredComponent3;
        }
    }

    // Marks a script class whose instances also run while the game is not playing.
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class RunsInEditModeAttribute : Attribute
    {
    }

    // Questions about script classes the engine answers with reflection.
    class AttributeHelperEngine
    {
        // The types the class and its script bases require, the class's own first. One attribute
        // on a class deriving directly from MonoBehaviour gives its three fields as they are;
        // otherwise only the types named. Null when no class of the chain names any.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            for (Type current = klass; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
            {
                object[] attributes = current.GetCustomAttributes(typeof(DependsOnComponentAttribute), false);
                foreach (DependsOnComponentAttribute attribute in attributes)
                {
                    if (required == null && attributes.Length == 1 && current.BaseType == typeof(MonoBehaviour))
                        return new Type[] { attribute.requiredType0, attribute.requiredType1, attribute.requiredType2 };
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.requiredType0 != null)
                        required.Add(attribute.requiredType0);
                    if (attribute.requiredType1 != null)
                        required.Add(attribute.requiredType1);
                    if (attribute.requiredType2 != null)
                        required.Add(attribute.requiredType2);
                }
            }
            return required == null ? null : required.ToArray();
        }

        // Whether the class or one of its bases below MonoBehaviour runs in edit mode.
        public static bool CheckIsEditorScript(Type klass)
        {
            for (Type current = klass; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
            {
                if (current.GetCustomAttributes(typeof(RunsInEditModeAttribute), false).Length > 0)
                    return true;
            }
            return false;
        }
    }
}
