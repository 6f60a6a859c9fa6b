using System.Collections.Generic;
using TamsoEngine;

namespace Fields
{
    // A script asset of the shared assets, which the holder's field names.
    public class FieldSheet : ScriptableObject
    {
        public int rows;
        public List<Waypoint> waypoints = new List<Waypoint>();
        public Color32[] tints = new Color32[0];
    }
}
