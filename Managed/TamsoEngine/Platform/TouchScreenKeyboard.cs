using System;
using System.Runtime.InteropServices;

namespace TamsoEngine
{
    // The kinds of on-screen keyboard, numbered as the platform numbers them.
    public enum TouchScreenKeyboardType
    {
        Default = 0,
        ASCIICapable = 1,
        NumbersAndPunctuation = 2,
        URL = 3,
        NumberPad = 4,
        PhonePad = 5,
        NamePhonePad = 6,
        EmailAddress = 7
    }

    [StructLayout(LayoutKind.Sequential)]
    internal struct TouchScreenKeyboard_InternalConstructorHelperArguments
    {
        public int keyboardType;
        public int autocorrection;
        public int multiline;
        public int secure;
        public int alert;
    }

    // A request for the on-screen keyboard. There is one keyboard at a time: every object reports
    // the state of the keyboard shown last.
    // The record's address stays the first field: native code reads it there.
    [StructLayout(LayoutKind.Sequential)]
    public sealed partial class TouchScreenKeyboard
    {
#pragma warning disable 169
        // The native handle, written and read by the native side only.
        IntPtr m_Ptr;
#pragma warning restore 169

        public TouchScreenKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection, bool multiline,
                                   bool secure, bool alert, string textPlaceholder)
        {
            TouchScreenKeyboard_InternalConstructorHelperArguments arguments =
                new TouchScreenKeyboard_InternalConstructorHelperArguments();
            arguments.keyboardType = (int)keyboardType;
            arguments.autocorrection = autocorrection ? 1 : 0;
            arguments.multiline = multiline ? 1 : 0;
            arguments.secure = secure ? 1 : 0;
            arguments.alert = alert ? 1 : 0;
            TouchScreenKeyboard_InternalConstructorHelper(ref arguments, text, textPlaceholder);
        }

        ~TouchScreenKeyboard()
        {
            ReleaseFromFinalizer();
        }

        // The keyboard's area in the game view's points; zero while no keyboard is shown.
        public static Rect area
        {
            get
            {
                Rect value;
                get_area(out value);
                return value;
            }
        }

        public static TouchScreenKeyboard ShowKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                       bool multiline, bool secure, bool alert, string textPlaceholder)
        {
            return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static TouchScreenKeyboard ShowKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                       bool multiline, bool secure, bool alert)
        {
            return ShowKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, "");
        }

        public static TouchScreenKeyboard ShowKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                       bool multiline, bool secure)
        {
            return ShowKeyboard(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        public static TouchScreenKeyboard ShowKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                                       bool multiline)
        {
            return ShowKeyboard(text, keyboardType, autocorrection, multiline, false, false, "");
        }

        public static TouchScreenKeyboard ShowKeyboard(string text, TouchScreenKeyboardType keyboardType, bool autocorrection)
        {
            return ShowKeyboard(text, keyboardType, autocorrection, false, false, false, "");
        }

        public static TouchScreenKeyboard ShowKeyboard(string text, TouchScreenKeyboardType keyboardType)
        {
            return ShowKeyboard(text, keyboardType, true, false, false, false, "");
        }

        public static TouchScreenKeyboard ShowKeyboard(string text)
        {
            return ShowKeyboard(text, TouchScreenKeyboardType.Default, true, false, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure, bool alert, string textPlaceholder)
        {
            return new TouchScreenKeyboard(text, keyboardType, autocorrection, multiline, secure, alert, textPlaceholder);
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure, bool alert)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, alert, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline, bool secure)
        {
            return Open(text, keyboardType, autocorrection, multiline, secure, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection,
                                               bool multiline)
        {
            return Open(text, keyboardType, autocorrection, multiline, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType, bool autocorrection)
        {
            return Open(text, keyboardType, autocorrection, false, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text, TouchScreenKeyboardType keyboardType)
        {
            return Open(text, keyboardType, true, false, false, false, "");
        }

        public static TouchScreenKeyboard Open(string text)
        {
            return Open(text, TouchScreenKeyboardType.Default, true, false, false, false, "");
        }
    }
}
