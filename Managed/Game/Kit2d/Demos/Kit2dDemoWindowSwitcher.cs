using System.Collections;
using TamsoEngine;

// Demo: two UI windows switched by two buttons with animated transitions; while the second window
// shows, its progress bar fills over two seconds of the UI clock and then follows a scrollbar.
public class Kit2dDemoWindowSwitcher : MonoBehaviour
{
    const float TweenSeconds = 0.3f;
    const float FillSeconds = 2;
    const float FollowSmoothTime = 0.5f;

    public Kit2dUIItem showSecondButton;
    public GameObject firstWindow;
    public Kit2dUIItem showFirstButton;
    public GameObject secondWindow;
    public Kit2dUIFillBar progressBar;
    public Kit2dUIScrollbar sourceScrollbar;
    public GameObject currentWindow;
    public float progressTime;
    public float progressVelocity;
    public bool skipInitialSelection = true;

    void Start()
    {
        if (!skipInitialSelection)
            ShowSecond();
    }

    void OnEnable()
    {
        if (showSecondButton != null)
            showSecondButton.Tapped += ShowSecond;
        if (showFirstButton != null)
            showFirstButton.Tapped += ShowFirst;
    }

    void OnDisable()
    {
        if (showSecondButton != null)
            showSecondButton.Tapped -= ShowSecond;
        if (showFirstButton != null)
            showFirstButton.Tapped -= ShowFirst;
    }

    public void ShowFirst()
    {
        progressTime = 0;
        HideWindow(secondWindow);
        ShowWindow(firstWindow);
        currentWindow = firstWindow;
    }

    // A second tap while the second window is current restarts its tween, not the progress.
    public void ShowSecond()
    {
        progressTime = 0;
        if (currentWindow != secondWindow)
        {
            progressBar.FillLevel = 0;
            currentWindow = secondWindow;
            StartCoroutine(AnimateProgress());
        }
        HideWindow(firstWindow);
        ShowWindow(secondWindow);
    }

    void ShowWindow(GameObject w)
    {
        Transform t = w.transform;
        t.localPosition = new Vector3(-5, 0, 0);
        t.localScale = Vector3.Zero;
        t.localEulerAngles = new Vector3(0, 0, 10);
        StartCoroutine(TweenTransform(t, TweenSeconds, Vector3.Zero, Vector3.One, 0));
    }

    void HideWindow(GameObject w)
    {
        StartCoroutine(TweenTransform(w.transform, TweenSeconds, new Vector3(5, 0, 0), Vector3.Zero, -10));
    }

    static IEnumerator TweenTransform(Transform t, float duration, Vector3 targetPosition, Vector3 targetScale, float targetAngle)
    {
        Vector3 startPosition = t.localPosition, startScale = t.localScale, angles = t.localEulerAngles;
        float startAngle = angles.z;
        for (float elapsed = 0; elapsed < duration; elapsed += Kit2dUIClock.Step)
        {
            float p = Mathf.Sin(Mathf.Saturate(elapsed / duration) * Mathf.PI * 0.5f);
            t.localPosition = Vector3.Lerp(startPosition, targetPosition, p);
            t.localScale = Vector3.Lerp(startScale, targetScale, p);
            angles.z = Mathf.Lerp(startAngle, targetAngle, p);
            t.localEulerAngles = angles;
            yield return null;
        }
        angles.z = targetAngle;
        t.localPosition = targetPosition;
        t.localScale = targetScale;
        t.localEulerAngles = angles;
    }

    IEnumerator AnimateProgress()
    {
        while (currentWindow == secondWindow && progressBar.FillLevel < 1)
        {
            progressBar.FillLevel = progressTime / FillSeconds;
            yield return null;
            progressTime += Kit2dUIClock.Step;
        }
        while (currentWindow == secondWindow)
        {
            progressBar.FillLevel = Mathf.SmoothDamp(progressBar.FillLevel, sourceScrollbar.ScrollPosition, ref progressVelocity, FollowSmoothTime,
                                                     Mathf.Infinity, Kit2dUIClock.Step);
            yield return null;
        }
    }
}
