using TamsoEngine;

namespace TamsoTests
{
    // The prefabs the level Boot lends the tables.
    public class Prefabs : MonoBehaviour
    {
        public GameObject sparks;
        public GameObject drops;
        public GameObject crate;

        public static GameObject Sparks { get; private set; }
        public static GameObject Drops { get; private set; }
        public static GameObject Crate { get; private set; }

        void Awake()
        {
            Sparks = sparks;
            Drops = drops;
            Crate = crate;
        }
    }
}
