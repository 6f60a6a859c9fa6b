using System;

namespace TamsoEngine
{
    // The base class of script objects that are assets, not components.
    public partial class ScriptableObject : Object
    {
        // An instance the engine makes is already bound; one made with new gets its native object
        // here, after a warning.
        public ScriptableObject()
        {
            Internal_CreateScriptableObject(this);
        }

        public void SetDirty()
        {
            INTERNAL_CALL_SetDirty(this);
        }

        public static ScriptableObject CreateInstance(Type type)
        {
            return CreateInstanceFromType(type);
        }

        public static T CreateInstance<T>() where T : ScriptableObject
        {
            return (T)CreateInstance(typeof(T));
        }
    }
}
