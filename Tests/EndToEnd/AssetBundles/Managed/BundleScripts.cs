using System.Collections;
using System.IO;
using TamsoEngine;

// A game object of the bundles carries this with its label.
public class Labelled : MonoBehaviour
{
    public string label;
}

// Loads the uncompressed bundle from its file, clones its crate and reports the clone's label,
// unloads the bundle keeping the clone, then decodes the packed copy from memory.
public class BundleLoader : MonoBehaviour
{
    public static string fileLabel = "";
    public static bool cloneSurvivesUnload;
    public static string memoryLabel = "";
    public static bool memoryDone;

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
    }
}
