using System.Collections;
using TamsoEngine;

// The second network's interstitials: one full-screen advertisement kept loaded; the game pauses
// while one is displayed. The network's callbacks arrive as messages to this object.
public class SessionInterstitialSource : InterstitialSource
{
    const float LoadedWait = 5.0f;

    public string appId;

    internal object connection;
    internal object loadedAd;

    public override void Connect()
    {
        connection = appId != null ? gameObject.name : null;
        SetLocations(new[] { new LocationEntry(GameNames.DefaultLocation, false) });
        SetIdleLocation(GameNames.DefaultLocation);
        StartCoroutine(Fetch());
    }

    IEnumerator Fetch()
    {
        if (connection == null)
            yield break;
        while (true)
        {
            loadedAd = NewFullScreenAd();
            yield return null;
            if (loadedAd != null)
            {
                yield return new WaitForSeconds(LoadedWait);
                if (loadedAd != null)
                    yield break;
            }
        }
    }

    object NewFullScreenAd()
    {
        return new object();
    }

    public override bool HasCached(string location)
    {
        return loadedAd != null;
    }

    public override void Show(string location)
    {
        gateTime = 0.0f;
    }

    // Fetch keeps an advertisement loaded instead.
    public override void Cache(string location)
    {
    }

    // The network's listener callbacks.
    void AdDisplayed()
    {
        Time.timeScale = 0.0f;
    }

    void AdClosed()
    {
        LeaveAd();
    }

    void AdClicked()
    {
        LeaveAd();
    }

    void LeaveAd()
    {
        Time.timeScale = 1.0f;
        gateTime = Time.time;
        if (loadedAd != null)
        {
            loadedAd = null;
            StartCoroutine(Fetch());
        }
        Closed(null);
    }
}
