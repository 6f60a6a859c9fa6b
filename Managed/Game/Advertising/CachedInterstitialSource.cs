using AdKit;
using TamsoEngine;

// The first network's interstitials: cached per location ahead of time, the cache reported by the
// network's events, which arrive as messages to this object.
public class CachedInterstitialSource : InterstitialSource
{
    public string appId;
    public string signature;

    bool[] cached;

    // Without both credentials the source stays idle.
    public override void Connect()
    {
        if (appId == null || signature == null)
            return;
        CachedNetwork.Initialize(appId, signature, gameObject.name);
        cached = new bool[1];
        SetLocations(new[] { new LocationEntry(GameNames.DefaultLocation, false) });
        SetIdleLocation(GameNames.DefaultLocation);
    }

    public override void Cache(string location)
    {
        SetCached(location, false);
        CachedNetwork.CacheInterstitial(location);
    }

    public override void Show(string location)
    {
        base.Show(location);
        CachedNetwork.ShowInterstitial(location);
        SetCached(location, false);
    }

    public override bool HasCached(string location)
    {
        int index = LocationIndex(location);
        return index >= 0 && cached[index];
    }

    public override void Closed(string location)
    {
        base.Closed(location);
        if (notifyObject != null)
            notifyObject.SendMessage(GameNames.InterstitialClosedMessage, SendMessageOptions.DontRequireReceiver);
    }

    // The network's events.
    void InterstitialCached(string location)
    {
        SetCached(location, true);
    }

    void InterstitialClosed(string location)
    {
        Closed(location);
    }

    void InterstitialRecache(string location)
    {
        MarkForRecache(location);
    }

    void SetCached(string location, bool value)
    {
        int index = LocationIndex(location);
        if (index >= 0)
            cached[index] = value;
    }

    int LocationIndex(string location)
    {
        if (locations == null || cached == null)
            return -1;
        return System.Array.IndexOf(locations, location);
    }
}
