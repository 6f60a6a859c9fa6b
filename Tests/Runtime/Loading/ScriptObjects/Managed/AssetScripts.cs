using System;
using System.Collections;

namespace TamsoTests
{
    // Holds an engine object in a field the collection can only see through the managed heap.
    public class AssetHolder : TamsoEngine.MonoBehaviour
    {
        public TamsoEngine.Object held;
    }

    // A scriptable object that holds an engine object.
    public class AssetHolderAsset : TamsoEngine.ScriptableObject
    {
        public TamsoEngine.Object held;
    }

    // An engine object held only by a static field of a closed generic type.
    public static class Holder<T>
    {
        public static TamsoEngine.Object s_Asset;
    }

    // Places where a script alone holds an engine object, and the collection run from a script.
    public static class AssetHolders
    {
        [ThreadStatic] public static TamsoEngine.Object t_Asset;
        static ThreadStaticHold elsewhere;

        public static void HoldInGenericStatic(TamsoEngine.Object asset)
        {
            Holder<int>.s_Asset = asset;
        }

        public static void HoldInThreadStatic(TamsoEngine.Object asset)
        {
            t_Asset = asset;
        }

        public static void HoldInThreadStaticOfAnotherThread(TamsoEngine.Object asset)
        {
            elsewhere = new ThreadStaticHold(asset);
        }

        public static void HoldNowhere(TamsoEngine.Object asset)
        {
        }

        public static void Release()
        {
            Holder<int>.s_Asset = null;
            t_Asset = null;
            if (elsewhere != null)
                elsewhere.Release();
            elsewhere = null;
        }

        public static TamsoEngine.AsyncOperation UnloadUnusedAssets()
        {
            return TamsoEngine.Resources.UnloadUnusedAssets();
        }
    }
}
