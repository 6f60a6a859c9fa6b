using TamsoEngine;

// The bundle's scripts: none of its objects runs one.
public class Unused : MonoBehaviour
{
}
