using System;
using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // The messages of a script's life: Awake, OnEnable and Start of the objects a level load brings
    // in and the level's arrival, the application's pause, OnDisable and OnDestroy, and the steps
    // of coroutines after each kind of wait.
    public static class LifeSenders
    {
        static Action<Stage> LoadingLevel(string message)
        {
            return stage => {
                LoadedActor.armedMessage = message;
                stage.onDismantle = () => LoadedActor.armedMessage = null;
                stage.trigger = () => Application.LoadLevel("Loaded");
            };
        }

        static IEnumerator Table(CaseTable t, string message, Func<Act, Policy> policy, Action<Stage> build)
        {
            return Senders.Table(Senders.EveryReceiverAction(t, message, policy, build));
        }

        static Policy AtOnce(Act act)
        {
            return Policy.AtOnce;
        }

        public static IEnumerator Awake(CaseTable t)
        {
            return Table(t, "Awake", AtOnce, LoadingLevel("Awake"));
        }

        public static IEnumerator OnEnable(CaseTable t)
        {
            return Table(t, "OnEnable", AtOnce, LoadingLevel("OnEnable"));
        }

        public static IEnumerator Start(CaseTable t)
        {
            return Table(t, "Start", AtOnce, LoadingLevel("Start"));
        }

        public static IEnumerator OnLevelWasLoaded(CaseTable t)
        {
            return Table(t, "OnLevelWasLoaded", AtOnce, LoadingLevel("OnLevelWasLoaded"));
        }

        public static IEnumerator OnApplicationPause(CaseTable t)
        {
            return Table(t, "OnApplicationPause", AtOnce, stage => {
                stage.Receivers<ApplicationPauseActor>();
                stage.trigger = () => SendersProbe.PauseAndResume();
            });
        }

        // The first script of A is disabled.
        public static IEnumerator OnDisable(CaseTable t)
        {
            return Table(t, "OnDisable", AtOnce, stage => {
                DisableActor first = stage.Receivers<DisableActor>();
                stage.trigger = () => first.enabled = false;
            });
        }

        // A is destroyed: what its scripts destroy of it from OnDestroy is refused, for it goes
        // already.
        public static IEnumerator OnDestroy(CaseTable t)
        {
            return Table(t, "OnDestroy", act => act == Act.DestroyOtherReceiver ? Policy.AtOnce : Policy.RefusedAsDestroyed, stage => {
                GameObject a = stage.NewObject("A", new Vector3(0f, 0f, 0f));
                stage.Receivers<DestroyActor>(a, stage.NewObject("B", new Vector3(0f, 0f, 0f)));
                stage.trigger = () => Object.DestroyImmediate(a);
            });
        }

        // Named messages from a script: to A's scripts; from child A up to its parent B; from
        // parent A down to its child B.
        static Action<Stage> Named(string how)
        {
            return stage => {
                GameObject a = stage.NewObject("A", new Vector3(0f, 0f, 0f));
                GameObject b = stage.NewObject("B", new Vector3(0f, 0f, 0f));
                if (how == "upwards")
                    a.transform.parent = b.transform;
                else if (how == "broadcast")
                    b.transform.parent = a.transform;
                stage.Receivers<ScriptMessageActor>(a, b);
                stage.trigger = () => {
                    if (how == "upwards")
                        a.SendMessageUpwards("OnScriptMessage");
                    else if (how == "broadcast")
                        a.BroadcastMessage("OnScriptMessage");
                    else
                        a.SendMessage("OnScriptMessage");
                };
            };
        }

        public static IEnumerator SendMessage(CaseTable t)
        {
            return Table(t, "SendMessage", AtOnce, Named("send"));
        }

        public static IEnumerator SendMessageUpwards(CaseTable t)
        {
            return Table(t, "SendMessageUpwards", AtOnce, Named("upwards"));
        }

        public static IEnumerator BroadcastMessage(CaseTable t)
        {
            return Table(t, "BroadcastMessage", AtOnce, Named("broadcast"));
        }

        // The first script of A invokes its method once, or again and again.
        static Action<Stage> Invoking(bool repeating)
        {
            return stage => {
                ScriptMessageActor first = stage.Receivers<ScriptMessageActor>();
                stage.trigger = () => {
                    if (repeating)
                        first.InvokeRepeating("Invoked", 0f, 0.02f);
                    else
                        first.Invoke("Invoked", 0f);
                };
            };
        }

        public static IEnumerator Invoke(CaseTable t)
        {
            return Table(t, "Invoke", AtOnce, Invoking(false));
        }

        public static IEnumerator InvokeRepeating(CaseTable t)
        {
            return Table(t, "InvokeRepeating", AtOnce, Invoking(true));
        }

        static readonly object[] Waits = { null, new WaitForEndOfFrame(), new WaitForFixedUpdate(), new WaitForSeconds(0.05f) };

        // The first script of A runs the coroutine and acts from its step after the wait.
        public static IEnumerator Coroutines(CaseTable t)
        {
            return Senders.Table(EveryWait(t));
        }

        static IEnumerator EveryWait(CaseTable t)
        {
            foreach (object wait in Waits)
            {
                string message = "coroutine after " + (wait == null ? "null" : wait.GetType().Name);
                foreach (Act act in Senders.ReceiverActions)
                {
                    yield return Senders.Case(t, message, act, Policy.AtOnce, stage => {
                        CoroutineActor first = stage.Receivers<CoroutineActor>();
                        stage.trigger = () => first.StartCoroutine(first.Run(wait));
                    });
                    bool stopped = act == Act.DestroyOwnObject || act == Act.DestroyOwnScript || act == Act.DeactivateOwnObject;
                    if (stopped)
                        t.True(message + " " + act + ": no step after", !CoroutineActor.steppedAfterActing);
                }
            }
        }
    }
}
