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
        public Waypoint home;
        public Waypoint[] route = new Waypoint[0];
        public List<Waypoint> detours = new List<Waypoint>();
        public Color32 tint;
        public Color32[] tints = new Color32[0];
        public FieldSheet sheet;
    }
}
