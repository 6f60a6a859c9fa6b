using System;
using System.Runtime.CompilerServices;

namespace TamsoEngine
{
    // The base class of script objects that are assets, not components.
    public class ScriptableObject : Object
    {
        // An instance of the named script class, Awake and OnEnable already run; null after an
        // error.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern ScriptableObject CreateInstance(string className);

        public static ScriptableObject CreateInstance(Type type)
        {
            return CreateInstanceFromType(type);
        }

        public static T CreateInstance<T>() where T : ScriptableObject
        {
            return (T)CreateInstance(typeof(T));
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern ScriptableObject CreateInstanceFromType(Type type);
    }
}
