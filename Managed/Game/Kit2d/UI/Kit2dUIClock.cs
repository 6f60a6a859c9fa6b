using TamsoEngine;

// The UI kit's time: a frame step in real seconds that ignores the game's time scale, so that
// widgets keep moving while the game is paused. The input router advances it once a frame.
public static class Kit2dUIClock
{
    const float InitialStep = 0.016666668f;
    const float LongestPausedStep = 0.06666667f;
    const float SmallestTimeScale = 0.001f;

    static double lastRealTime;
    static float step = InitialStep;

    public static float Step
    {
        get { return step; }
    }

    public static void Restart()
    {
        lastRealTime = Time.realtimeSinceStartup;
        step = Time.maximumDeltaTime;
    }

    // Paused (time scale below 0.001), the real time since the last frame, at most 1/15 s.
    public static void Advance()
    {
        double now = Time.realtimeSinceStartup;
        float scale = Time.timeScale;
        if (scale >= SmallestTimeScale)
            step = Time.deltaTime / scale;
        else
            step = (float)System.Math.Min(LongestPausedStep, now - lastRealTime);
        lastRealTime = now;
    }
}
