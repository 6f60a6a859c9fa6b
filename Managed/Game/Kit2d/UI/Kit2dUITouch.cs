using TamsoEngine;

// One pointer of a frame as the input router hands it to the items: phase (the engine's touch
// phases), finger id (9999 for the mouse), screen position, move delta and time delta. A zeroed
// record stands for no touch.
public struct Kit2dUITouch
{
    public const int MouseId = 9999;
    const string Separator = " | ";

    public int touchPhase;
    public int touchId;
    public Vector2 screenPosition;
    public Vector2 moveDelta;
    public float timeDelta;

    public Kit2dUITouch(int phase, int id, Vector2 position, Vector2 delta, float time)
    {
        touchPhase = phase;
        touchId = id;
        screenPosition = position;
        moveDelta = delta;
        timeDelta = time;
    }

    public Kit2dUITouch(Touch touch)
        : this((int)touch.phase, touch.touchId, touch.position, touch.deltaPosition, touch.deltaTime)
    {
    }

    public int TouchPhase
    {
        get { return touchPhase; }
        set { touchPhase = value; }
    }

    public int TouchId
    {
        get { return touchId; }
        set { touchId = value; }
    }

    public Vector2 ScreenPosition
    {
        get { return screenPosition; }
        set { screenPosition = value; }
    }

    public Vector2 MoveDelta
    {
        get { return moveDelta; }
        set { moveDelta = value; }
    }

    public float TimeDelta
    {
        get { return timeDelta; }
        set { timeDelta = value; }
    }

    public override string ToString()
    {
        return ((TouchStage)touchPhase) + Separator + touchId + Separator + screenPosition + Separator + moveDelta + Separator + timeDelta;
    }
}
