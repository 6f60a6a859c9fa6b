using System.Collections;
using TamsoEngine;

// Told by a sprite button, with the button.
public delegate void Kit2dButtonCallback(Kit2dButton button);

// Turns a kit sprite with a collider into a pressable button of its own, apart from the UI
// router: a new touch (or mouse button 0) on its collider, with nothing in front of it, starts a
// press that follows that one pointer; on the button it is scaled up and shows the pressed
// sprite, moving off and back on is followed, and a release on it is a click: a sound, the
// clicked sprite for a while, a message and the events. All waits are in real time.
public class Kit2dButton : MonoBehaviour
{
    const string PressedSprite = "button_down";
    const string NormalSprite = "button_up";
    const float PickDistance = 1e8f;
    const float InFrontMargin = 0.01f;
    const float BoxHalfDepth = 0.2f;
    const int MouseFinger = -1;

    public Camera viewCamera;
    public string pressedSpriteName = PressedSprite;
    public string normalSpriteName = NormalSprite;
    public string clickedSpriteName = NormalSprite;
    public AudioClip pressSound;
    public AudioClip releaseSound;
    public AudioClip clickSound;
    public GameObject messageTarget;
    public string messageName = "";
    Kit2dSpriteBase sprite;
    public event Kit2dButtonCallback Clicked;
    public event Kit2dButtonCallback PressHeld;
    public event Kit2dButtonCallback PressBegun;
    public event Kit2dButtonCallback PressLifted;
    int pressedSpriteId = -1;
    int normalSpriteId = -1;
    int clickedSpriteId = -1;
    bool busy;
    Vector3 pressBaseScale = Vector3.One;
    public float pressedScale = 1.1f;
    public float scaleTime = 0.05f;
    public float clickHoldTime = 0.3f;

    public bool Busy
    {
        get { return busy; }
    }

    void OnEnable()
    {
        busy = false;
    }

    // A press cut off by deactivation leaves the button at the scale it was pressed at.
    void OnDisable()
    {
        if (busy)
            transform.localScale = pressBaseScale;
    }

    void Start()
    {
        if (viewCamera == null)
        {
            for (Transform t = transform; t != null && viewCamera == null; t = t.parent)
                viewCamera = t.GetComponent<Camera>();
        }
        if (viewCamera == null && Kit2dPixelCamera.Current != null)
            viewCamera = Kit2dPixelCamera.Current.TargetCamera;
        if (viewCamera == null)
            viewCamera = Camera.main;
        sprite = GetComponent<Kit2dSpriteBase>();
        if (sprite != null)
            RefreshSpriteIds();
        if (collider == null)
        {
            BoxCollider box = gameObject.AddComponent<BoxCollider>();
            Vector3 extents = box.extents;
            box.extents = new Vector3(extents.x, extents.y, BoxHalfDepth);
        }
        if ((pressSound != null || releaseSound != null || clickSound != null) && audio == null)
            gameObject.AddComponent<AudioSource>().playOnAwake = false;
    }

    public void RefreshSpriteIds()
    {
        if (sprite == null)
            return;
        pressedSpriteId = string.IsNullOrEmpty(pressedSpriteName) ? -1 : sprite.LookupSpriteIndex(pressedSpriteName);
        normalSpriteId = string.IsNullOrEmpty(normalSpriteName) ? -1 : sprite.LookupSpriteIndex(normalSpriteName);
        clickedSpriteId = string.IsNullOrEmpty(clickedSpriteName) ? -1 : sprite.LookupSpriteIndex(clickedSpriteName);
    }

    public void PlaySound(AudioClip clip)
    {
        AudioSource source = audio;
        if (source != null && clip != null)
            source.PlayOneShot(clip, 1.0f);
    }

    void Update()
    {
        PollInput();
    }

    // Whether a press at the screen point lands on this button with nothing in front of it.
    bool AcceptsPressAt(Vector2 point)
    {
        if (viewCamera == null || collider == null)
            return false;
        Ray ray = viewCamera.ScreenPointToRay(new Vector3(point.x, point.y, 0));
        RaycastHit hit;
        if (!collider.Raycast(ray, out hit, PickDistance))
            return false;
        return !Physics.Raycast(ray, hit.distance - InFrontMargin);
    }

