using System;
using System.Collections;
using TamsoEngine;

// A one-line text field drawn by a text label. A tap on its item selects it: it then takes the
// characters typed each routed frame, opens the on-screen keyboard (not on the desktop platforms)
// and follows its text, shows its caret after the text, and masks a password. A press anywhere
// else deselects it. Empty and unselected it shows its placeholder; text wider than the field
// shows its end.
public class Kit2dUITextInput : MonoBehaviour
{
    const string DeleteString = "\b";
    const string IgnoredReturn = "\n";
    const string IgnoredLineFeed = "\r";
    const char Tab = (char)9;
    const char Escape = (char)27;
    const char Space = ' ';
    const char DefaultMask = '*';
    const float CaretGap = 0.002f;
    const float RightCaretGap = 0.012f;
    // The two editor platform codes, which open no on-screen keyboard.
    const int FirstEditorPlatform = 0;
    const int SecondEditorPlatform = 7;

    public Kit2dUIItem inputItem;
    public Kit2dTextLabel textDisplay;
    public Kit2dTextLabel placeholderLabel;
    public GameObject unselectedObject;
    public GameObject selectedObject;
    public GameObject caretObject;
    public string placeholderText;
    public string passwordSymbol = "*";
    public TouchScreenKeyboard keyboardHandle;
    public event Action<Kit2dUITextInput> TextChanged;
    public string storedText = "";
    public float visibleWidth = 1;
    public int maxCharacters = 30;
    public bool isPassword;
    bool hasFocus;
    bool started;
    bool anyPressHooked;
    bool typingHooked;
    bool placeholderShown;

    public bool HasFocus
    {
        get { return hasFocus; }
    }

    public string FieldText
    {
        get { return storedText; }
        set
        {
            value = value ?? "";
            if (string.CompareOrdinal(value, storedText) == 0)
                return;
            storedText = value.Length > maxCharacters ? value.Substring(0, maxCharacters) : value;
            ShowText(storedText);
            if (hasFocus)
                PlaceCaret();
        }
    }

    public void TakeFocus()
    {
        if (!hasFocus)
            SelectField();
    }

    void Awake()
    {
        RefreshSelectionLook();
        ShowPlaceholder();
    }

    void Start()
    {
        started = true;
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (router != null)
            router.AnyPressStarted += OnAnyPress;
        anyPressHooked = true;
    }

    void OnEnable()
    {
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (started && !anyPressHooked && router != null)
            router.AnyPressStarted += OnAnyPress;
        if (inputItem != null)
            inputItem.Tapped += SelectField;
    }

    void OnDisable()
    {
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (router != null)
        {
            router.AnyPressStarted -= OnAnyPress;
            if (typingHooked)
                router.InputProcessed -= TypeFrame;
        }
        anyPressHooked = false;
        if (inputItem != null)
            inputItem.Tapped -= SelectField;
        typingHooked = false;
    }

    void ShowText(string s)
    {
        if (isPassword)
        {
            char mask = string.IsNullOrEmpty(passwordSymbol) ? DefaultMask : passwordSymbol[0];
            s = new string(mask, s.Length);
        }
        textDisplay.Content = s;
        textDisplay.Commit();
        while (2 * textDisplay.renderer.bounds.extents.x > visibleWidth && s.Length > 0)
        {
            s = s.Substring(1);
            textDisplay.Content = s;
            textDisplay.Commit();
        }
        if (s.Length == 0 && !typingHooked)
            ShowPlaceholder();
        else
            HidePlaceholder();
    }

    void SelectField()
    {
        if (storedText.Length == 0)
            HidePlaceholder();
        hasFocus = true;
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (!typingHooked && router != null)
            router.InputProcessed += TypeFrame;
        typingHooked = true;
        RefreshSelectionLook();
        PlaceCaret();
        int platform = (int)Application.platform;
        if (platform == FirstEditorPlatform || platform == SecondEditorPlatform)
            return;
        TouchScreenKeyboard.hideInput = true;
        keyboardHandle = TouchScreenKeyboard.Open(storedText, (TouchScreenKeyboardType)0, false, false, false, false, "");
        StartCoroutine(KeyboardWatch());
    }

