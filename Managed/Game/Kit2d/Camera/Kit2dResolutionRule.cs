using System;
using TamsoEngine;

// How a rule scales design pixels to screen pixels.
public enum Kit2dRuleScaleMode
{
    UseFixedScale = 0,
    MatchWidth = 1,
    MatchHeight = 2,
    ShowAll = 3,
    FillStretched = 4,
    ShowAllSnapped = 5
}

// Where a rule puts the scaled design area on the screen.
public enum Kit2dRulePlacement
{
    ShiftByPixels = 0,
    CenterInScreen = 1
}

// The scale and placement a kit camera uses on screens of one size; -1 matches any width or height.
[Serializable]
public class Kit2dResolutionRule
{
    public string label = "";
    public int width = -1;
    public int height = -1;
    public float fixedScale = 1.0f;
    public Vector2 pixelShift = Vector2.Zero;
    public int scaleMode;
    public int placement;

    public bool Matches(int w, int h)
    {
        return (width == -1 || width == w) && (height == -1 || height == h);
    }
}
