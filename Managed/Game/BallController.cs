using System;
using TamsoEngine;

// The ball of every maze level: pushed by the device tilt, rolling and knocking with its sounds,
// captured by a hole or a goal, which record the progress and show the end-of-level objects.
public class BallController : MonoBehaviour
{
    const int LastLevel = GameNames.LevelCount;
    const int AttemptsPerCycle = 6;

    public AudioClip triggerClip;
    public AudioClip impactClip;
    public AudioClip rollClip;
    public AudioClip liftClip;
    public float forceScale;

    GameObject target;
    GameObject fallPanel;
    GameObject levelDonePanel;
    GameObject endPanel;
    GameObject playPanel;
    GameObject gameDonePanel;
    GameObject liftReceiver;
    bool completed;
    bool fallen;
    bool liftUsed;
    bool menuRequested;
    Vector3 followVelocity = Vector3.Zero;

    void Start()
    {
        AdBanner.Hide();
        Screen.orientation = ScreenOrientation.Portrait;
        Screen.sleepTimeout = SleepTimeout.NeverSleep;
        fallPanel = GameObject.Find(GameNames.FallPanel);
        levelDonePanel = GameObject.Find(GameNames.LevelDonePanel);
        endPanel = GameObject.Find(GameNames.EndPanel);
        playPanel = GameObject.Find(GameNames.PlayPanel);
        gameDonePanel = GameObject.Find(GameNames.GameDonePanel);
        gameDonePanel.SetActive(false);
        fallPanel.SetActive(false);
        levelDonePanel.SetActive(false);
        endPanel.SetActive(false);
        playPanel.SetActive(true);
        liftUsed = false;
        liftReceiver = GameObject.FindGameObjectWithTag(GameNames.LiftTag);
    }

    void Update()
    {
        if (!fallen && !completed)
        {
            TiltStep();
        }
        else if (completed && !fallen)
        {
            PullToTarget();
        }
        else if (fallen && !completed)
        {
            rigidbody.velocity = Vector3.Zero;
            PullToTarget();
            if (!fallPanel.activeSelf)
                transform.localScale = transform.localScale - new Vector3(0.1f, 0.1f, 0.1f) * 5 * Time.smoothDeltaTime;
            if (transform.localScale.x < 0.5f)
            {
                fallPanel.SetActive(true);
                endPanel.SetActive(true);
                playPanel.SetActive(false);
            }
        }

        // One request for the menu while the key stays down.
        if (Input.GetKey(KeyCode.Escape))
        {
            if (!menuRequested)
                Application.LoadLevelAsync(GameNames.MenuScene);
            menuRequested = true;
        }
        else
        {
            menuRequested = false;
        }
    }

    void PullToTarget()
    {
        transform.position = Vector3.SmoothDamp(transform.position, target.transform.position, ref followVelocity, 0.25f,
                                                Mathf.Infinity, Time.deltaTime);
    }

    void TiltStep()
    {
        Vector3 tilt = Input.acceleration;
        if (Math.Abs((double)tilt.y) > 0.99 && !liftUsed)
        {
            liftUsed = true;
            liftReceiver.SendMessage(GameNames.LiftMessage);
            audio.PlayOneShot(liftClip, 1.0f);
            rigidbody.AddForce(new Vector3(0, 1, 0) * forceScale * 5 * Time.deltaTime, ForceMode.Force);
        }
        float x = Input.acceleration.x;
        float y = Input.acceleration.y;
        rigidbody.AddForce(new Vector3(x, 0, y) * forceScale * 8 * Time.deltaTime, ForceMode.Force);

        float speed = rigidbody.velocity.Magnitude;
        if (speed > 0.02f)
        {
            if (audio.clip != rollClip)
            {
                audio.clip = rollClip;
                audio.Play();
            }
            else if (audio.isPlaying)
            {
                if (audio.time > 0.9f)
                    audio.time = 0.2f;
            }
            else
            {
                audio.Play();
            }
            audio.volume = Mathf.Clamp((float)(rigidbody.velocity.Magnitude * 0.3), 0.0f, 0.2f);
        }
        else
        {
            audio.Stop();
        }
    }

    void OnTriggerEnter(Collider other)
    {
        AdBanner.Show();
        AdController.ShowCachedAfter(0.0f);
        if (!fallen && other.tag == GameNames.HoleTag)
        {
            PlayTriggerSound();
            target = other.gameObject;
            fallen = true;
            CountAttempt();
            return;
        }
        // A goal reached after a fall records nothing: the fall stands.
        if (!fallen && other.tag == GameNames.GoalTag)
        {
            other.enabled = false;
            PlayTriggerSound();
            target = other.gameObject;
            int level = PlayerPrefs.GetInt(GameNames.CurrentLevelKey);
            if (level < LastLevel)
            {
                int unlocked = PlayerPrefs.GetInt(GameNames.UnlockedLevelKey);
                PlayerPrefs.StoreInt(GameNames.UnlockedLevelKey, Math.Max(unlocked, level + 1));
                PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, level + 1);
                CountAttempt();
                levelDonePanel.SetActive(true);
                endPanel.SetActive(true);
                playPanel.SetActive(false);
            }
            else
            {
                endPanel.SetActive(true);
                gameDonePanel.SetActive(true);
                playPanel.SetActive(false);
            }
            completed = true;
        }
    }

    void OnCollisionEnter(Collision collision)
    {
        if (collision.relativeVelocity.Magnitude > 1.0f)
            audio.PlayOneShot(impactClip, 1.0f);
    }

    void PlayTriggerSound()
    {
        audio.clip = triggerClip;
        audio.volume = 1.0f;
        audio.Play();
    }

    static void CountAttempt()
    {
        int attempts = PlayerPrefs.GetInt(GameNames.AttemptCounterKey) + 1;
        if (attempts == AttemptsPerCycle)
            attempts = 0;
        PlayerPrefs.StoreInt(GameNames.AttemptCounterKey, attempts);
    }
}
