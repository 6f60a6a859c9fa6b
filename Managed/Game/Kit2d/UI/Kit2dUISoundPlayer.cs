using TamsoEngine;

// The one player of every UI sound: it owns an audio source, survives level loads and is made on
// first use; a scene's own player meeting a surviving one removes itself.
public class Kit2dUISoundPlayer : MonoBehaviour
{
    const string PlayerName = "Kit2d UI Sounds";

    static Kit2dUISoundPlayer instance;
    AudioSource uiSource;

    public static Kit2dUISoundPlayer Shared
    {
        get
        {
            if (instance == null)
                instance = FindFirstObjectOfType(typeof(Kit2dUISoundPlayer)) as Kit2dUISoundPlayer;
            if (instance == null)
                instance = new GameObject(PlayerName).AddComponent<Kit2dUISoundPlayer>();
            return instance;
        }
    }

    public AudioSource Source
    {
        get { return uiSource; }
    }

    void Awake()
    {
        if (instance == null)
        {
            instance = this;
            DontDestroyOnLoad(gameObject);
        }
        else if (instance != this)
        {
            Destroy(gameObject);
            return;
        }
        PrepareSource();
    }

    // An audio source already on the object keeps its settings.
    void PrepareSource()
    {
        if (uiSource != null)
            return;
        uiSource = GetComponent<AudioSource>();
        if (uiSource == null)
        {
            uiSource = gameObject.AddComponent<AudioSource>();
            uiSource.playOnAwake = false;
        }
    }

    public void PlayOnce(AudioClip clip)
    {
        uiSource.PlayOneShot(clip, 1.0f);
    }
}
