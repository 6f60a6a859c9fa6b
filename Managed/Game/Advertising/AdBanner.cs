using TamsoEngine;

// The banner of the game: one controller kept across scene loads, shown after a delay or on
// request.
public class AdBanner : MonoBehaviour
{
    static AdBanner instance;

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
    }

    void Start()
    {
        if (instance != this)
            return;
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
        enabled = false;
    }
}
