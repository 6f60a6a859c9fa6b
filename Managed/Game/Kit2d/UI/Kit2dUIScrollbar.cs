using System;
using TamsoEngine;

// Shows and sets a position from 0 to 1 along a track: a thumb to drag, a track that moves the
// thumb to the finger, two step buttons of 0.1 that repeat while held, and wheel steps while
// the pointer is over the track. It can drive a fill bar and be linked to a scrollable area.
public class Kit2dUIScrollbar : MonoBehaviour
{
    const float StepAmount = 0.1f;
    const float FirstRepeatSeconds = 0.55f;
    const float RepeatSeconds = 0.45f;

    public Kit2dUIItem trackItem;
    public Kit2dUIItem thumbItem;
    public Transform thumbMover;
    public Kit2dUIItem backButton;
    Kit2dUIHoverItem backButtonHover;
    public Kit2dUIItem forwardButton;
    Kit2dUIHoverItem forwardButtonHover;
    public Kit2dUIFillBar linkedFillBar;
    public event Action<Kit2dUIScrollbar> Scrolled;
    public float trackSpan;
    public float thumbSpan;
    public bool wheelEnabled = true;
    // 0 horizontal, 1 vertical.
    public int scrollAxis = 1;
    bool thumbDragging;
    bool wheelHooked;
    float scrollPosition;
    Vector3 thumbGrabOffset;
    int repeatDirection;
    float repeatStartTime;
    float repeatCount;

    bool Horizontal
    {
        get { return scrollAxis == 0; }
    }

    public float ScrollPosition
    {
        get { return scrollPosition; }
        set
        {
            scrollPosition = Mathf.Saturate(value);
            if (Scrolled != null)
                Scrolled(this);
            RefreshThumb();
        }
    }

    public float StepSize
    {
        get { return StepAmount; }
    }

    public void SetValueQuietly(float value)
    {
        scrollPosition = Mathf.Saturate(value);
        RefreshThumb();
    }

    public void StepBackward()
    {
        StepBy(-1);
    }

    public void StepForward()
    {
        StepBy(1);
    }

    // Backwards lowers a vertical value and raises a horizontal one.
    void StepBy(int direction)
    {
        ScrollPosition = Horizontal ? scrollPosition - StepAmount * direction : scrollPosition + StepAmount * direction;
    }

    void Awake()
    {
        if (backButton != null)
            backButtonHover = backButton.GetComponent<Kit2dUIHoverItem>();
        if (forwardButton != null)
            forwardButtonHover = forwardButton.GetComponent<Kit2dUIHoverItem>();
    }

    void Start()
    {
        RefreshThumb();
    }

    void OnEnable()
    {
        if (trackItem != null)
        {
            trackItem.PressStarted += TrackPressed;
            trackItem.PointerEntered += HoverIn;
            trackItem.PointerLeft += HoverOut;
        }
        if (thumbItem != null)
        {
            thumbItem.PressStarted += ThumbPressed;
            thumbItem.PointerLifted += ThumbReleased;
        }
        if (backButton != null)
        {
            backButton.PressStarted += BackPressed;
            backButton.PressEnded += StepReleased;
        }
        if (forwardButton != null)
        {
            forwardButton.PressStarted += ForwardPressed;
            forwardButton.PressEnded += StepReleased;
        }
    }

    void OnDisable()
    {
        if (trackItem != null)
        {
            trackItem.PressStarted -= TrackPressed;
            trackItem.PointerEntered -= HoverIn;
            trackItem.PointerLeft -= HoverOut;
        }
        if (thumbItem != null)
        {
            thumbItem.PressStarted -= ThumbPressed;
            thumbItem.PointerLifted -= ThumbReleased;
        }
        if (backButton != null)
        {
            backButton.PressStarted -= BackPressed;
            backButton.PressEnded -= StepReleased;
        }
        if (forwardButton != null)
        {
            forwardButton.PressStarted -= ForwardPressed;
            forwardButton.PressEnded -= StepReleased;
        }
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (thumbDragging)
        {
            if (router != null)
                router.InputProcessed -= UpdateThumbDrag;
            thumbDragging = false;
        }
        if (wheelHooked)
        {
            if (router != null)
                router.WheelTurned -= OnWheel;
            wheelHooked = false;
        }
        if (repeatDirection != 0)
        {
            if (router != null)
                router.InputProcessed -= RepeatFrame;
            repeatDirection = 0;
        }
    }

