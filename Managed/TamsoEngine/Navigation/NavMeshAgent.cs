using System;

namespace TamsoEngine
{
    // A game object walking on the scene's navigation mesh.
    public sealed partial class NavMeshAgent : Behaviour
    {
        // Marks the agent stopped, keeping its velocity and position updates.
        public void Stop()
        {
            Stop(false);
        }

        public OffMeshLinkData currentOffMeshLinkData
        {
            get
            {
                OffMeshLinkData data;
                GetCurrentOffMeshLinkDataInternal(out data);
                return data;
            }
        }

        public OffMeshLinkData nextOffMeshLinkData
        {
            get
            {
                OffMeshLinkData data;
                GetNextOffMeshLinkDataInternal(out data);
                return data;
            }
        }

        // Each read is a new copy of the agent's path.
        public NavMeshPath path
        {
            get
            {
                NavMeshPath copy = new NavMeshPath();
                CopyPathTo(copy);
                return copy;
            }
            set
            {
                if (value == null)
                    throw new NullReferenceException();
                SetPath(value);
            }
        }

        // True when the path got at least one polygon.
        public bool CalculatePath(Vector3 targetPosition, NavMeshPath path)
        {
            path.ClearCorners();
            return CalculatePathInternal(targetPosition, path);
        }
    }
}
