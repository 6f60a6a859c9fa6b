using System.Collections;

namespace TamsoEngine
{
    // The frame an offset or a rotation is given in.
    public enum TransformSpace
    {
        World = 0,
        Local = 1
    }

    // The position, rotation and scale of a game object and its place in the hierarchy.
    public partial class Transform : Component, IEnumerable
    {
        private const float kDegreesToRadians = 0.017453292f;

        // Transforms are made by the engine together with their game object.
        protected Transform()
        {
        }

        // The world rotation in degrees.
        public Vector3 worldEulerAngles
        {
            get { return rotation.EulerAngles; }
            set { rotation = Quaternion.Euler(value); }
        }

        // The transform's own axes in the world.
        public Vector3 xAxis
        {
            get { return rotation * new Vector3(1f, 0f, 0f); }
            set { rotation = Quaternion.FromToRotation(new Vector3(1f, 0f, 0f), value); }
        }

        public Vector3 yAxis
        {
            get { return rotation * new Vector3(0f, 1f, 0f); }
            set { rotation = Quaternion.FromToRotation(new Vector3(0f, 1f, 0f), value); }
        }

        public Vector3 zAxis
        {
            get { return rotation * new Vector3(0f, 0f, 1f); }
            set { rotation = Quaternion.LookRotation(value, new Vector3(0f, 1f, 0f)); }
        }

        public void Move(Vector3 offset, TransformSpace space)
        {
            if (space == TransformSpace.World)
                position = position + offset;
            else
                position = position + TransformDirection(offset);
        }

        public void Move(Vector3 offset)
        {
            Move(offset, TransformSpace.Local);
        }

        public void Move(float x, float y, float z, TransformSpace space)
        {
            Move(new Vector3(x, y, z), space);
        }

        public void Move(float x, float y, float z)
        {
            Move(new Vector3(x, y, z), TransformSpace.Local);
        }

        // Along the axes of relativeTo; along the world's when it is gone.
        public void Move(Vector3 offset, Transform relativeTo)
        {
            if (relativeTo)
                position = position + relativeTo.TransformDirection(offset);
            else
                position = position + offset;
        }

        public void Move(float x, float y, float z, Transform relativeTo)
        {
            Move(new Vector3(x, y, z), relativeTo);
        }

        public void Turn(Vector3 eulerAngles, TransformSpace space)
        {
            Quaternion turn = Quaternion.Euler(eulerAngles);
            if (space == TransformSpace.Local)
                localRotation = localRotation * turn;
            else
                rotation = rotation * (Quaternion.Inverse(rotation) * turn * rotation);
        }

        public void Turn(Vector3 eulerAngles)
        {
            Turn(eulerAngles, TransformSpace.Local);
        }

        public void Turn(float x, float y, float z, TransformSpace space)
        {
            Turn(new Vector3(x, y, z), space);
        }

        public void Turn(float x, float y, float z)
        {
            Turn(new Vector3(x, y, z), TransformSpace.Local);
        }

        // By degrees about an axis of the transform's own (Local) or of the world.
        public void Turn(Vector3 axis, float angle, TransformSpace space)
        {
            if (space == TransformSpace.Local)
                RotateAroundInternal(TransformDirection(axis), angle * kDegreesToRadians);
            else
                RotateAroundInternal(axis, angle * kDegreesToRadians);
        }

        public void Turn(Vector3 axis, float angle)
        {
            Turn(axis, angle, TransformSpace.Local);
        }

        // By degrees about the axis through the world point: the position swings round the point.
        public void RotateAround(Vector3 point, Vector3 axis, float angle)
        {
            Quaternion turn = Quaternion.AngleAxis(angle, axis);
            Vector3 current = position;
            position = point + turn * (current - point);
            RotateAroundInternal(axis, angle * kDegreesToRadians);
        }

        public void LookAt(Transform target, Vector3 worldUp)
        {
            if (target)
                LookAt(target.position, worldUp);
        }

        public void LookAt(Transform target)
        {
            if (target)
                LookAt(target.position, new Vector3(0f, 1f, 0f));
        }

        public void LookAt(Vector3 worldPosition)
        {
            LookAt(worldPosition, new Vector3(0f, 1f, 0f));
        }

        public Vector3 TransformDirection(float x, float y, float z)
        {
            return TransformDirection(new Vector3(x, y, z));
        }

        public Vector3 InverseTransformDirection(float x, float y, float z)
        {
            return InverseTransformDirection(new Vector3(x, y, z));
        }

        public Vector3 TransformPoint(float x, float y, float z)
        {
            return TransformPoint(new Vector3(x, y, z));
        }

        public Vector3 InverseTransformPoint(float x, float y, float z)
        {
            return InverseTransformPoint(new Vector3(x, y, z));
        }

        public Transform FindChildByPath(string name)
        {
            return Find(name);
        }

        public IEnumerator GetEnumerator()
        {
            return new ChildEnumerator(this);
        }

        // The children of the live hierarchy, read one at a time as the enumeration goes.
        sealed class ChildEnumerator : IEnumerator
        {
            readonly Transform outer;
            int currentIndex = -1;

            internal ChildEnumerator(Transform outer)
            {
                this.outer = outer;
            }

            public object Current
            {
                get { return outer.GetChild(currentIndex); }
            }

            public bool MoveNext()
            {
                int childCount = outer.childCount;
                return ++currentIndex < childCount;
            }

            public void Reset()
            {
                currentIndex = -1;
            }
        }
    }
}
