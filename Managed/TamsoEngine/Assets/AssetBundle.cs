using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // A group of assets delivered together, loaded by name.
    public sealed partial class AssetBundle : Object
    {
        public Object Load(string name)
        {
            return Load(name, typeof(Object));
        }

        public Object[] LoadAll()
        {
            return LoadAll(typeof(Object));
        }
    }

    // Decodes a bundle from bytes in memory; the bundle is there once the request is done.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class AssetBundleCreateRequest : AsyncOperation
    {
    }

    // Loads an asset of a bundle in the background. The engine fills the fields when it makes the
    // request; reading the asset loads it by name each time.
    [StructLayout(LayoutKind.Sequential)]
    public sealed class AssetBundleRequest : AsyncOperation
    {
#pragma warning disable 649
        internal AssetBundle m_AssetBundle;
        internal string m_Path;
        internal Type m_Type;
#pragma warning restore 649

        public Object asset
        {
            get { return m_AssetBundle.Load(m_Path, m_Type); }
        }
    }
}
