using System;
using System.Collections;
using System.Threading;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Counts its calls on the audio mixer's thread, and stays in each call a little so that the
    // main thread's changes meet a call under way.
    public class FilterActor : MonoBehaviour
    {
        public int calls;
        public int inside;
        public int thread;

        void OnAudioFilterRead(float[] data, int channels)
        {
            Interlocked.Exchange(ref thread, Thread.CurrentThread.ManagedThreadId);
            Interlocked.Increment(ref calls);
            Interlocked.Exchange(ref inside, 1);
            Thread.Sleep(1);
            Interlocked.Exchange(ref inside, 0);
        }
    }

    // OnAudioFilterRead runs on the mixer's thread while the main thread destroys, deactivates or
    // disables what it belongs to: the scripts on A (two filters on a playing source) and B (one)
    // keep being called until their object, script or source goes, never afterwards, and mixing
    // and frames go on.
    public static class AudioSenders
    {
        enum Change
        {
            DestroyOwnObject,
            DestroyOwnScript,
            DestroyNextScript,
            DestroySource,
            DestroyOtherObject,
            DeactivateOwnObject,
            DisableScript,
            DestroyOwnObjectLater,
        }

        const int MostFrames = 2000;

        static FilterActor[] Filtered(Stage stage, string name, Vector3 position, int filters)
        {
            GameObject gameObject = stage.NewObject(name, position);
            AudioSource source = gameObject.AddComponent<AudioSource>();
            FilterActor[] actors = new FilterActor[filters];
            for (int i = 0; i < filters; i++)
                actors[i] = gameObject.AddComponent<FilterActor>();
            source.Play();
            return actors;
        }

        static IEnumerator UntilCalled(FilterActor actor, int calls)
        {
            for (int frame = 0; frame < MostFrames && Volatile.Read(ref actor.calls) < calls; frame++)
            {
                Thread.Sleep(1);
                yield return null;
            }
        }

        // Yields until the given number of frames after the change have ended: the mixer may make
        // its calls within a single frame of a loaded machine, so waiting on calls alone need not
        // let any frame pass.
        static IEnumerator UntilFramesEnded(int frameAtChange, int frames)
        {
            for (int frame = 0; frame < MostFrames && SendersProbe.FinishedFrames() < frameAtChange + frames; frame++)
                yield return null;
        }

        // Spins for at most a block's time until the filter is inside a call.
        static void MeetACall(FilterActor actor)
        {
            int until = Environment.TickCount + 50;
            while (Volatile.Read(ref actor.inside) == 0 && Environment.TickCount < until)
                Thread.SpinWait(100);
        }

        public static IEnumerator OnAudioFilterRead(CaseTable t)
        {
            return Senders.Table(EveryChange(t));
        }

        static IEnumerator EveryChange(CaseTable t)
        {
            foreach (Change change in Enum.GetValues(typeof(Change)))
            {
                string name = "OnAudioFilterRead " + change;
                Stage stage = new Stage();
                stage.NewObject("Listener", new Vector3(0f, 0f, 0f)).AddComponent<AudioListener>();
                FilterActor[] a = Filtered(stage, "A", new Vector3(0f, 0f, 0f), 2);
                FilterActor[] b = Filtered(stage, "B", new Vector3(1f, 0f, 0f), 1);
                yield return UntilCalled(a[0], 3);
                yield return UntilCalled(a[1], 3);
                yield return UntilCalled(b[0], 3);
                t.True(name + ": the filters run", a[0].calls >= 3 && a[1].calls >= 3 && b[0].calls >= 3);
                t.True(name + ": on the mixer's thread", Volatile.Read(ref a[0].thread) != Thread.CurrentThread.ManagedThreadId);
                int exceptionsBefore = SendersProbe.Count("Exception");

                MeetACall(a[0]);
                switch (change)
                {
                case Change.DestroyOwnObject: Object.DestroyImmediate(a[0].gameObject); break;
                case Change.DestroyOwnScript: Object.DestroyImmediate(a[0]); break;
                case Change.DestroyNextScript: Object.DestroyImmediate(a[1]); break;
                case Change.DestroySource: Object.DestroyImmediate(a[0].GetComponent<AudioSource>()); break;
                case Change.DestroyOtherObject: Object.DestroyImmediate(b[0].gameObject); break;
                case Change.DeactivateOwnObject: a[0].gameObject.SetActive(false); break;
                case Change.DisableScript: a[0].enabled = false; break;
                case Change.DestroyOwnObjectLater: Object.Destroy(a[0].gameObject); break;
                }
                int frameAtChange = SendersProbe.FinishedFrames();
                if (change == Change.DestroyOwnObjectLater)
                    yield return null;
                int[] callsAtChange = { Volatile.Read(ref a[0].calls), Volatile.Read(ref a[1].calls), Volatile.Read(ref b[0].calls) };

                // The mixer goes on: the filter that stays on its own object is called again.
                FilterActor going = change == Change.DestroyOtherObject || change == Change.DestroyNextScript ? a[0] : b[0];
                int goingCalls = change == Change.DestroyOtherObject || change == Change.DestroyNextScript ? callsAtChange[0] : callsAtChange[2];
                yield return UntilCalled(going, goingCalls + 3);
                t.True(name + ": mixing went on", going.calls >= goingCalls + 3);
                yield return UntilFramesEnded(frameAtChange, 2);
                yield return new WaitForEndOfFrame();

                bool aStops = change != Change.DestroyNextScript && change != Change.DestroyOtherObject && change != Change.DestroySource;
                bool partnerStops = change == Change.DestroyNextScript || change == Change.DestroyOwnObject ||
                                    change == Change.DeactivateOwnObject || change == Change.DestroyOwnObjectLater;
                // A call under way when the change was made may still end.
                if (aStops)
                    t.True(name + ": no call of A after", a[0].calls <= callsAtChange[0] + 1);
                if (partnerStops)
                    t.True(name + ": no call of A's other filter after", a[1].calls <= callsAtChange[1] + 1);
                if (change == Change.DestroyOtherObject)
                    t.True(name + ": no call of B after", b[0].calls <= callsAtChange[2] + 1);
                t.True(name + ": the frames after it ended", SendersProbe.FinishedFrames() >= frameAtChange + 2);
                t.True(name + ": the frame after it drew", SendersProbe.FrameDrawCalls() > 0);
                t.Equal(name + ": exceptions", SendersProbe.Count("Exception") - exceptionsBefore, 0);
                stage.Dismantle();
                yield return null;
            }
        }
    }
}
