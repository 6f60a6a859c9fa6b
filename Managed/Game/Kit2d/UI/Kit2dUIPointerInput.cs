using TamsoEngine;

// Where the input router, the sprite buttons and the text fields read the input of a frame: the
// engine's touches, mouse button 0, the mouse position, the wheel axis and the typed characters.
// The kit's tables set a scripted source of their own.
public class Kit2dUIPointerInput
{
    const string WheelAxis = "Mouse ScrollWheel";

    static Kit2dUIPointerInput current = new Kit2dUIPointerInput();

    public static Kit2dUIPointerInput Current
    {
        get { return current; }
        set { current = value ?? new Kit2dUIPointerInput(); }
    }

    public virtual bool MultiTouchEnabled
    {
        get { return Input.multiTouchEnabled; }
    }

    public virtual int TouchCount
    {
        get { return Input.touchCount; }
    }

    public virtual Kit2dUITouch TouchAt(int index)
    {
        return new Kit2dUITouch(Input.GetTouch(index));
    }

    public virtual bool MouseDown
    {
        get { return Input.GetMouseButtonDown(0); }
    }

    public virtual bool MouseHeld
    {
        get { return Input.GetMouseButton(0); }
    }

    public virtual bool MouseUp
    {
        get { return Input.GetMouseButtonUp(0); }
    }

    public virtual Vector2 MousePosition
    {
        get
        {
            Vector3 position = Input.mousePosition;
            return new Vector2(position.x, position.y);
        }
    }

    public virtual float Wheel
    {
        get { return Input.GetAxis(WheelAxis); }
    }

    public virtual string TypedText
    {
        get { return Input.inputString; }
    }
}