    void RefreshThumb()
    {
        if (thumbMover != null)
        {
            float travel = (trackSpan - thumbSpan) * scrollPosition;
            Vector3 local = thumbMover.localPosition;
            if (Horizontal)
                local.x = travel;
            else
                local.y = -travel;
            thumbMover.localPosition = local;
        }
        if (linkedFillBar != null)
            linkedFillBar.FillLevel = scrollPosition;
    }

    // The finger's point at the scrollbar's depth before the pick camera.
    Vector3 PointerWorldPoint(Kit2dUIItem item)
    {
        return Kit2dUIInputRouter.Shared.PointerWorldPoint(item.LastTouch, transform.position.z);
    }

    // A track no longer than its thumb keeps its value: there is no travel to divide by.
    void ValueFromWorldPoint(Vector3 point)
    {
        float travel = trackSpan - thumbSpan;
        if (!(travel > 0) || thumbMover == null)
            return;
        Transform parent = thumbMover.parent;
        Vector3 local = parent != null ? parent.InverseTransformPoint(point) : point;
        float d = Horizontal ? local.x : -local.y;
        ScrollPosition = d / travel;
    }

    void TrackPressed()
    {
        ValueFromWorldPoint(PointerWorldPoint(trackItem));
    }

    void ThumbPressed()
    {
        if (!thumbDragging)
        {
            Kit2dUIInputRouter.Shared.InputProcessed += UpdateThumbDrag;
            thumbDragging = true;
        }
        Vector3 offset = thumbItem.transform.position - PointerWorldPoint(thumbItem);
        thumbGrabOffset = new Vector3(offset.x, offset.y, 0);
        if (backButtonHover != null)
            backButtonHover.SetInside(true);
        if (forwardButtonHover != null)
            forwardButtonHover.SetInside(true);
    }

    void UpdateThumbDrag()
    {
        ValueFromWorldPoint(PointerWorldPoint(thumbItem) + thumbGrabOffset);
    }

    void ThumbReleased()
    {
        if (!thumbDragging)
            return;
        Kit2dUIInputRouter.Shared.InputProcessed -= UpdateThumbDrag;
        thumbDragging = false;
        if (backButtonHover != null)
            backButtonHover.SetInside(false);
        if (forwardButtonHover != null)
            forwardButtonHover.SetInside(false);
    }

    void BackPressed()
    {
        StartRepeat(-1);
        StepBackward();
    }

    void ForwardPressed()
    {
        StartRepeat(1);
        StepForward();
    }

    void StartRepeat(int direction)
    {
        repeatStartTime = Time.realtimeSinceStartup;
        repeatCount = 0;
        if (repeatDirection == 0)
            Kit2dUIInputRouter.Shared.InputProcessed += RepeatFrame;
        repeatDirection = direction;
    }

    void StepReleased()
    {
        if (repeatDirection == 0)
            return;
        Kit2dUIInputRouter.Shared.InputProcessed -= RepeatFrame;
        repeatDirection = 0;
    }

    // The first repeat once held 0.55 s, then one every 0.45 s.
    void RepeatFrame()
    {
        if (repeatDirection == 0)
            return;
        float held = Time.realtimeSinceStartup - repeatStartTime;
        float due = repeatCount == 0 ? FirstRepeatSeconds : FirstRepeatSeconds + RepeatSeconds * repeatCount;
        if (held > due)
        {
            repeatCount += 1;
            StepBy(repeatDirection);
        }
    }

    void HoverIn()
    {
        if (wheelEnabled && !wheelHooked)
        {
            Kit2dUIInputRouter.Shared.WheelTurned += OnWheel;
            wheelHooked = true;
        }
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
            StepBackward();
        else if (amount < 0)
            StepForward();
    }
}
