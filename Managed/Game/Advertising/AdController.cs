using System.Collections;
using TamsoEngine;

// The interstitials of the game: one controller kept across scene loads rations them by a
// rotation over the sources, unlocked once the accumulated play time passes the threshold.
public class AdController : MonoBehaviour
{
    const int FirstSlot = 0;
    const int PlatformSlot = 1;
    const int SecondSlot = 2;
    const int MostAttempts = 3;

    // The iPad family of the interstitials: an unrecognised iPad, the first to fourth generation
    // and the first mini.
    static readonly iPhoneGeneration[] InterstitialTablets =
    {
        iPhoneGeneration.iPadUnknown, iPhoneGeneration.iPad1Gen, iPhoneGeneration.iPad2Gen, iPhoneGeneration.iPad3Gen,
        iPhoneGeneration.iPad4Gen, iPhoneGeneration.iPadMini1Gen
    };

    static AdController instance;

    public float thresholdMinutes = 10.0f;
    public bool noAutoShow = true;

    SessionInterstitialSource secondSource;
    CachedInterstitialSource firstSource;
    ADInterstitialAd iadInterstitial;
    int rotation;
    int adsUnlocked;
    float playSeconds;

    public static void ShowCached()
    {
        if (instance != null)
            instance.ShowCachedInterstitials();
    }

    public static void ShowCachedAfter(float delay)
    {
        if (instance != null)
            instance.StartCoroutine(instance.AfterDelay(delay, () => instance.ShowCachedInterstitials()));
    }

    public static void ShowNext()
    {
        if (instance != null)
            instance.ShowFromRotation(true, false, 1);
    }

    public static void ShowNextAfter(float delay)
    {
        if (instance != null)
            instance.StartCoroutine(instance.AfterDelay(delay, () => instance.ShowFromRotation(true, false, 1)));
    }

    public static void ShowNextOrIAd()
    {
        if (instance != null)
            instance.ShowFromRotation(true, true, 1);
    }

    public static void ShowNextOrIAdAfter(float delay)
    {
        if (instance != null)
            instance.StartCoroutine(instance.AfterDelay(delay, () => instance.ShowFromRotation(true, true, 1)));
    }

    void Awake()
    {
        if (instance != null)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        adsUnlocked = PlayerPrefs.GetInt(GameNames.AdsUnlockedKey, 0);
        if (adsUnlocked == 0)
            playSeconds = PlayerPrefs.GetFloat(GameNames.PlayTimeKey, 0.0f);
        DontDestroyOnLoad(gameObject);
        if (IsInterstitialTablet(iPhone.generation))
            iadInterstitial = new ADInterstitialAd();
    }

    internal static bool IsInterstitialTablet(iPhoneGeneration generation)
    {
        return System.Array.IndexOf(InterstitialTablets, generation) >= 0;
    }

    void Start()
    {
        if (instance != this)
            return;
        secondSource = (SessionInterstitialSource)FindFirstObjectOfType(typeof(SessionInterstitialSource));
        if (secondSource != null)
        {
            secondSource.Connect();
            secondSource.showOnIdle = false;
        }
        firstSource = (CachedInterstitialSource)FindFirstObjectOfType(typeof(CachedInterstitialSource));
        if (firstSource != null)
        {
            firstSource.Connect();
            firstSource.showOnIdle = false;
        }
    }

    void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    void Update()
    {
        if (adsUnlocked == 0)
        {
            playSeconds += Time.deltaTime;
            if (playSeconds > thresholdMinutes * 60)
            {
                PlayerPrefs.StoreInt(GameNames.AdsUnlockedKey, 1);
                adsUnlocked = 1;
            }
        }
        if (!noAutoShow)
            ShowFromRotation(false, true, 1);
    }

    void OnApplicationPause()
    {
        SavePlayTime();
    }

    void OnApplicationQuit()
    {
        SavePlayTime();
    }

    void SavePlayTime()
    {
        if (adsUnlocked == 0)
            PlayerPrefs.StoreFloat(GameNames.PlayTimeKey, playSeconds);
    }

    void ShowCachedInterstitials()
    {
        ShowIfCached(firstSource);
        ShowIfCached(secondSource);
    }

    static void ShowIfCached(InterstitialSource source)
    {
        if (source != null && source.HasCached(GameNames.DefaultLocation))
            source.Show(GameNames.DefaultLocation);
    }

    // One request tries at most three slots of the rotation.
    void ShowFromRotation(bool force, bool allowPlatform, int attempt)
    {
        if (adsUnlocked != 1 || attempt > MostAttempts)
            return;
        attempt++;
        InterstitialSource candidate;
        switch (rotation)
        {
            case FirstSlot:
                candidate = firstSource;
                break;
            case SecondSlot:
                candidate = secondSource;
                break;
            case PlatformSlot:
                // Neither the gate nor force counts here; the rotation stays for the next one.
                if (allowPlatform && iadInterstitial != null && iadInterstitial.loaded)
                {
                    iadInterstitial.Show();
                    iadInterstitial = new ADInterstitialAd();
                    return;
                }
                rotation++;
                ShowFromRotation(force, allowPlatform, attempt);
                return;
            default:
                rotation = FirstSlot;
                ShowFromRotation(force, allowPlatform, attempt);
                return;
        }
        if (candidate == null || !(InterstitialSource.gateTime == InterstitialSource.GateOpen || force))
            return;
        if (candidate.HasCached(GameNames.DefaultLocation))
        {
            candidate.Show(GameNames.DefaultLocation);
            rotation++;
            return;
        }
        rotation++;
        ShowFromRotation(force, allowPlatform, attempt);
    }

    IEnumerator AfterDelay(float delay, System.Action action)
    {
        yield return new WaitForSeconds(delay);
        action();
    }
}
