using System;
using System.Collections.Generic;
using TamsoEngine;

// The one component a scene has that turns pointer input into the press, release and hover calls
// of the UI items: every frame it advances the UI clock, reads the touches (or the mouse while no
// finger is down), picks the item under each pointer with a ray from its pick camera and drives
// the items. Controls listen to item events and, while they drag, scroll or repeat, to the
// router's InputProcessed.
public class Kit2dUIInputRouter : MonoBehaviour
{
    const int SlotCount = 5;
    const int PhaseBegan = 0;
    const int PhaseMoved = 1;
    const int PhaseStationary = 2;
    const int PhaseEnded = 3;
    const float StillThreshold = 1e-10f;

    static Kit2dUIInputRouter instance;

    public Camera pickCamera;
    Kit2dUIItem heldItem;
    Kit2dUIItem pointerItem;
    readonly Kit2dUITouch[] touchSlots = new Kit2dUITouch[SlotCount];
    readonly List<Kit2dUIItem> heldItems = new List<Kit2dUIItem>();
    readonly Kit2dUIItem[] touchHits = new Kit2dUIItem[SlotCount];
    Kit2dUIItem frameHit;
    RaycastHit rayHit;
    public event Action AnyPressStarted;
    public event Action InputProcessed;
    public event Action<float> WheelTurned;
    public int pickLayerMask = -1;
    bool acceptInput = true;
    public bool trackPointerHover = true;
    Kit2dUITouch heldTouch;
    bool hoverCheckActive = true;
    public bool multiTouchMode;
    int touchCount;
    Vector2 mouseDownPosition;
    Kit2dUITouch beganTouch;
    Kit2dUITouch trackedTouch;
    Kit2dUITouch frameTouch;
    Ray pickRay;

    // The stored router, or the first one in the scene; a destroyed one counts as none. Never
    // makes one.
    public static Kit2dUIInputRouter Shared
    {
        get
        {
            if (instance == null)
                instance = FindFirstObjectOfType(typeof(Kit2dUIInputRouter)) as Kit2dUIInputRouter;
            return instance;
        }
    }

    static Kit2dUIPointerInput pointerInput
    {
        get { return Kit2dUIPointerInput.Current; }
    }

    public Camera PickCamera
    {
        get { return pickCamera; }
        set { pickCamera = value; }
    }

    // Refusing input runs one pass at once, which sees no pointer and so releases every press.
    public bool AcceptInput
    {
        get { return acceptInput; }
        set
        {
            if (!value && acceptInput)
            {
                acceptInput = false;
                RunPass();
                return;
            }
            acceptInput = value;
        }
    }

    public bool MultiTouchMode
    {
        get { return multiTouchMode; }
        set
        {
            if (value != multiTouchMode && acceptInput)
            {
                AcceptInput = false;
                multiTouchMode = value;
                AcceptInput = true;
                return;
            }
            multiTouchMode = value;
        }
    }

    // Multi-touch: the most recent live held item, none when nothing is held.
    public Kit2dUIItem HeldItem
    {
        get
        {
            if (!multiTouchMode)
                return heldItem;
            for (int i = heldItems.Count - 1; i >= 0; i--)
            {
                if (heldItems[i] != null)
                    return heldItems[i];
            }
            return null;
        }
    }

    public Kit2dUIItem[] TouchHits
    {
        get { return touchHits; }
    }

    // A held descendant of the owner loses its press without a tap; the owner stays pressed.
    public void StealPressFromChildren(Kit2dUIItem owner)
    {
        if (!multiTouchMode)
        {
            if (heldItem != null && owner.IsAncestorOf(heldItem))
                heldItem.NotifyPointerOver(owner);
            return;
        }
        foreach (Kit2dUIItem hit in touchHits)
        {
            if (hit != null && owner.IsAncestorOf(hit))
                hit.NotifyPointerOver(owner);
        }
    }

