using TamsoEngine;

// Loads the bundle beside the data, walks its prefab up to the root, clones it, prints what it got
// at each step, and quits.
public class PrefabLoader : MonoBehaviour
{
    void Start()
    {
        AssetBundle bundle = AssetBundle.CreateFromFile(Application.streamingAssetsPath + "/Crates.bundle");
        print("bundle opened: " + (bundle != null));
        if (bundle != null)
        {
            GameObject crate = (GameObject)bundle.Load("crate", typeof(GameObject));
            print("prefab loaded: " + (crate != null));
            if (crate != null && crate.transform != null)
                print("prefab root: " + crate.transform.root.name);
            if (crate != null)
            {
                Object clone = CloneObject(crate);
                print("prefab cloned: " + (clone != null));
                if (clone != null)
                    print("clone's children: " + ((GameObject)clone).transform.childCount);
            }
        }
        print("bundle done");
        Application.Quit();
    }
}
