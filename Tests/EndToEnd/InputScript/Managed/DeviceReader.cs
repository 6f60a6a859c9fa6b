using System;
using TamsoEngine;

// Reads the older touch and keyboard classes: opens a keyboard at the start, prints each touch of
// a frame as "device touch <phase> <taps>" and, once, "device keyboard <text> done" when the
// keyboard is done.
public class DeviceReader : MonoBehaviour
{
    iPhoneKeyboard keyboard;
    bool reported;

    void Start()
    {
        keyboard = iPhoneKeyboard.Open("");
    }

    void Update()
    {
        for (int i = 0; i < iPhoneInput.touchCount; ++i)
        {
            iPhoneTouch touch = iPhoneInput.GetTouch(i);
            Console.WriteLine("device touch " + touch.phase + " " + touch.tapCount);
        }
        if (!reported && keyboard.done)
        {
            reported = true;
            Console.WriteLine("device keyboard " + keyboard.text + " done");
        }
    }
}
