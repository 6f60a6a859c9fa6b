using System.Collections;
using TamsoEngine;

// The script of "level0": its object survives level loads; its Start loads the level "Next" in
// the background and waits for it.
public class Starter : MonoBehaviour
{
    public static int startCalls;
    public static int levelMessages;
    public static int lastLevelMessage = -1;
    // What the script saw: the priority after asking for a negative one, and after the wait.
    public static int priorityAfterNegative = -1;
    public static bool doneAfterWait;
    public static float progressAfterWait = -1.0f;
    public static int loadedLevelAfterWait = -1;
    public static string loadedLevelNameAfterWait = "";

    IEnumerator Start()
    {
        ++startCalls;
        Application.DontDestroyOnLoad(this);
        AsyncOperation load = Application.LoadLevelAsync("Next");
        load.priority = -5;
        priorityAfterNegative = load.priority;
        yield return load;
        doneAfterWait = load.isDone;
        progressAfterWait = load.progress;
        loadedLevelAfterWait = Application.loadedLevel;
        loadedLevelNameAfterWait = Application.loadedLevelName;
    }

    void OnLevelWasLoaded(int level)
    {
        ++levelMessages;
        lastLevelMessage = level;
    }
}

// The script of "level1".
public class Arrival : MonoBehaviour
{
    public static int awakeCalls;
    public static int startCalls;
    public static int updateCalls;

    void Awake()
    {
        ++awakeCalls;
    }

    void Start()
    {
        ++startCalls;
    }

    void Update()
    {
        ++updateCalls;
    }
}
