using System.Collections;

namespace TamsoEngine
{
    // The base class of script components.
    public partial class MonoBehaviour : Behaviour
    {
        // Runs the enumerator as a coroutine of this component.
        public Coroutine StartCoroutine(IEnumerator routine)
        {
            return StartCoroutine_Auto(routine);
        }

        public Coroutine StartCoroutine(string methodName)
        {
            return StartCoroutine(methodName, null);
        }
    }
}
