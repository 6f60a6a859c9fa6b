using System.Collections;

namespace TamsoEngine
{
    // The position, rotation and scale of a game object and its place in the hierarchy.
    public partial class Transform : Component, IEnumerable
    {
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
