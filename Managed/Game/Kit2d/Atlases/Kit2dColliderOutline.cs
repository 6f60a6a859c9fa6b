using System;
using TamsoEngine;

// A polygon outline for a sprite's collider, authored with the atlas sources.
[Serializable]
public class Kit2dColliderOutline
{
    public Vector2[] outlinePoints;
    // The last point joins the first.
    public bool closedLoop = true;

    // A closed outline needs more than two points, an open one at least two.
    public bool IsWellFormed()
    {
        int count = outlinePoints != null ? outlinePoints.Length : 0;
        return closedLoop ? count > 2 : count >= 2;
    }

    public void TakeFrom(Kit2dColliderOutline other)
    {
        closedLoop = other.closedLoop;
        int count = other.outlinePoints != null ? other.outlinePoints.Length : 0;
        outlinePoints = new Vector2[count];
        for (int i = 0; i < count; i++)
            outlinePoints[i] = other.outlinePoints[i];
    }

    // Points compare by the engine's vector equality (squared distance below 1e-10).
    public bool SameAs(Kit2dColliderOutline other)
    {
        int count = outlinePoints != null ? outlinePoints.Length : 0;
        int otherCount = other.outlinePoints != null ? other.outlinePoints.Length : 0;
        if (closedLoop != other.closedLoop || count != otherCount)
            return false;
        for (int i = 0; i < count; i++)
        {
            if (outlinePoints[i] != other.outlinePoints[i])
                return false;
        }
        return true;
    }
}
