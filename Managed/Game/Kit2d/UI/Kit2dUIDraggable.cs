using TamsoEngine;

// Moves its transform with the finger that presses its item, keeping its world z and the offset
// between finger and object of the moment the press began.
public class Kit2dUIDraggable : Kit2dUIWidget
{
    public Transform dragHandle;
    Vector3 grabOffset = Vector3.Zero;
    bool dragging;

    public bool Dragging
    {
        get { return dragging; }
    }

    // The finger's point at this object's depth before the pick camera, with the grab offset.
    Vector3 PointerWorldPoint()
    {
        return Kit2dUIInputRouter.Shared.PointerWorldPoint(boundItem.LastTouch, transform.position.z) + grabOffset;
    }

    void OnEnable()
    {
        if (boundItem == null)
            return;
        boundItem.PressStarted += Grab;
        boundItem.PointerLifted += Drop;
    }

    void OnDisable()
    {
        if (boundItem != null)
        {
            boundItem.PressStarted -= Grab;
            boundItem.PointerLifted -= Drop;
        }
        if (dragging)
        {
            if (Kit2dUIInputRouter.Shared != null)
                Kit2dUIInputRouter.Shared.InputProcessed -= UpdateDrag;
            dragging = false;
        }
    }

    void Grab()
    {
        if (!dragging)
        {
            Kit2dUIInputRouter.Shared.InputProcessed += UpdateDrag;
            dragging = true;
        }
        grabOffset = Vector3.Zero;
        grabOffset = transform.position - PointerWorldPoint();
    }

    void UpdateDrag()
    {
        transform.position = PointerWorldPoint();
    }

    void Drop()
    {
        if (!dragging)
            return;
        Kit2dUIInputRouter.Shared.InputProcessed -= UpdateDrag;
        dragging = false;
    }
}
