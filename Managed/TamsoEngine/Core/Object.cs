using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The managed wrapper of an engine object. The engine binds it: it writes both fields and
    // finds their offsets by name.
    [StructLayout(LayoutKind.Sequential)]
    public class Object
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

        // Queues the destruction after the delay in seconds; with no delay behaviours are
        // disabled at once.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Destroy(Object obj, float t);

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyObject(Object obj, float t);

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0f);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        // The live scene objects of the type.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfType(Type type);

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

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindSceneObjectsOfType(Type type);

        // As FindObjectsOfType, assets included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern Object[] FindObjectsOfTypeIncludingAssets(Type type);

        public static Object[] FindObjectsOfTypeAll(Type type)
        {
            return Resources.FindObjectsOfTypeAll(type);
        }
    }
}