    IEnumerator KeyboardWatch()
    {
        while (keyboardHandle != null && !keyboardHandle.done && keyboardHandle.active)
        {
            FieldText = keyboardHandle.text;
            yield return null;
        }
        if (keyboardHandle != null)
            FieldText = keyboardHandle.text;
        if (hasFocus)
            DeselectField();
    }

    void DeselectField()
    {
        if (storedText.Length == 0)
            ShowPlaceholder();
        hasFocus = false;
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (typingHooked && router != null)
            router.InputProcessed -= TypeFrame;
        typingHooked = false;
        RefreshSelectionLook();
        if (keyboardHandle != null && !keyboardHandle.done)
            keyboardHandle.active = false;
        keyboardHandle = null;
    }

    // The router raises it after routing the new press: a press on the field keeps it selected.
    void OnAnyPress()
    {
        Kit2dUIInputRouter router = Kit2dUIInputRouter.Shared;
        if (hasFocus && (router == null || router.HeldItem != inputItem))
            DeselectField();
    }

    // A delete takes the last character of the text as it stands, characters typed before it in
    // the same frame included.
    void TypeFrame()
    {
        string pending = storedText;
        bool changed = false;
        foreach (char c in Kit2dUIPointerInput.Current.TypedText)
        {
            if (c == DeleteString[0])
            {
                if (pending.Length > 0)
                {
                    pending = pending.Substring(0, pending.Length - 1);
                    changed = true;
                }
            }
            else if (c == IgnoredReturn[0] || c == IgnoredLineFeed[0] || c == Tab || c == Escape)
            {
                continue;
            }
            else
            {
                pending += c;
                changed = true;
            }
        }
        if (!changed)
            return;
        FieldText = pending;
        if (TextChanged != null)
            TextChanged(this);
    }

    void RefreshSelectionLook()
    {
        Kit2dUIWidget.SetObjectActiveIfPresent(unselectedObject, !hasFocus);
        Kit2dUIWidget.SetObjectActiveIfPresent(selectedObject, hasFocus);
        Kit2dUIWidget.SetObjectActive(caretObject, hasFocus);
    }

    void ShowPlaceholder()
    {
        if (placeholderShown)
            return;
        placeholderShown = true;
        if (placeholderLabel != null)
        {
            placeholderLabel.Content = placeholderText;
            placeholderLabel.Commit();
            placeholderLabel.gameObject.SetActive(true);
        }
        textDisplay.gameObject.SetActive(false);
    }

    void HidePlaceholder()
    {
        if (!placeholderShown)
            return;
        placeholderShown = false;
        if (placeholderLabel != null)
            placeholderLabel.gameObject.SetActive(false);
        textDisplay.gameObject.SetActive(true);
    }

    void PlaceCaret()
    {
        float direction = 1;
        float gap = CaretGap;
        switch (textDisplay.Alignment)
        {
            case 0:
            case 3:
            case 6:
                direction = 2;
                break;
            case 2:
            case 5:
            case 8:
                direction = -2;
                gap = RightCaretGap;
                break;
        }
        Kit2dBitmapFont font = textDisplay.BitmapFont;
        if (storedText.Length > 0 && storedText[storedText.Length - 1] == Space && font != null)
        {
            Kit2dFontChar space = font.GlyphOf(Space);
            if (space != null)
                gap += space.stepWidth * textDisplay.GlyphScale.x / 2;
        }
        Vector3 local = caretObject.transform.localPosition;
        local.x = textDisplay.transform.localPosition.x + (textDisplay.renderer.bounds.extents.x + gap) * direction;
        caretObject.transform.localPosition = local;
    }
}