    bool IsOver(Vector2 point)
    {
        if (viewCamera == null || collider == null)
            return false;
        RaycastHit hit;
        return collider.Raycast(viewCamera.ScreenPointToRay(new Vector3(point.x, point.y, 0)), out hit, float.PositiveInfinity);
    }

    void PollInput()
    {
        if (busy)
            return;
        Kit2dUIPointerInput input = Kit2dUIPointerInput.Current;
        if (input.MultiTouchEnabled)
        {
            for (int i = 0; i < input.TouchCount; i++)
            {
                Kit2dUITouch touch = input.TouchAt(i);
                if (touch.touchPhase == 0 && AcceptsPressAt(touch.screenPosition))
                {
                    StartCoroutine(TrackPress(touch.touchId));
                    return;
                }
            }
        }
        else if (input.MouseDown && AcceptsPressAt(input.MousePosition))
        {
            StartCoroutine(TrackPress(MouseFinger));
        }
    }

    void Raise(Kit2dButtonCallback callback)
    {
        if (callback != null)
            callback(this);
    }

    void ShowSprite(int id)
    {
        if (id != -1 && sprite != null)
            sprite.SpriteIndex = id;
    }

    // The tracked pointer's position; false once it is lifted or no longer reported.
    static bool PointerHeld(int finger, out Vector2 position)
    {
        Kit2dUIPointerInput input = Kit2dUIPointerInput.Current;
        position = Vector2.Zero;
        if (!input.MultiTouchEnabled)
        {
            position = input.MousePosition;
            return input.MouseHeld;
        }
        for (int i = 0; i < input.TouchCount; i++)
        {
            Kit2dUITouch touch = input.TouchAt(i);
            if (touch.touchId != finger)
                continue;
            if (touch.touchPhase == 3 || touch.touchPhase == 4)
                return false;
            position = touch.screenPosition;
            return true;
        }
        return false;
    }

    IEnumerator TrackPress(int finger)
    {
        busy = true;
        bool over = true;
        Vector3 baseScale = transform.localScale;
        pressBaseScale = baseScale;
        if (pressedScale != 1)
            yield return StartCoroutine(ScaleOverTime(baseScale, 1, pressedScale));
        PlaySound(pressSound);
        ShowSprite(pressedSpriteId);
        Raise(PressBegun);
        while (true)
        {
            Vector2 position;
            if (!PointerHeld(finger, out position))
                break;
            bool hit = IsOver(position);
            if (over && !hit)
            {
                if (pressedScale != 1)
                    yield return StartCoroutine(ScaleOverTime(baseScale, pressedScale, 1));
                PlaySound(releaseSound);
                ShowSprite(normalSpriteId);
                Raise(PressLifted);
                over = false;
            }
            else if (!over && hit)
            {
                if (pressedScale != 1)
                    yield return StartCoroutine(ScaleOverTime(baseScale, 1, pressedScale));
                PlaySound(pressSound);
                ShowSprite(pressedSpriteId);
                Raise(PressBegun);
                over = true;
            }
            if (over)
                Raise(PressHeld);
            yield return null;
        }
        if (!over)
        {
            busy = false;
            yield break;
        }
        if (pressedScale != 1)
            yield return StartCoroutine(ScaleOverTime(baseScale, pressedScale, 1));
        PlaySound(clickSound);
        ShowSprite(clickedSpriteId);
        if (messageTarget != null)
            messageTarget.SendMessage(messageName, null, SendMessageOptions.RequireReceiver);
        Raise(PressLifted);
        Raise(Clicked);
        if (gameObject.activeInHierarchy)
            yield return StartCoroutine(WaitRealtime(clickHoldTime));
        ShowSprite(normalSpriteId);
        busy = false;
    }

    // The first frame shows the from scale; scaleTime 0 or less jumps to the end.
    IEnumerator ScaleOverTime(Vector3 baseScale, float from, float to)
    {
        float start = Time.realtimeSinceStartup;
        float t = 0;
        while (t < scaleTime)
        {
            float f = Mathf.Lerp(from, to, Mathf.Saturate(t / scaleTime));
            transform.localScale = baseScale * f;
            yield return null;
            t = Time.realtimeSinceStartup - start;
        }
        transform.localScale = baseScale * to;
    }

    IEnumerator WaitRealtime(float seconds)
    {
        float start = Time.realtimeSinceStartup;
        float elapsed = 0;
        while (elapsed < seconds)
        {
            yield return null;
            elapsed = Time.realtimeSinceStartup - start;
        }
    }
}
