using System;
using TamsoEngine;

namespace Fields
{
    // A serializable record held by fields, arrays and lists of the scripts.
    [Serializable]
    public class Waypoint
    {
        public string name = "";
        public int[] stops = new int[0];
        public Vector3 place;
    }
}
