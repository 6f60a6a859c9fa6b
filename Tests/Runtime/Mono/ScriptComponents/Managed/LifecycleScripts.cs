using System;
using System.Collections;
using TamsoEngine;

namespace TamsoTests
{
    public class Lifecycle : MonoBehaviour
    {
        void Awake() { Trace.Add("Awake"); }
        void OnEnable() { Trace.Add("OnEnable"); }
        void Start() { Trace.Add("Start"); }
        void FixedUpdate() { Trace.Add("FixedUpdate"); }
        void Update() { Trace.Add("Update"); }
        void LateUpdate() { Trace.Add("LateUpdate"); }
        void OnDisable() { Trace.Add("OnDisable"); }
        void OnDestroy() { Trace.Add("OnDestroy"); }
    }

    public class ThrowingAwake : MonoBehaviour
    {
        void Awake()
        {
            Trace.Add("Awake");
            throw new InvalidOperationException("awake failed");
        }

        void OnEnable() { Trace.Add("OnEnable"); }
        void Start() { Trace.Add("Start"); }
        void Update() { Trace.Add("Update"); }
        void OnDisable() { Trace.Add("OnDisable"); }
    }

    public class CoroutineStart : MonoBehaviour
    {
        IEnumerator Start()
        {
            Trace.Add("Start");
            yield return null;
            Trace.Add("Start resumed");
        }
    }

    public class MainAndStart : MonoBehaviour
    {
        void Main() { Trace.Add("Main"); }
        void Start() { Trace.Add("Start"); }
    }

    public class Updater : MonoBehaviour
    {
        protected virtual void Update() { Trace.Add("Updater.Update"); }
        void Update(int frame) { Trace.Add("Updater.Update(int)"); }
    }

    public class DerivedUpdater : Updater
    {
        protected override void Update() { Trace.Add("DerivedUpdater.Update"); }
    }

    public class FirstInOrder : MonoBehaviour
    {
        void Update() { Trace.Add("First"); }
    }

    public class SecondInOrder : MonoBehaviour
    {
        void Update() { Trace.Add("Second"); }
    }

    public class Thing : ScriptableObject
    {
        void Awake() { Trace.Add("Thing.Awake"); }
        void OnEnable() { Trace.Add("Thing.OnEnable"); }
        void OnDisable() { Trace.Add("Thing.OnDisable"); }
        void OnDestroy() { Trace.Add("Thing.OnDestroy"); }
    }
}

namespace TamsoTests
{
    [TamsoEngine.DependsOnComponent(typeof(Receiver))]
    public class NeedsReceiver : TamsoEngine.MonoBehaviour
    {
    }

    public class Hooked : TamsoEngine.MonoBehaviour
    {
        void Start() { Trace.Add("Start"); }
        void OnRenderObject() { Trace.Add("OnRenderObject"); }
        void OnGUI() { }
        void OnAudioFilterRead(float[] data, int channels) { }
    }
}
