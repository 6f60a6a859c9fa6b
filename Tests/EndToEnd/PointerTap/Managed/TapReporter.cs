using System;
using TamsoEngine;

// Prints the pointer messages of its object, one line each.
public class TapReporter : MonoBehaviour
{
    void OnMouseDown()
    {
        Console.WriteLine("pressed " + name);
    }

    void OnMouseUp()
    {
        Console.WriteLine("released " + name);
    }

    void OnMouseUpAsButton()
    {
        Console.WriteLine("clicked " + name);
    }
}
