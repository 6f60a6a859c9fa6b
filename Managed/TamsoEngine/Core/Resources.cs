using System;

namespace TamsoEngine
{
    // The assets of the build's resources container, the built-in resources and the loaded objects.
    public sealed partial class Resources
    {
        public static T[] FindObjectsOfTypeAll<T>() where T : Object
        {
            return CastObjectArray<T>(FindObjectsOfTypeAll(typeof(T)));
        }

        public static Object Load(string path)
        {
            return Load(path, typeof(Object));
        }

        public static T Load<T>(string path) where T : Object
        {
            return (T)Load(path, typeof(T));
        }

        public static Object[] LoadAll(string path)
        {
            return LoadAll(path, typeof(Object));
        }

        public static T[] LoadAll<T>(string path) where T : Object
        {
            return CastObjectArray<T>(LoadAll(path, typeof(T)));
        }

        public static T GetBuiltinResource<T>(string path) where T : Object
        {
            return (T)GetBuiltinResource(typeof(T), path);
        }

        public static T LoadAssetAtPath<T>(string assetPath) where T : Object
        {
            return (T)LoadAssetAtPath(assetPath, typeof(T));
        }

        internal static T[] CastObjectArray<T>(Object[] objects) where T : Object
        {
            if (objects == null)
                return null;
            T[] cast = new T[objects.Length];
            for (int i = 0; i < objects.Length; ++i)
                cast[i] = (T)objects[i];
            return cast;
        }
    }
}
