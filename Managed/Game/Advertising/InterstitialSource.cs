using TamsoEngine;

// A source of full-screen interstitials: caches one per location, shows one on request or by
// itself once the player has left the screen untouched for a while (the idle gate, shared by
// every source).
public abstract class InterstitialSource : MonoBehaviour
{
    public const float GateOpen = -1.0f;
    const float RecacheDelay = 5.0f;

    // Told by a message when an interstitial of the first network closes.
    public GameObject notifyObject;

    public static float gateTime = 240.0f;
    public static float idleSeconds = 30.0f;
    public static string idleLocation;

    protected string[] locations;
    protected bool[] cacheRequested;
    internal bool showOnIdle;
    protected float nextCacheTime;

    public struct LocationEntry
    {
        public string name;
        public bool skip;

        public LocationEntry(string name, bool skip)
        {
            this.name = name;
            this.skip = skip;
        }
    }

    protected virtual void Awake()
    {
        DontDestroyOnLoad(gameObject);
        Screen.sleepTimeout = SleepTimeout.NeverSleep;
        showOnIdle = true;
    }

    protected virtual void Update()
    {
        if (locations == null)
            return;
        float now = Time.time;
        if (now > nextCacheTime)
        {
            for (int i = 0; i < locations.Length; i++)
            {
                if (!cacheRequested[i])
                {
                    cacheRequested[i] = true;
                    Cache(locations[i]);
                }
            }
        }
        if (idleLocation == null)
            return;
        if (Input.GetMouseButton(0))
        {
            if (gateTime < now)
                gateTime = now;
        }
        else if (gateTime > 0.0f && now > gateTime + idleSeconds)
        {
            gateTime = GateOpen;
            if (showOnIdle)
                Show(idleLocation);
        }
    }

    public virtual void Closed(string location)
    {
        gateTime = Time.time;
        MarkForRecache(location);
    }

    public virtual void Show(string location)
    {
        gateTime = 0.0f;
    }

    public abstract void Cache(string location);
    public abstract void Connect();
    public abstract bool HasCached(string location);

    // A known location is cached again on the caching pass after the delay.
    public void MarkForRecache(string location)
    {
        int index = IndexOf(location);
        if (index < 0)
            return;
        cacheRequested[index] = false;
        nextCacheTime = Time.time + RecacheDelay;
    }

    // The kept entries become the locations, each cached at once.
    protected void SetLocations(LocationEntry[] entries)
    {
        int kept = 0;
        foreach (LocationEntry entry in entries)
            kept += entry.skip ? 0 : 1;
        locations = new string[kept];
        cacheRequested = new bool[kept];
        int next = 0;
        foreach (LocationEntry entry in entries)
        {
            if (!entry.skip)
                locations[next++] = entry.name;
        }
        for (int i = 0; i < locations.Length; i++)
        {
            cacheRequested[i] = true;
            Cache(locations[i]);
        }
    }

    // A location the source does not know is ignored.
    protected void SetIdleLocation(string location)
    {
        if (IndexOf(location) < 0)
            return;
        float now = Time.time;
        if (gateTime < now)
            gateTime = now;
        idleLocation = location;
    }

    int IndexOf(string location)
    {
        if (locations == null || location == null)
            return -1;
        return System.Array.IndexOf(locations, location);
    }
}
