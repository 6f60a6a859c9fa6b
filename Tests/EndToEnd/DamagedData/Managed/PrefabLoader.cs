using System;
using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

// Loads the crate prefab the way the environment variable TAMSO_PREFAB_LOAD names: "Load" (the
// default) or "LoadAsync" from the bundle beside the data, or "Resources" from the resources
// container. It loads the crate's collider the same way (from the resources, through the crate),
// asks every collider it got for its
// closest point, walks the prefab up to the root, clones it, prints what it got at each step, and
// quits.
public class PrefabLoader : MonoBehaviour
{
    IEnumerator Start()
    {
        string way = Environment.GetEnvironmentVariable("TAMSO_PREFAB_LOAD") ?? "Load";
        AssetBundle bundle = null;
        if (way != "Resources")
        {
            bundle = AssetBundle.CreateFromFile(Application.streamingAssetsPath + "/Crates.bundle");
            print("bundle opened: " + (bundle != null));
        }
        GameObject crate = null;
        Collider collider = null;
        if (way == "Resources")
        {
            // The container answers component types for active scene objects only: the collider
            // comes from the prefab's own list.
            crate = (GameObject)Resources.Load("crates/crate", typeof(GameObject));
            collider = crate != null ? crate.GetComponent<Collider>() : null;
        }
        else if (bundle != null && way == "LoadAsync")
        {
            AssetBundleRequest colliderRequest = bundle.LoadAsync("crate", typeof(Collider));
            yield return colliderRequest;
            collider = (Collider)colliderRequest.asset;
            AssetBundleRequest crateRequest = bundle.LoadAsync("crate", typeof(GameObject));
            yield return crateRequest;
            crate = (GameObject)crateRequest.asset;
        }
        else if (bundle != null)
        {
            crate = (GameObject)bundle.Load("crate", typeof(GameObject));
            collider = (Collider)bundle.Load("crate", typeof(Collider));
        }
        if (bundle != null || way == "Resources")
        {
            print("prefab loaded: " + (crate != null));
            int points = 0;
            if (collider != null)
            {
                collider.ClosestPointOnBounds(new Vector3(0, 0, 0));
                points++;
            }
            if (crate != null)
            {
                foreach (Collider each in crate.GetComponentsInHierarchy<Collider>(true))
                {
                    each.ClosestPointOnBounds(new Vector3(0, 0, 0));
                    points++;
                }
            }
            print("closest points: " + points);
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
