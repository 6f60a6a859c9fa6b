using TamsoEngine;

// Scrolls a content object inside a window along one axis: the content follows a swipe on the
// drag surface, coasts after the release with decaying speed and springs back when pulled past
// an end; the wheel steps it while the pointer hovers the surface. A linked scrollbar mirrors
// the position. A press that becomes a swipe is taken from the buttons in the content, so they
// do not tap. The frame handler is subscribed only while pressed or coasting.
public class Kit2dUIScrollableArea : MonoBehaviour
{
    const float SwipeThreshold = 0.02f;
    const float CoastFactor = 20.0f;
    const float CoastDecay = 2.5f;
    const float CoastStop = 0.1f;
    const float SpringTime = 0.05f;
    const float WheelStep = 0.1f;
    static readonly Vector3 MirrorX = new Vector3(-1, 1, 1);

    public GameObject contentObject;
    public Kit2dUIScrollbar linkedScrollbar;
    public Kit2dUIItem dragSurface;
    public float contentSpan = 1.0f;
    public float windowSpan = 1.0f;
    // 0 horizontal, 1 vertical.
    public int scrollAxis = 1;
    public bool swipeEnabled = true;
    public bool wheelEnabled = true;
    bool surfacePressed;
    bool wheelHooked;
    Vector3 swipeStartPoint;
    Vector3 contentAtPress;
    Vector3 contentTarget;
    bool scrollActive;
    Vector3 lastSwipePoint;
    float swipeVelocity;
    float springVelocity;
    float scrollPosition;

    bool Horizontal
    {
        get { return scrollAxis == 0; }
    }

    public float SwipeVelocity
    {
        get { return swipeVelocity; }
    }

    public bool ScrollActive
    {
        get { return scrollActive; }
    }

    public float ContentSpan
    {
        get { return contentSpan; }
        set { SetLengths(contentSpan, value, windowSpan, windowSpan); }
    }

    public float WindowSpan
    {
        get { return windowSpan; }
        set { SetLengths(contentSpan, contentSpan, windowSpan, value); }
    }

    public float ScrollPosition
    {
        get { return scrollPosition; }
        set
        {
            scrollPosition = Mathf.Saturate(value);
            if (linkedScrollbar != null)
                linkedScrollbar.SetValueQuietly(scrollPosition);
            ApplyValue();
        }
    }

    // The content's local position with x negated: offsets grow as the content moves left or up.
    public Vector3 ContentPosition
    {
        get { return Vector3.Scale(contentObject.transform.localPosition, MirrorX); }
        set { contentObject.transform.localPosition = Vector3.Scale(value, MirrorX); }
    }

    public void ApplyValue()
    {
        float offset = Mathf.Max(0, (contentSpan - windowSpan) * scrollPosition);
        Vector3 position = ContentPosition;
        if (Horizontal)
            position.x = offset;
        else
            position.y = offset;
        ContentPosition = position;
    }

    // The scrolled distance stays as the lengths change.
    public void SetLengths(float oldContent, float newContent, float oldWindow, float newWindow)
    {
        float range = newContent - newWindow;
        float value = range == 0 ? 0 : (oldContent - oldWindow) * scrollPosition / range;
        contentSpan = newContent;
        windowSpan = newWindow;
        RefreshScrollbarShown();
        ScrollPosition = value;
    }

    public void RefreshScrollbarShown()
    {
        bool show = windowSpan < contentSpan;
        if (linkedScrollbar != null && linkedScrollbar.gameObject.activeSelf != show)
            linkedScrollbar.gameObject.SetActive(show);
    }

    void Start()
    {
        RefreshScrollbarShown();
    }

    void OnEnable()
    {
        if (linkedScrollbar != null)
            linkedScrollbar.Scrolled += OnScrollbarMoved;
        if (dragSurface != null)
        {
            dragSurface.PressStarted += OnSurfacePressed;
            dragSurface.PointerLifted += OnSurfaceLifted;
            dragSurface.PointerEntered += HoverIn;
            dragSurface.PointerLeft += HoverOut;
        }
    }

    void OnDisable()
    {
        if (linkedScrollbar != null)
            linkedScrollbar.Scrolled -= OnScrollbarMoved;
        if (dragSurface != null)
        {
            dragSurface.PressStarted -= OnSurfacePressed;
            dragSurface.PointerLifted -= OnSurfaceLifted;
            dragSurface.PointerEntered -= HoverIn;
            dragSurface.PointerLeft -= HoverOut;
        }
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (wheelHooked)
        {
            if (router != null)
                router.WheelTurned -= OnWheel;
            wheelHooked = false;
        }
        if (surfacePressed)
        {
            if (router != null)
                router.InputProcessed -= OnScrollFrame;
            surfacePressed = false;
            // The swipe ends with its frame handler: the next press starts afresh.
            scrollActive = false;
        }
        swipeVelocity = 0;
    }

