using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The managed wrapper of an engine object. The engine binds it: it writes both fields and
    // finds their offsets by name. Equality follows the engine: a destroyed object equals null.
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

        public override bool Equals(object other)
        {
            return CompareBaseObjects(this, other as Object);
        }

        public override int GetHashCode()
        {
            return instanceId;
        }

        // A wrapper whose native pointer is cached is alive (the engine clears the pointer when it
        // destroys the object), so the common cases need no call into the engine; the others ask
        // the engine, which looks the instance up.
        [MethodImpl(MethodImplOptions.AggressiveInlining)]
        static bool CompareBaseObjects(Object lhs, Object rhs)
        {
            bool lhsNull = ReferenceEquals(lhs, null);
            bool rhsNull = ReferenceEquals(rhs, null);
            if (lhsNull && rhsNull)
                return true;
            bool lhsCached = !lhsNull && lhs.nativePointer != IntPtr.Zero;
            bool rhsCached = !rhsNull && rhs.nativePointer != IntPtr.Zero;
            if (lhsCached && rhsCached)
                return lhs.instanceId == rhs.instanceId;
            if ((lhsCached && rhsNull) || (rhsCached && lhsNull))
                return false;
            return CompareBaseObjectsInternal(lhs, rhs);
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

        // A copy of the original with everything it owns, its root placed at the position and
        // rotation.
        public static Object CloneObject(Object original, Vector3 position, Quaternion rotation)
        {
            RequireNonNullArgument(original, "The object to clone at a position is null.");
            return Internal_InstantiateSingle(original, position, rotation);
        }

        // A copy of the original with everything it owns.
        public static Object CloneObject(Object original)
        {
            RequireNonNullArgument(original, "The object to clone is null.");
            return Internal_CloneSingle(original);
        }

        // Only a null reference is refused: a destroyed object reaches the engine.
        static void RequireNonNullArgument(object argument, string message)
        {
            if (argument == null)
                throw new ArgumentException(message);
        }

        public static void Destroy(Object obj)
        {
            Destroy(obj, 0.0f);
        }

        public static void DestroyImmediate(Object obj)
        {
            DestroyImmediate(obj, false);
        }

        public static T[] FindObjectsOfType<T>() where T : Object
        {
            return Resources.CastObjectArray<T>(FindObjectsOfType(typeof(T)));
        }

        // The first live scene object of the type, or null.
        public static Object FindFirstObjectOfType(Type type)
        {
            Object[] found = FindObjectsOfType(type);
            return found.Length > 0 ? found[0] : null;
        }

        public static T FindFirstObjectOfType<T>() where T : Object
        {
            return (T)FindFirstObjectOfType(typeof(T));
        }

        public static void DestroyObject(Object obj)
        {
            DestroyObject(obj, 0.0f);
        }

        public static Object[] FindObjectsOfTypeAll(Type type)
        {
            return Resources.FindObjectsOfTypeAll(type);
        }

        public static implicit operator bool(Object exists)
        {
            return !CompareBaseObjects(exists, null);
        }

        public static bool operator ==(Object x, Object y)
        {
            return CompareBaseObjects(x, y);
        }

        public static bool operator !=(Object x, Object y)
        {
            return !CompareBaseObjects(x, y);
        }
    }
}
