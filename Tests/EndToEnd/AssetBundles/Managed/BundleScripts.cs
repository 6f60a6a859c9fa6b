using System.Collections;
using System.IO;
using TamsoEngine;

// A game object of the bundles carries this with its label.
public class Labelled : MonoBehaviour
{
    public string label;
}

// Loads the uncompressed bundle from its file, clones its crate and reports the clone's label,
// unloads the bundle keeping the clone, decodes the packed copy from memory, and at last asks for
// version 3 of the bundle's URL as a cached download (the test lays out the cached copy).
public class BundleLoader : MonoBehaviour
{
    public static string fileLabel = "";
    public static bool cloneSurvivesUnload;
    public static string memoryLabel = "";
    public static bool memoryDone;
    public static string cachedLabel = "";
    public static bool cachedDone;

    IEnumerator Start()
    {
        AssetBundle bundle = AssetBundle.CreateFromFile(Application.streamingAssetsPath + "/Crates.bundle");
        GameObject crate = (GameObject)bundle.Load("crate", typeof(GameObject));
        GameObject clone = (GameObject)CloneObject(crate);
        fileLabel = ((Labelled)clone.GetComponent(typeof(Labelled))).label;
        print("file bundle: " + fileLabel);
        bundle.Unload(false);
        cloneSurvivesUnload = clone != null && ((Labelled)clone.GetComponent(typeof(Labelled))).label == fileLabel;

        byte[] bytes = File.ReadAllBytes(Application.streamingAssetsPath + "/Crates.web.bundle");
        AssetBundleCreateRequest request = AssetBundle.CreateFromMemory(bytes);
        yield return request;
        AssetBundle packed = request.assetBundle;
        GameObject packedCrate = (GameObject)packed.mainAsset;
        memoryLabel = ((Labelled)packedCrate.GetComponent(typeof(Labelled))).label;
        print("memory bundle: " + memoryLabel);
        memoryDone = true;
        packed.Unload(false);

        WWW cached = WWW.LoadFromCacheOrDownload("http://bundles.test/Crates.bundle", 3, 0);
        yield return cached;
        if (cached.error == null && cached.assetBundle != null)
        {
            GameObject cachedCrate = (GameObject)cached.assetBundle.Load("crate", typeof(GameObject));
            cachedLabel = ((Labelled)cachedCrate.GetComponent(typeof(Labelled))).label;
        }
        else
            print("cached bundle error: " + cached.error);
        print("cached bundle: " + cachedLabel);
        cachedDone = true;
    }
}