    // The touch's screen point at world depth z before the pick camera, returned with that z.
    public Vector3 PointerWorldPoint(Kit2dUITouch touch, float z)
    {
        float depth = z - pickCamera.transform.position.z;
        Vector3 p = pickCamera.ScreenToWorldPoint(new Vector3(touch.screenPosition.x, touch.screenPosition.y, depth));
        return new Vector3(p.x, p.y, z);
    }

    void Awake()
    {
        if (instance == null)
        {
            instance = this;
        }
        else if (instance != this)
        {
            Destroy(gameObject);
            return;
        }
        Kit2dUIClock.Restart();
        if (!trackPointerHover)
            hoverCheckActive = false;
        if (pickCamera == null)
            Debug.LogWarningMessage("The UI input router " + name + " has no pick camera", this);
    }

    void Update()
    {
        Kit2dUIClock.Advance();
        if (!acceptInput)
            return;
        RunPass();
        if (InputProcessed != null)
            InputProcessed();
        if (WheelTurned != null)
        {
            float wheel = pointerInput.Wheel;
            if (wheel != 0)
                WheelTurned(wheel);
        }
    }

    void RunPass()
    {
        if (multiTouchMode)
            ProcessMultiTouch();
        else
            ProcessSingleTouch();
    }

    Kit2dUITouch MouseRecord(int phase, Vector2 delta, float time)
    {
        return new Kit2dUITouch(phase, Kit2dUITouch.MouseId, pointerInput.MousePosition, delta, time);
    }

    static int HeldPhase(bool released, Vector2 delta)
    {
        if (released)
            return PhaseEnded;
        return delta.SqrMagnitude < StillThreshold ? PhaseStationary : PhaseMoved;
    }

    // The item on the hit collider's own object; none on a miss.
    Kit2dUIItem PickAt(Vector2 screenPoint)
    {
        if (pickCamera == null)
            return null;
        pickRay = pickCamera.ScreenPointToRay(new Vector3(screenPoint.x, screenPoint.y, 0));
        if (!Physics.Raycast(pickRay, out rayHit, pickCamera.farClipPlane, pickLayerMask))
            return null;
        return rayHit.collider.GetComponent<Kit2dUIItem>();
    }

    Kit2dUIItem PickItem(Kit2dUITouch touch)
    {
        return PickAt(touch.screenPosition);
    }

    void ProcessSingleTouch()
    {
        beganTouch = trackedTouch = frameTouch = new Kit2dUITouch();
        frameHit = null;
        bool began = false, moved = false, newPress = false;
        if (acceptInput)
        {
            int touches = pointerInput.TouchCount;
            if (touches > 0)
            {
                for (int i = 0; i < touches; i++)
                {
                    Kit2dUITouch touch = pointerInput.TouchAt(i);
                    if (touch.touchPhase == PhaseBegan)
                    {
                        beganTouch = touch;
                        began = newPress = true;
                    }
                    else if (heldItem != null && touch.touchId == heldTouch.touchId)
                    {
                        trackedTouch = touch;
                        moved = true;
                    }
                }
                hoverCheckActive = false;
            }
            else if (pointerInput.MouseDown)
            {
                beganTouch = MouseRecord(PhaseBegan, Vector2.Zero, 0);
                began = newPress = true;
            }
            else if (pointerInput.MouseHeld || pointerInput.MouseUp)
            {
                Vector2 delta = heldItem != null ? heldTouch.screenPosition - pointerInput.MousePosition : Vector2.Zero;
                trackedTouch = MouseRecord(HeldPhase(pointerInput.MouseUp, delta), delta, Kit2dUIClock.Step);
                moved = true;
            }
        }
        if (began)
            frameTouch = beganTouch;
        else if (moved)
            frameTouch = trackedTouch;

        if (began || moved)
        {
            frameHit = PickItem(frameTouch);
            if (frameTouch.touchPhase == PhaseBegan)
            {
                if (heldItem != null)
                {
                    heldItem.NotifyPointerOver(frameHit);
                    if (heldItem != frameHit)
                    {
                        heldItem.EndPress();
                        heldItem = null;
                    }
                    else
                    {
                        heldTouch = frameTouch;
                    }
                }
                if (frameHit != null)
                    frameHit.BeginPress(frameTouch);
                heldItem = frameHit;
                heldTouch = frameTouch;
            }
            else if (frameTouch.touchPhase == PhaseEnded)
            {
                if (heldItem != null)
                {
                    heldItem.NotifyPointerOver(frameHit);
                    heldItem.RefreshTouch(frameTouch);
                    heldItem.EndPress();
                    heldItem = null;
                }
            }
            else if (heldItem != null)
            {
                heldItem.NotifyPointerOver(frameHit);
                heldItem.RefreshTouch(frameTouch);
            }
        }
        else if (heldItem != null)
        {
            heldItem.NotifyPointerOver(null);
            heldItem.EndPress();
            heldItem = null;
        }

        if (hoverCheckActive)
            RouteHover(began || moved);
        if (newPress && AnyPressStarted != null)
            AnyPressStarted();
    }

