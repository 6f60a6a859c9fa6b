using System.Collections;

namespace TamsoEngine
{
    // The base class of script components.
    public partial class MonoBehaviour : Behaviour
    {
        public void CancelInvoke()
        {
            Internal_CancelInvokeAll();
        }

        public bool IsInvoking()
        {
            return Internal_IsInvokingAll();
        }

        // Runs the enumerator as a coroutine of this component.
        public Coroutine StartCoroutine(IEnumerator routine)
        {
            return StartCoroutine_Auto(routine);
        }

        public Coroutine StartCoroutine(string methodName)
        {
            return StartCoroutine(methodName, null);
        }

        // Logs the message's text as a plain message.
        public static void print(object message)
        {
            Debug.LogMessage(message);
        }
    }
}
