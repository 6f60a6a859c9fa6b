using System;
using System.Collections.Generic;
using System.Globalization;
using TamsoEngine;

namespace TamsoAppTests
{
    // Opens on-screen keyboards the way scripts do and reports what each object sees.
    public static class KeyboardReader
    {
        static readonly List<TouchScreenKeyboard> s_Keyboards = new List<TouchScreenKeyboard>();
        static iPhoneKeyboard s_Older;

        static string Text(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        // Opens a keyboard of the type with only the text given, or with every argument; its
        // index among the keyboards opened so far.
        public static string Open(string text, int keyboardType, int multiline)
        {
            TouchScreenKeyboardType type = (TouchScreenKeyboardType)keyboardType;
            s_Keyboards.Add(multiline != 0 ? TouchScreenKeyboard.ShowKeyboard(text, type, true, true, false, false, "hint")
                                           : TouchScreenKeyboard.ShowKeyboard(text, type));
            return (s_Keyboards.Count - 1).ToString(CultureInfo.InvariantCulture);
        }

        // "active|done|canceled|text" of the index-th keyboard.
        public static string State(int index)
        {
            TouchScreenKeyboard keyboard = s_Keyboards[index];
            return keyboard.active + "|" + keyboard.done + "|" + keyboard.wasCanceled + "|" + keyboard.text;
        }

        public static string SetActive(int index, int active)
        {
            s_Keyboards[index].active = active != 0;
            return State(index);
        }

        public static string Destroy(int index)
        {
            s_Keyboards[index].Destroy();
            s_Keyboards[index].Destroy();
            return State(index);
        }

        public static string SetHideInput(int hide)
        {
            TouchScreenKeyboard.hideInput = hide != 0;
            return TouchScreenKeyboard.hideInput + "|" + iPhoneKeyboard.hideInput;
        }

        // "x y width height|visible" of both classes.
        public static string Area()
        {
            Rect area = TouchScreenKeyboard.area;
            Rect older = iPhoneKeyboard.area;
            return Text(area.x) + " " + Text(area.y) + " " + Text(area.width) + " " + Text(area.height) + "|" +
                   TouchScreenKeyboard.visible + "|" + (older == area) + "|" + (iPhoneKeyboard.visible == TouchScreenKeyboard.visible);
        }

        // Opens the older class's keyboard with its full request; its "active|done|text".
        public static string OpenOlder(string text, int keyboardType, int secure)
        {
            s_Older = secure != 0 ? iPhoneKeyboard.Open(text, (TouchScreenKeyboardType)keyboardType, false, false, true, true, "older hint")
                                  : iPhoneKeyboard.Open(text, (TouchScreenKeyboardType)keyboardType);
            return OlderState();
        }

        public static string OlderState()
        {
            return s_Older.active + "|" + s_Older.done + "|" + s_Older.text;
        }

        public static string SetOlderText(string text)
        {
            s_Older.text = text;
            return OlderState();
        }

        // Drops every keyboard object without destroying it, for the finalizers to release.
        public static string Forget()
        {
            s_Keyboards.Clear();
            s_Older = null;
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return "forgotten";
        }
    }
}
