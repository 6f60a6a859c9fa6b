using System;
using TamsoEngine;

// The script of "level0": finds the built-in cube among the built-in resources and prints it.
public class MeshFinder : MonoBehaviour
{
    public static int cubeInstanceID;
    public static string cubeTypeName = "";
    public static bool unknownNameIsNull;

    void Start()
    {
        Mesh cube = Resources.GetBuiltinResource<Mesh>("Cube.fbx");
        if (cube == null)
            return;
        cubeInstanceID = cube.GetInstanceIdentifier();
        cubeTypeName = cube.GetType().FullName;
        unknownNameIsNull = Resources.GetBuiltinResource<Mesh>("Teapot.fbx") == null;
        Console.WriteLine("Built-in mesh Cube.fbx: " + cube + " (instance " + cubeInstanceID + ")");
    }
}
