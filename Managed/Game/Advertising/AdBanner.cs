using AdKit;
using TamsoEngine;

// The banner network's ids of the game: the application and the banner units of phones and
// tablets.
[System.Serializable]
public class BannerUnitIds
{
    public string appId;
    public string phoneUnitId;
    public string tabletUnitId;
}

// A banner's type and position, in the banner network's numbering.
[System.Serializable]
public class BannerSpec
{
    public int type;
    public int position = 1;

    public BannerSpec()
    {
    }

    public BannerSpec(int type, int position)
    {
        this.type = type;
        this.position = position;
    }
}

// The banner of the game: one controller kept across scene loads, shown after a delay or on
// request.
public class AdBanner : MonoBehaviour
{
    // The iPad family of the banner: an unrecognised iPad and the first to third generation.
    static readonly iPhoneGeneration[] BannerTablets =
    {
        iPhoneGeneration.iPadUnknown, iPhoneGeneration.iPad1Gen, iPhoneGeneration.iPad2Gen, iPhoneGeneration.iPad3Gen
    };

    static AdBanner instance;

    public BannerUnitIds unitIds = new BannerUnitIds();
    public BannerSpec phoneBanner = new BannerSpec();
    public BannerSpec tabletBanner = new BannerSpec(2, 1);
    public int showAfterMinutes = 1;

    float showAt;

    public static void Show()
    {
        if (instance != null)
            instance.SetShown(true);
    }

    public static void Hide()
    {
        if (instance != null)
            instance.SetShown(false);
    }

    void Awake()
    {
        if (instance != null)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(gameObject);
        GameObject events = new GameObject();
        events.transform.parent = transform;
        events.AddComponent<BannerEvents>();
    }

    internal static bool IsBannerTablet(iPhoneGeneration generation)
    {
        return System.Array.IndexOf(BannerTablets, generation) >= 0;
    }

    void Start()
    {
        if (instance != this)
            return;
        BannerNetwork.ReportAppOpen(unitIds.appId);
        if (IsBannerTablet(iPhone.generation))
            BannerNetwork.CreateBanner(tabletBanner.type, tabletBanner.position, unitIds.tabletUnitId);
        else
            BannerNetwork.CreateBanner(phoneBanner.type, phoneBanner.position, unitIds.phoneUnitId);
        if (showAfterMinutes > -1)
            showAt = Time.time + showAfterMinutes * 60;
        else
            enabled = false;
    }

    void OnLevelWasLoaded(int level)
    {
        Start();
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void Update()
    {
        if (Time.time > showAt)
        {
            Show();
            enabled = false;
        }
    }

    void SetShown(bool visible)
    {
        BannerNetwork.SetBannerShown(visible);
        enabled = false;
    }
}
