using System.Collections;
using System.Collections.Generic;
using AdKit;
using TamsoEngine;

// The second network's interstitials: one full-screen advertisement kept loaded; the game pauses
// while one is displayed. The network's callbacks arrive as messages to this object.
public class SessionInterstitialSource : InterstitialSource
{
    const float LoadedWait = 5.0f;

    public string appId;

    internal SessionConnection connection;
    internal FullScreenAd loadedAd;

    public override void Connect()
    {
        Dictionary<string, string> appIds = new Dictionary<string, string>();
        appIds[SessionConnection.Platform] = appId;
        connection = SessionConnection.Open(appIds, gameObject.name);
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
            loadedAd = connection.CreateFullScreenAd();
            yield return null;
            if (loadedAd != null)
            {
                yield return new WaitForSeconds(LoadedWait);
                if (loadedAd != null)
                    yield break;
            }
        }
    }

    public override bool HasCached(string location)
    {
        return loadedAd != null;
    }

    public override void Show(string location)
    {
        gateTime = 0.0f;
        if (connection != null)
            connection.ShowFullScreenAd();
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
