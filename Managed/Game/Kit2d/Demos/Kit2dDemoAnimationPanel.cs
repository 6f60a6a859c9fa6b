using System.Collections;
using TamsoEngine;

// Demo: a column of buttons that play the clips of the animator on its object, and a label that
// pops up with each frame event and fades out.
public class Kit2dDemoAnimationPanel : MonoBehaviour
{
    const float ButtonWidth = 100;
    const float PopupSeconds = 1;
    const string ChainCaption = "Hit, then idle";
    const string Separator = " : ";

    public Kit2dSpriteAnimator animator;
    public Kit2dTextLabel popupLabel;

    void Start()
    {
        animator = GetComponent<Kit2dSpriteAnimator>();
        animator.frameEventRaised += OnFrameEvent;
        popupLabel.gameObject.SetActive(false);
    }

    void OnGUI()
    {
        LayoutOption width = GUILayout.MaxWidth(ButtonWidth);
        GUILayout.BeginVertical();
        GUILayout.Label("Loops");
        PlayOnPress("Walk", "walk", width);
        GUILayout.Label("Once");
        PlayOnPress("Run", "run", width);
        GUILayout.Label("Once, then still");
        PlayOnPress("Hit", "hit", width);
        GUILayout.Label("Still");
        PlayOnPress("Idle", "idle", width);
        GUILayout.Label("Turn");
        GUILayout.BeginHorizontal();
        PlayOnPress("Turn", "turn left", width);
        PlayOnPress("Turn", "turn right", width);
        GUILayout.EndHorizontal();
        GUILayout.Label("Chains");
        GUILayout.Space(20);
        GUILayout.Label("When finished");
        if (GUILayout.Button(ChainCaption, width))
        {
            animator.PlayClip("hit");
            animator.clipFinished = OnClipFinished;
        }
        GUILayout.Label("Events");
        PlayOnPress("Wave", "wave", width);
        GUILayout.Label("");
        GUILayout.EndVertical();
    }

    void PlayOnPress(string caption, string clipName, LayoutOption width)
    {
        if (GUILayout.Button(caption, width))
            animator.PlayClip(clipName);
    }

    // Runs once: it clears itself.
    public void OnClipFinished(Kit2dSpriteAnimator source, Kit2dSpriteAnimationClip clip)
    {
        Debug.LogMessage(ChainCaption);
        animator.PlayClip("idle");
        animator.clipFinished = null;
    }

    public void OnFrameEvent(Kit2dSpriteAnimator source, Kit2dSpriteAnimationClip clip, int frameIndex)
    {
        string text = source.name + Separator + clip.clipName + Separator + clip.frameList[frameIndex].eventText;
        StartCoroutine(ShowPopup(text));
    }

    // Fully opaque for the first half, fading out in the second.
    IEnumerator ShowPopup(string text)
    {
        popupLabel.Content = text;
        popupLabel.Commit();
        popupLabel.gameObject.SetActive(true);
        Color top = popupLabel.TopColor, bottom = popupLabel.BottomColor;
        float t = 0;
        do
        {
            float alpha = Mathf.Saturate(2 * (1 - t / PopupSeconds));
            top.a = alpha;
            bottom.a = alpha;
            popupLabel.TopColor = top;
            popupLabel.BottomColor = bottom;
            popupLabel.Commit();
            yield return null;
            t += Time.deltaTime;
        } while (t < PopupSeconds);
        popupLabel.gameObject.SetActive(false);
    }
}
