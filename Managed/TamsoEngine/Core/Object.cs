using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The managed wrapper of an engine object. The engine binds it: it writes both fields and
    // finds their offsets by name.
    [StructLayout(LayoutKind.Sequential)]
    public partial class Object
    {
#pragma warning disable 649
        int instanceId;
        IntPtr nativePointer;
#pragma warning restore 649

        public Object()
        {
        }

        public override int GetHashCode()
        {
            return instanceId;
        }

        public int GetInstanceIdentifier()
        {
            return instanceId;
        }

        // The native object of a call made without the runtime's wrapper: the cached pointer, else
        // the wrapped lookup, which raises when the object is gone.
        internal IntPtr GetNativeObjectPointer()
        {
            IntPtr pointer = nativePointer;
            return pointer != IntPtr.Zero ? pointer : ResolveNativeObjectPointer();
        }

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0f);
        }

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        public static T[] FindObjectsOfType<T>() where T : Object
        {
            return Resources.CastObjectArray<T>(FindObjectsOfType(typeof(T)));
        }

        public static Object FindFirstObjectOfType(Type type)
        {
            Object[] found = FindObjectsOfType(type);
            return found.Length > 0 ? found[0] : null;
        }

        public static T FindFirstObjectOfType<T>() where T : Object
        {
            return (T)FindFirstObjectOfType(typeof(T));
        }

        public static Object[] FindObjectsOfTypeAll(Type type)
        {
            return Resources.FindObjectsOfTypeAll(type);
        }
    }
}
