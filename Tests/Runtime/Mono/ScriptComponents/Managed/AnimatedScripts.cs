using TamsoEngine;

namespace TamsoTests
{
    // Fields the legacy animation's curve binding animates, and one it cannot.
    public class AnimatedScript : MonoBehaviour
    {
        public float speed = 1.0f;
        public bool flag;
        public int count = 3;
    }

    // The same field names in another script.
    public class OtherAnimatedScript : MonoBehaviour
    {
        public float speed = 2.0f;
    }
}
