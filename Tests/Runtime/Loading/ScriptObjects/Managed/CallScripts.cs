using TamsoEngine;

namespace TamsoTests
{
    // The managed API's object operations, called the way game scripts call them.
    public static class ObjectCalls
    {
        public static Object CreateComponentScriptInstance()
        {
            return ScriptableObject.CreateInstance("ProbeScript");
        }

        public static Object CreateAssetInstance()
        {
            return ScriptableObject.CreateInstance<AssetHolderAsset>();
        }

        public static Object CreateAssetWithNew()
        {
            return new AssetHolderAsset();
        }

        public static Object[] FindProbes()
        {
            return Object.FindObjectsOfType(typeof(ProbeScript));
        }

        public static Object[] FindProbesIncludingAssets()
        {
            return Object.FindObjectsOfTypeIncludingAssets(typeof(ProbeScript));
        }

        public static Object[] FindAllProbes()
        {
            return Resources.FindObjectsOfTypeAll<ProbeScript>();
        }

        public static void Destroy(Object target)
        {
            Object.Destroy(target);
        }

        public static void DestroyImmediate(Object target)
        {
            Object.DestroyImmediate(target, true);
        }

        // The found components' names, joined: by type, generic, by name, all, and through a
        // component of the same game object.
        public static string Components(GameObject gameObject)
        {
            Component byType = gameObject.GetComponent(typeof(ProbeScript));
            ProbeScript generic = gameObject.GetComponent<ProbeScript>();
            Component byName = gameObject.GetComponent("DerivedProbe");
            ProbeScript[] all = gameObject.GetComponents<ProbeScript>();
            Component throughComponent = generic.GetComponent(typeof(OtherScript));
            Component[] fromComponent = generic.GetComponents(typeof(Component));
            return Describe(byType) + " " + Describe(generic) + " " + Describe(byName) + " " + all.Length + " " +
                   Describe(throughComponent) + " " + fromComponent.Length;
        }

        static string Describe(Object found)
        {
            return found == null ? "null" : found.GetType().Name;
        }

        public static void Ping(GameObject gameObject)
        {
            gameObject.SendMessage("Ping");
        }

        public static void PingUpwardsFrom(Component component)
        {
            component.SendMessageUpwards("Ping", SendMessageOptions.DontRequireReceiver);
        }

        public static void Broadcast(GameObject gameObject)
        {
            gameObject.BroadcastMessage("Ping", null);
        }

        public static Object LoadHolder(string path)
        {
            return Resources.Load(path, typeof(AssetHolderAsset));
        }

        public static Object LoadProbe(string path)
        {
            return Resources.Load<ProbeScript>(path);
        }

        public static Object[] LoadAllHolders(string folder)
        {
            return Resources.LoadAll<AssetHolderAsset>(folder);
        }

        public static Object LoadWithoutType(string path)
        {
            return Resources.Load(path, null);
        }

        public static void Unload(Object asset)
        {
            Resources.UnloadAsset(asset);
        }
    }
}
