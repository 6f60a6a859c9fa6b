using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

// Default build settings kept with atlas sources; nothing reads them at run time.
[Serializable]
public class Kit2dSourceDefaults
{
    public Object defaultObject;
    public Vector3 defaultScale = Vector3.One;
    public int defaultPivot = 4;
    public int setting1;
    public int setting2;
}
