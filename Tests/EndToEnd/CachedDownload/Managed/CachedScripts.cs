using System;
using System.Collections;
using TamsoEngine;

// The bundle's game object carries this with its name.
public class Named : MonoBehaviour
{
    public string assetName;
}

// Asks for version 1 of the bundle at the URL the test hands over in TAMSO_TEST_BUNDLE_URL as a
// cached download, prints the name its main asset carries and whether its other results are
// refused (null), and quits.
public class CachedLoader : MonoBehaviour
{
    IEnumerator Start()
    {
        WWW cached = WWW.LoadFromCacheOrDownload(Environment.GetEnvironmentVariable("TAMSO_TEST_BUNDLE_URL"), 1);
        yield return cached;
        if (cached.error == null && cached.assetBundle != null)
        {
            GameObject crate = (GameObject)cached.assetBundle.mainAsset;
            print("bundle asset: " + ((Named)crate.GetComponent(typeof(Named))).assetName);
        }
        else
            print("cached download error: " + cached.error);
        print("cached refusals " + (cached.bytes == null) + " " + (cached.texture == null) + " " + (cached.audioClip == null) + " " +
              (cached.oggVorbis == null));
        Application.Quit();
    }
}