    // The surface's finger point at this area's depth, in this area's local space.
    Vector3 LocalPointerPoint()
    {
        return transform.InverseTransformPoint(Kit2dUIInputRouter.Shared.PointerWorldPoint(dragSurface.LastTouch, transform.position.z));
    }

    void OnSurfacePressed()
    {
        if (!swipeEnabled || !(windowSpan < contentSpan))
            return;
        if (!surfacePressed && !scrollActive)
            Kit2dUIInputRouter.Shared.InputProcessed += OnScrollFrame;
        swipeStartPoint = lastSwipePoint = LocalPointerPoint();
        contentAtPress = contentTarget = ContentPosition;
        surfacePressed = true;
        swipeVelocity = 0;
    }

    void OnSurfaceLifted()
    {
        if (!swipeEnabled)
            return;
        if (surfacePressed && !scrollActive)
            Kit2dUIInputRouter.Shared.InputProcessed -= OnScrollFrame;
        surfacePressed = false;
    }

    void TrackSwipe()
    {
        Vector3 point = LocalPointerPoint();
        Vector3 delta = point - swipeStartPoint;
        delta.x = -delta.x;
        float d;
        if (Horizontal)
        {
            d = delta.x;
            swipeVelocity = -(point.x - lastSwipePoint.x);
        }
        else
        {
            d = delta.y;
            swipeVelocity = point.y - lastSwipePoint.y;
        }
        if (!scrollActive && Mathf.Abs(d) > SwipeThreshold)
        {
            scrollActive = true;
            Kit2dUIInputRouter.Shared.StealPressFromChildren(dragSurface);
        }
        if (scrollActive)
        {
            Vector3 current = ContentPosition;
            contentTarget = contentAtPress + delta;
            if (Horizontal)
            {
                contentTarget.y = current.y;
            }
            else
            {
                contentTarget.x = current.x;
            }
            contentTarget.z = current.z;
            lastSwipePoint = point;
        }
    }

    void OnScrollFrame()
    {
        float step = Kit2dUIClock.Step;
        if (surfacePressed)
            TrackSwipe();
        if (!scrollActive)
            return;
        float pos = Horizontal ? contentTarget.x : contentTarget.y;
        float range = contentSpan - windowSpan;
        if (!surfacePressed)
        {
            if (pos < 0 || pos > range)
            {
                pos = Mathf.SmoothDamp(pos, pos < 0 ? 0 : range, ref springVelocity, SpringTime, float.PositiveInfinity, step);
                swipeVelocity = 0;
            }
            else if (swipeVelocity == 0)
            {
                scrollActive = false;
                Kit2dUIInputRouter.Shared.InputProcessed -= OnScrollFrame;
                return;
            }
            else
            {
                pos += swipeVelocity * step * CoastFactor;
                swipeVelocity = Mathf.Abs(swipeVelocity) > CoastStop ? Mathf.Lerp(swipeVelocity, 0, step * CoastDecay) : 0;
            }
        }
        else if (pos > range)
        {
            pos = Mathf.Max(range, pos - (pos - range) / windowSpan / 2);
        }
        else if (pos < 0)
        {
            pos = Mathf.Min(0, pos + -pos / windowSpan / 2);
        }
        if (Horizontal)
            contentTarget.x = pos;
        else
            contentTarget.y = pos;
        ContentPosition = contentTarget;
        if (linkedScrollbar != null)
            linkedScrollbar.SetValueQuietly((Horizontal ? ContentPosition.x : ContentPosition.y) / range);
    }

    void HoverIn()
    {
        if (!wheelEnabled)
            return;
        if (!wheelHooked)
            Kit2dUIInputRouter.Shared.WheelTurned += OnWheel;
        wheelHooked = true;
    }

    void HoverOut()
    {
        if (!wheelHooked)
            return;
        Kit2dUIInputRouter.Shared.WheelTurned -= OnWheel;
        wheelHooked = false;
    }

    void OnWheel(float amount)
    {
        if (amount > 0)
        {
            if (linkedScrollbar != null)
                linkedScrollbar.StepBackward();
            else
                ScrollPosition = scrollPosition - WheelStep;
        }
        else if (amount < 0)
        {
            if (linkedScrollbar != null)
                linkedScrollbar.StepForward();
            else
                ScrollPosition = scrollPosition + WheelStep;
        }
    }

    void OnScrollbarMoved(Kit2dUIScrollbar scrollbar)
    {
        ScrollPosition = scrollbar.ScrollPosition;
        bool coasting = scrollActive && !surfacePressed;
        scrollActive = false;
        if (coasting)
            Kit2dUIInputRouter.Shared.InputProcessed -= OnScrollFrame;
        if (surfacePressed)
            OnSurfaceLifted();
    }
}
