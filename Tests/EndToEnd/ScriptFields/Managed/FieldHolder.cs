using System.Collections.Generic;
using TamsoEngine;

namespace Fields
{
    // A script whose serialized fields the bundle gives other values than these.
    public class FieldHolder : MonoBehaviour
    {
        public int count = 1;
        public float speed = 1.0f;
        public string title = "default";
        public int[] steps = new int[0];
        public List<string> names = new List<string>();
        public Transform target;
        public bool[] flags = new bool[0];
    }
}
