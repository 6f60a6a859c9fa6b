using System;
using System.Reflection;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // A script-defined data object.
    public class LevelTable : ScriptableObject
    {
        public int levels;
    }

    // A component script, which is no scriptable object.
    public class LevelMarker : MonoBehaviour
    {
    }

    // The resources container, scriptable objects, asset bundles and the bundle cache as scripts
    // reach them.
    public static class AssetCases
    {
        static TextAsset Asset(string name)
        {
            return ObjectProbe.NewTextAsset(name, new byte[] { 0x41 });
        }

        static string Names(Object[] objects)
        {
            string[] names = new string[objects.Length];
            for (int i = 0; i < objects.Length; i++)
                names[i] = objects[i].name;
            return string.Join(",", names);
        }

        static T[] Cast<T>(Object[] objects) where T : Object
        {
            MethodInfo cast = typeof(Resources).GetMethod("CastObjectArray", BindingFlags.Static | BindingFlags.NonPublic);
            try
            {
                return (T[])cast.MakeGenericMethod(typeof(T)).Invoke(null, new object[] { objects });
            }
            catch (TargetInvocationException exception)
            {
                throw exception.InnerException;
            }
        }

        public static void ResourcePaths(CaseTable t)
        {
            TextAsset a = Asset("a");
            TextAsset levels = Asset("levels");
            TextAsset extra = Asset("b");
            AssetProbe.AddResource("levels/a", a);
            AssetProbe.AddResource("levels", levels);
            AssetProbe.AddResource("levelsextra/b", extra);
            try
            {
                t.True("a mixed-case path finds the entry stored in lower case", Resources.Load("Levels/A") == a);
                t.True("with the type asked for", Resources.Load<TextAsset>("LEVELS/a") == a);
                t.True("a path that is not stored gives null", Resources.Load("levels/c") == null);
                t.Text("the folder holds itself and what lies below it", Names(Resources.LoadAll("levels")), "levels,a");
                t.Text("in any case", Names(Resources.LoadAll("LEVELS")), "levels,a");
                t.Text("a folder with its slash holds what starts with it", Names(Resources.LoadAll("levels/")), "a");
                t.Text("the empty folder holds everything", Names(Resources.LoadAll("")), "levels,a,b");
                t.Text("a part of a name is no folder", Names(Resources.LoadAll("level")), "");
                t.Equal("a typed folder load gives that type", Resources.LoadAll<TextAsset>("levels").Length, 2);
                t.True("an entry of another type is not given", Resources.Load("levels/a", typeof(Mesh)) == null);
                t.True("a generic load of another type finds nothing to cast", Resources.Load<Mesh>("levels/a") == null);
            }
            finally
            {
                AssetProbe.ClearResources();
            }
        }

        public static void ResourceComponents(CaseTable t)
        {
            GameObject active = new GameObject("Active");
            active.AddComponent(typeof(LevelMarker));
            GameObject inactive = new GameObject("Inactive");
            inactive.AddComponent(typeof(LevelMarker));
            inactive.SetActive(false);
            AssetProbe.RegisterScript(typeof(LevelMarker));
            AssetProbe.AddResource("prefabs/active", active);
            AssetProbe.AddResource("prefabs/inactive", inactive);
            try
            {
                t.True("a game object's path with a component type gives the component",
                       Resources.Load("prefabs/active", typeof(LevelMarker)) == active.GetComponent(typeof(LevelMarker)));
                t.True("the game object itself for its own type", Resources.Load("prefabs/active", typeof(GameObject)) == active);
                t.True("an inactive game object gives no component", Resources.Load("prefabs/inactive", typeof(LevelMarker)) == null);
                t.Equal("the folder gives the active one's component", Resources.LoadAll("prefabs", typeof(LevelMarker)).Length, 1);
            }
            finally
            {
                AssetProbe.ClearResources();
                Object.DestroyImmediate(active);
                Object.DestroyImmediate(inactive);
            }
        }

        public static void ResourceArguments(CaseTable t)
        {
            t.Raises<NullReferenceException>("Load with a null type", "(null)", () => Resources.Load("levels", null));
            t.Raises<NullReferenceException>("LoadAll with a null type", "(null)", () => Resources.LoadAll("levels", null));
            t.Raises<NullReferenceException>("a built-in resource with a null type", "(null)",
                                             () => Resources.GetBuiltinResource(null, "Cube.fbx"));
            t.Raises<ArgumentException>("a built-in resource with an empty path", "Invalid path",
                                        () => Resources.GetBuiltinResource(typeof(Mesh), ""));
            t.True("LoadAssetAtPath is null in the player", Resources.LoadAssetAtPath("Assets/a.txt", typeof(Object)) == null);
            t.True("and so is its generic form", Resources.LoadAssetAtPath<TextAsset>("Assets/a.txt") == null);
            t.True("without a container a load finds nothing", Resources.Load("levels") == null);
            t.Equal("and a folder is empty", Resources.LoadAll("levels").Length, 0);

            TextAsset[] empty = Cast<TextAsset>(new Object[0]);
            t.True("casting an empty array gives an empty array of the type", empty != null && empty.Length == 0);
            t.True("casting null gives null", Cast<TextAsset>(null) == null);
            t.Raises<InvalidCastException>("casting an element of another type", () => Cast<Mesh>(new Object[] { Asset("x") }));
        }

        public static void ScriptableObjects(CaseTable t)
        {
            AssetProbe.RegisterScript(typeof(LevelTable));
            AssetProbe.RegisterScript(typeof(LevelMarker));
            ObjectProbe.ClearLog();
            t.True("a component script makes no instance", ScriptableObject.CreateInstance("LevelMarker") == null);
            t.True("it says why", ObjectProbe.LogText().Contains(
                "Instance of LevelMarker couldn't be created. The the script class needs to derive from ScriptableObject."));
            ObjectProbe.ClearLog();
            t.True("an unknown name makes no instance", ScriptableObject.CreateInstance("NoSuchTable") == null);
            t.True("it names the class", ObjectProbe.LogText().Contains(
                "Instance of NoSuchTable couldn't be created because there is no script with that name."));
            ObjectProbe.ClearLog();
            t.True("a null type makes no instance", ScriptableObject.CreateInstance((Type)null) == null);
            t.True("and says so", ObjectProbe.LogText().Contains("Instance couldn't be created because type was null."));

            ObjectProbe.ClearLog();
            LevelTable made = ScriptableObject.CreateInstance<LevelTable>();
            t.True("the generic form makes the type", made != null);
            t.Text("without a warning", ObjectProbe.LogText(), "");
            made.SetDirty();
            Object.DestroyImmediate(made);
            t.Raises<NullReferenceException>("SetDirty of a destroyed object", () => made.SetDirty());

            ObjectProbe.ClearLog();
            LevelTable constructed = new LevelTable();
            t.True("new warns", ObjectProbe.LogText().Contains(
                "TamsoTests.LevelTable must be instantiated using the ScriptableObject.CreateInstance method instead of new LevelTable."));
            t.Equal("as a scripting warning", ObjectProbe.LastLogMode(), 512);
            t.True("and still binds a native object", constructed != null);
            constructed.SetDirty();
            Object.DestroyImmediate(constructed);
        }

        public static void BundlesWithoutLoader(CaseTable t)
        {
            ObjectProbe.ClearLog();
            t.True("bundles from null bytes are null", AssetBundle.CreateFromMemory(null) == null);
            AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(new byte[] { 1, 2, 3 });
            t.True("a memory request is done at once", request.isDone);
            t.Exact("with progress 1", request.progress, 1f);
            t.True("and no bundle", request.assetBundle == null);
            request.DisableCompatibilityChecks();
            t.True("a player without bundles loads none from a file", AssetBundle.CreateFromFile("any.bundle") == null);
            t.Text("and says nothing", ObjectProbe.LogText(), "");
        }

        public static void BundleCalls(CaseTable t)
        {
            AssetProbe.UseFakeBundles(true);
            try
            {
                ObjectProbe.ClearLog();
                AssetBundleCreateRequest parsed = AssetBundle.CreateFromMemory(new byte[] { 1, 2, 3 });
                t.True("three bytes are not a bundle", ObjectProbe.LogText().Contains("Error parsing asset bundle"));
                t.Equal("the loader gets every byte", AssetProbe.LastMemoryBytes(), 3);
                t.True("the request is done", parsed.isDone && parsed.progress == 1f && parsed.assetBundle == null);
                ObjectProbe.ClearLog();
                AssetBundle.CreateFromMemory(System.Text.Encoding.ASCII.GetBytes("TamsoWeb\0"));
                t.True("a cut stream is incomplete", ObjectProbe.LogText().Contains("Asset bundle is incomplete"));

                TextAsset stored = Asset("stored");
                AssetProbe.SetFakeBundleAsset(stored);
                AssetBundle bundle = AssetBundle.CreateFromFile("fake.bundle");
                t.True("the loader's bundle reaches the script", bundle != null);
                t.True("Contains asks the loader", bundle.Contains("stored") && !bundle.Contains("other"));
                t.True("the main asset", bundle.mainAsset == stored);
                t.True("Load by name alone", bundle.Load("stored") == stored);
                t.Text("searches with Object", AssetProbe.LastLoadedClass(), "Object");
                t.True("a type the asset is not of gives null", bundle.Load("stored", typeof(Mesh)) == null);
                t.Equal("LoadAll without a type", bundle.LoadAll().Length, 1);
                t.Raises<NullReferenceException>("Load with a null type", "(null)", () => bundle.Load("stored", null));
                t.Raises<NullReferenceException>("LoadAll with a null type", "(null)", () => bundle.LoadAll(null));

                AssetBundleRequest loading = bundle.LoadAsync("stored", typeof(TextAsset));
                t.True("an asynchronous load with nothing to do is done", loading.isDone);
                int before = AssetProbe.FakeBundleLoads();
                t.True("its asset loads by name", loading.asset == stored);
                t.True("on every read", loading.asset == stored);
                t.Equal("twice", AssetProbe.FakeBundleLoads() - before, 2);

                ObjectProbe.ClearLog();
                bundle.Unload(false);
                t.Text("the first unload says nothing", ObjectProbe.LogText(), "");
                bundle.Unload(false);
                t.True("the second finds the files gone", ObjectProbe.LogText().Contains("Resource file has already been unloaded."));
                Object.DestroyImmediate(stored);
            }
            finally
            {
                AssetProbe.UseFakeBundles(false);
            }
        }

        public static void Cache(CaseTable t)
        {
            t.True("nothing is deleted from the cache by URL", !Caching.DeleteFromCache("http://host/a.bundle"));
            t.Equal("and no version is read from it", Caching.GetVersionFromCache("http://host/a.bundle"), -1);
            t.Equal("an empty cache has no folders", Caching.index.Length, 0);
            t.True("no version is cached", !Caching.IsVersionCached("http://host/a.bundle", 1));
            t.True("nor marked as used", !Caching.MarkAsUsed("http://host/a.bundle", 1));
            t.Equal("nothing is used", Caching.spaceUsed, 0L);
            t.Equal("and nothing occupied", Caching.spaceOccupied, 0L);
            t.Equal("the whole room is free", Caching.spaceFree, long.MaxValue);
            t.True("it is ready", Caching.ready);
            t.True("and enabled", Caching.enabled);
            Caching.maximumAvailableDiskSpace = 1L << 33;
            t.Equal("the room set reads back", Caching.maximumAvailableDiskSpace, 1L << 33);
            t.Equal("and sizes the free space", Caching.spaceAvailable, 1L << 33);
            Caching.maximumAvailableDiskSpace = long.MaxValue;
            Caching.expirationDelay = 3600;
            t.Equal("the delay set reads back", Caching.expirationDelay, 3600);
            Caching.expirationDelay = 12960000;
            Caching.enabled = false;
            t.True("so does the flag", !Caching.enabled);
            Caching.enabled = true;
            Caching.SetNoBackupFlag("http://host/a.bundle", 1);
            Caching.ResetNoBackupFlag("http://host/a.bundle", 1);

            AssetProbe.UseFakeCache(true);
            try
            {
                CacheIndex[] index = Caching.index;
                t.Equal("one record per folder", index.Length, 2);
                t.Text("with its name", index[0].name, "Shared");
                t.Equal("its bytes", index[0].bytesUsed, 4096);
                t.Equal("its expiration", index[0].expires, 1700000000);
                t.Text("the second's name", index[1].name, "Downloads");
                t.Equal("its bytes' low word", index[1].bytesUsed, -1);
                t.Equal("the cache's bytes", Caching.spaceUsed, 4096L);
                t.Equal("free is the rest of the room", Caching.spaceFree, long.MaxValue - 4096L);
                t.True("GetVersionFromCache stays -1", Caching.GetVersionFromCache("http://host/a.bundle") == -1);
            }
            finally
            {
                AssetProbe.UseFakeCache(false);
            }
        }
    }
}
