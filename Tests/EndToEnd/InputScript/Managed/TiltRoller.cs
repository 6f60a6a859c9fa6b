using System;
using System.Globalization;
using TamsoEngine;

// Rolls its object by the tilt each frame and keeps the count of its frames in the preferences,
// printing what a previous run saved and where the object is after each frame.
public class TiltRoller : MonoBehaviour
{
    int frames;

    void Start()
    {
        Console.WriteLine("saved frames " + PlayerPrefs.GetInt("frames", 0));
    }

    void Update()
    {
        transform.position = transform.position + Input.acceleration * Time.deltaTime;
        frames++;
        PlayerPrefs.StoreInt("frames", frames);
        PlayerPrefs.Save();
        Console.WriteLine("ball x " + transform.position.x.ToString("R", CultureInfo.InvariantCulture));
    }
}
