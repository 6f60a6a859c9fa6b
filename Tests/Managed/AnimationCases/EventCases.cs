using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Receives the events of the clips its game object plays and writes what it saw in a trace.
    public class EventReceiver : MonoBehaviour
    {
        public static string trace = "";
        public static AnimationEvent kept;

        void OnEvent(AnimationEvent animationEvent)
        {
            kept = animationEvent;
            trace += "float " + animationEvent.floatParameter + ";";
            try
            {
                animationEvent.floatParameter = 3f;
            }
            catch (TamsoException exception)
            {
                trace += exception.Message + ";";
            }
            trace += "state " + (animationEvent.animationState != null ? animationEvent.animationState.name : "none") + ";";
        }

        void OnCount(string text)
        {
            trace += "count " + text + ";";
        }

        // Adds a hundred events to the clip that fired, then reads the event it was given.
        void OnGrow(AnimationEvent animationEvent)
        {
            AnimationClip clip = animationEvent.animationState.clip;
            for (int i = 0; i < 100; i++)
            {
                AnimationEvent more = new AnimationEvent();
                more.time = 0.9f;
                more.functionName = "OnNothing";
                clip.AddEvent(more);
            }
            trace += "grown " + animationEvent.functionName + " " + animationEvent.stringParameter + ";";
        }

        void OnNothing()
        {
        }
    }

    public static class EventCases
    {
        // A game object playing a one-second clip "Steps" with the event, stepped by quarter seconds.
        static Animation Player(AnimationEvent animationEvent)
        {
            GameObject gameObject = new GameObject("Player");
            Animation animation = gameObject.AddComponent<Animation>();
            gameObject.AddComponent<EventReceiver>();
            AnimationClip clip = new AnimationClip();
            clip.name = "Steps";
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.CreateLinear(0f, 0f, 1f, 1f));
            clip.AddEvent(animationEvent);
            animation.AddClip(clip, "Steps");
            EventReceiver.trace = "";
            EventReceiver.kept = null;
            return animation;
        }

        static AnimationEvent Event(string functionName, float time)
        {
            AnimationEvent animationEvent = new AnimationEvent();
            animationEvent.functionName = functionName;
            animationEvent.time = time;
            return animationEvent;
        }

        public static void NewEvents(CaseTable t)
        {
            AnimationEvent animationEvent = new AnimationEvent();
            t.Exact("time", animationEvent.time, 0f);
            t.Text("functionName", animationEvent.functionName, "");
            t.Text("data", animationEvent.data, "");
            t.Text("stringParameter", animationEvent.stringParameter, "");
            t.Exact("floatParameter", animationEvent.floatParameter, 0f);
            t.Equal("intParameter", animationEvent.intParameter, 0);
            t.Equal("messageOptions", animationEvent.messageOptions, SendMessageOptions.RequireReceiver);
            t.True("no object", animationEvent.objectReferenceParameter == null);
            t.True("no state", animationEvent.animationState == null);
        }

        public static void Parameters(CaseTable t)
        {
            AnimationEvent animationEvent = new AnimationEvent();
            animationEvent.stringParameter = "left";
            t.Text("stringParameter is data", animationEvent.data, "left");
            animationEvent.data = "right";
            t.Text("data is stringParameter", animationEvent.stringParameter, "right");
            animationEvent.intParameter = -7;
            t.Equal("intParameter", animationEvent.intParameter, -7);
            animationEvent.messageOptions = SendMessageOptions.DontRequireReceiver;
            t.Equal("messageOptions", animationEvent.messageOptions, SendMessageOptions.DontRequireReceiver);
            GameObject live = new GameObject("Live");
            animationEvent.objectReferenceParameter = live;
            t.True("a live object reads back", animationEvent.objectReferenceParameter == live);
            GameObject gone = new GameObject("Gone");
            Object.DestroyImmediate(gone);
            animationEvent.objectReferenceParameter = gone;
            t.True("a destroyed object reads back null", (object)animationEvent.objectReferenceParameter == null);
        }

        public static void Receivers(CaseTable t)
        {
            AnimationEvent animationEvent = Event("OnEvent", 0.5f);
            animationEvent.floatParameter = 2.5f;
            Animation animation = Player(animationEvent);
            animation.Play("Steps");
            AnimationProbe.Frame(4);
            t.Text("nothing before the event's time", EventReceiver.trace, "");
            AnimationProbe.Frame(4);
            t.Text("the receiver reads, may not write, and sees its state", EventReceiver.trace,
                   "float 2.5;AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data;state Steps;");
            AnimationEvent kept = EventReceiver.kept;
            t.Raises<NullReferenceException>("read in a later frame", "Animation Event is out of scope", () => { float f = kept.floatParameter; });
            t.Raises<TamsoException>("written in a later frame",
                                     "AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data",
                                     () => kept.time = 1f);
            t.Exact("the script's own event is untouched", animationEvent.floatParameter, 2.5f);
        }

        public static void Copies(CaseTable t)
        {
            AnimationEvent animationEvent = Event("OnCount", 0.5f);
            animationEvent.stringParameter = "one";
            Animation animation = Player(animationEvent);
            AnimationClip clip = animation["Steps"].clip;
            clip.AddEvent(animationEvent);
            animationEvent.functionName = "OnNothing";
            animationEvent.stringParameter = "changed";
            animation.Play("Steps");
            AnimationProbe.Frame(4);
            AnimationProbe.Frame(4);
            t.Text("two copies, neither changed later", EventReceiver.trace, "count one;count one;");
            t.Raises<NullReferenceException>("a null event", "(null)", () => clip.AddEvent(null));
            t.Raises<NullReferenceException>("a dead event", "(null)",
                                             () => clip.AddEvent((AnimationEvent)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(AnimationEvent))));
        }

        public static void ReceiverGrowsItsClip(CaseTable t)
        {
            AnimationEvent animationEvent = Event("OnGrow", 0.5f);
            animationEvent.stringParameter = "twice";
            Animation animation = Player(animationEvent);
            animation.Play("Steps");
            AnimationProbe.Frame(4);
            AnimationProbe.Frame(4);
            t.Text("the event handed over outlives the clip's list moving", EventReceiver.trace, "grown OnGrow twice;");
        }
    }
}
