using System.Collections;
using TamsoEngine;

// The script of the first level: invokes once and repeatedly, cancels the repetition, waits in
// a coroutine and then loads the second level in the background.
public class Planner : MonoBehaviour
{
    int repeats;

    void Start()
    {
        print("start");
        Invoke("Once", 0.1f);
        InvokeRepeating("Repeat", 0.1f, 0.1f);
        StartCoroutine(WaitThenLoad());
    }

    void Once()
    {
        print("once");
    }

    void Repeat()
    {
        ++repeats;
        print("repeat " + repeats);
        if (repeats == 3)
        {
            CancelInvoke("Repeat");
            print("cancelled, still invoking: " + IsInvoking());
        }
    }

    IEnumerator WaitThenLoad()
    {
        print("waiting");
        yield return new WaitForSeconds(0.5f);
        print("waited");
        AsyncOperation load = Application.LoadLevelAsync(1);
        yield return load;
    }
}

// The script of the second level: a quit cancelled in the same frame keeps the player running;
// the next one ends it.
public class Leaver : MonoBehaviour
{
    int updates;

    void Start()
    {
        print("arrived in level " + Application.loadedLevel);
    }

    void Update()
    {
        ++updates;
        if (updates == 2)
        {
            Application.Quit();
            Application.CancelQuit();
            print("quit cancelled");
        }
        else if (updates == 5)
        {
            print("quitting");
            Application.Quit();
        }
    }

    void OnApplicationQuit()
    {
        print("quit message");
    }
}
