using System.Collections;
using TamsoEngine;

// Shrinks its transform to pressedScale while the item is pressed, with a short scale tween on
// the UI clock. Not holdable, it springs back as soon as the shrink ends. A press or release
// during a tween turns the running tween from where it is.
public class Kit2dUIPressScaler : Kit2dUIWidget
{
    Vector3 restScale;
    public Vector3 pressedScale = new Vector3(0.9f, 0.9f, 0.9f);
    public float tweenSeconds = 0.1f;
    public bool holdable = true;
    public bool releaseEndsPress;
    bool tweenRunning;
    Vector3 tweenTo = Vector3.One;
    Vector3 tweenFrom = Vector3.One;
    float tweenElapsed;

    public bool ReleaseEndsPress
    {
        get { return releaseEndsPress; }
        set { releaseEndsPress = value; }
    }

    public Vector3 RestScale
    {
        get { return restScale; }
    }

    void Awake()
    {
        restScale = transform.localScale;
    }

    void OnEnable()
    {
        if (boundItem != null)
        {
            boundItem.PressStarted += Pressed;
            if (holdable)
            {
                if (releaseEndsPress)
                    boundItem.PointerLifted += Released;
                else
                    boundItem.PressEnded += Released;
            }
        }
        tweenRunning = false;
        tweenElapsed = 0;
        transform.localScale = restScale;
    }

    void OnDisable()
    {
        if (boundItem == null)
            return;
        boundItem.PressStarted -= Pressed;
        boundItem.PointerLifted -= Released;
        boundItem.PressEnded -= Released;
    }

    // A new press always starts from the rest scale.
    void Pressed()
    {
        if (tweenSeconds > 0)
        {
            transform.localScale = restScale;
            TweenTowards(pressedScale);
        }
        else
        {
            transform.localScale = pressedScale;
        }
    }

    void Released()
    {
        if (tweenSeconds > 0)
            TweenTowards(restScale);
        else
            transform.localScale = restScale;
    }

    void TweenTowards(Vector3 target)
    {
        tweenTo = target;
        tweenFrom = transform.localScale;
        if (!tweenRunning)
            StartCoroutine(ScaleTween());
        tweenRunning = true;
    }

    IEnumerator ScaleTween()
    {
        tweenElapsed = 0;
        do
        {
            float f = tweenSeconds > 0 ? Mathf.Saturate(tweenElapsed / tweenSeconds) : 1;
            transform.localScale = Vector3.Lerp(tweenFrom, tweenTo, f);
            yield return null;
            tweenElapsed += Kit2dUIClock.Step;
        } while (tweenElapsed < tweenSeconds);
        transform.localScale = tweenTo;
        tweenRunning = false;
        if (!holdable)
        {
            if (tweenSeconds <= 0)
                transform.localScale = restScale;
            tweenTo = restScale;
            tweenFrom = transform.localScale;
            StartCoroutine(ScaleTween());
            tweenRunning = true;
        }
    }
}
