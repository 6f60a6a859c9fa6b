using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // One state object per immediate-mode control ID, so that a control finds its state again in
    // the next frame. Entries are replaced, never removed.
    internal static class ControlStateCache
    {
        static readonly Dictionary<int, object> s_StateCache = new Dictionary<int, object>();

        // The object kept for the ID when it is exactly of the type; otherwise a new one, kept in
        // its place.
        public static object GetStateObject(Type t, int controlID)
        {
            object instance;
            if (!s_StateCache.TryGetValue(controlID, out instance) || instance.GetType() != t)
            {
                instance = Activator.CreateInstance(t);
                s_StateCache[controlID] = instance;
            }
            return instance;
        }

        // The object kept for the ID when it is of the type or derives from it, else null; an ID
        // without an entry raises KeyNotFoundException.
        public static object QueryStateObject(Type t, int controlID)
        {
            object instance = s_StateCache[controlID];
            return t.IsInstanceOfType(instance) ? instance : null;
        }
    }
}
