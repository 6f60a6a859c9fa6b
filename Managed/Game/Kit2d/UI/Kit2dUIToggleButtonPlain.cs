using TamsoEngine;

// A toggle button that keeps one more object reference in its data; nothing reads it.
public class Kit2dUIToggleButtonPlain : Kit2dUIToggleButton
{
    public GameObject spareObject;
}