    void RouteHover(bool pointerRouted)
    {
        if (acceptInput)
        {
            if (!pointerRouted && frameHit == null && !pointerInput.MouseHeld)
                frameHit = PickAt(pointerInput.MousePosition);
            else if (pointerInput.MouseHeld)
                frameHit = null;
        }
        if (frameHit == null || !frameHit.reactsToHover)
        {
            if (pointerItem != null)
                pointerItem.PointerLeave(null);
            return;
        }
        bool same = frameHit.PointerEnter(pointerItem);
        if (!same && pointerItem != null)
            pointerItem.PointerLeave(frameHit);
        pointerItem = frameHit;
    }

    void ProcessMultiTouch()
    {
        touchCount = 0;
        bool newPress = false;
        if (acceptInput)
        {
            int touches = pointerInput.TouchCount;
            if (touches > 0)
            {
                for (int i = 0; i < touches && touchCount < SlotCount; i++)
                    touchSlots[touchCount++] = pointerInput.TouchAt(i);
            }
            else if (pointerInput.MouseDown)
            {
                mouseDownPosition = pointerInput.MousePosition;
                touchSlots[touchCount++] = MouseRecord(PhaseBegan, Vector2.Zero, 0);
            }
            else if (pointerInput.MouseHeld || pointerInput.MouseUp)
            {
                Vector2 delta = mouseDownPosition - pointerInput.MousePosition;
                touchSlots[touchCount++] = MouseRecord(HeldPhase(pointerInput.MouseUp, delta), delta, Kit2dUIClock.Step);
            }
        }
        for (int i = 0; i < touchCount; i++)
            touchHits[i] = PickItem(touchSlots[i]);
        for (int i = 0; i < heldItems.Count; i++)
        {
            Kit2dUIItem held = heldItems[i];
            if (held == null)
                continue;
            int id = held.LastTouch.touchId;
            int slot = -1;
            for (int j = 0; j < touchCount && slot < 0; j++)
            {
                if (touchSlots[j].touchId == id)
                    slot = j;
            }
            bool release;
            if (slot < 0)
            {
                held.NotifyPointerOver(null);
                held.EndPress();
                release = true;
            }
            else if (touchSlots[slot].touchPhase == PhaseBegan)
            {
                held.NotifyPointerOver(touchHits[slot]);
                release = held != touchHits[slot];
                if (release)
                    held.EndPress();
            }
            else if (touchSlots[slot].touchPhase == PhaseEnded)
            {
                held.NotifyPointerOver(touchHits[slot]);
                held.RefreshTouch(touchSlots[slot]);
                held.EndPress();
                release = true;
            }
            else
            {
                held.NotifyPointerOver(touchHits[slot]);
                held.RefreshTouch(touchSlots[slot]);
                release = false;
            }
            if (release)
            {
                heldItems.RemoveAt(i);
                i--;
            }
        }
        for (int j = 0; j < touchCount; j++)
        {
            if (touchSlots[j].touchPhase != PhaseBegan)
                continue;
            if (touchHits[j] != null && touchHits[j].BeginPress(touchSlots[j]))
                heldItems.Add(touchHits[j]);
            newPress = true;
        }
        if (newPress && AnyPressStarted != null)
            AnyPressStarted();
    }
}
