using System.Collections;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    // Counts the lift messages the ball sends.
    public class LiftCounter : MonoBehaviour
    {
        public int lifts;

        void Release()
        {
            lifts++;
        }
    }

    // A ball with its panels, its lift receiver and a hole and a goal beside it.
    class BallScene
    {
        public readonly GameObject ball;
        public readonly BallController controller;
        public readonly GameObject fallPanel = new GameObject(GameNames.FallPanel);
        public readonly GameObject levelDonePanel = new GameObject(GameNames.LevelDonePanel);
        public readonly GameObject endPanel = new GameObject(GameNames.EndPanel);
        public readonly GameObject playPanel = new GameObject(GameNames.PlayPanel);
        public readonly GameObject gameDonePanel = new GameObject(GameNames.GameDonePanel);
        public readonly LiftCounter lift;
        public readonly Collider hole;
        public readonly Collider goal;

        public BallScene()
        {
            GameObject receiver = new GameObject("Lift Receiver");
            receiver.tag = GameNames.LiftTag;
            lift = receiver.AddComponent<LiftCounter>();
            hole = Trigger("Hole", GameNames.HoleTag, new Vector3(3, 0, 0));
            goal = Trigger("Goal", GameNames.GoalTag, new Vector3(-3, 0, 0));
            ball = new GameObject("Ball");
            Rigidbody body = ball.AddComponent<Rigidbody>();
            body.useGravity = false;
            ball.AddComponent<SphereCollider>();
            ball.AddComponent<AudioSource>();
            controller = ball.AddComponent<BallController>();
            controller.forceScale = 1.0f;
            controller.rollClip = AudioClip.Create("Roll", 44100 * 2, 1, 44100, false, false);
            controller.triggerClip = AudioClip.Create("Trigger", 4410, 1, 44100, false, false);
            controller.liftClip = AudioClip.Create("Lift", 4410, 1, 44100, false, false);
            controller.impactClip = AudioClip.Create("Impact", 4410, 1, 44100, false, false);
        }

        static Collider Trigger(string name, string tag, Vector3 position)
        {
            GameObject trigger = new GameObject(name);
            trigger.tag = tag;
            trigger.transform.position = position;
            BoxCollider box = trigger.AddComponent<BoxCollider>();
            box.isTrigger = true;
            return box;
        }

        public void Enter(Collider trigger)
        {
            Members.Call(controller, "OnTriggerEnter", trigger);
        }

        public string Shown()
        {
            string shown = "";
            foreach (GameObject panel in new[] { fallPanel, levelDonePanel, endPanel, playPanel, gameDonePanel })
                shown += panel.activeSelf ? panel.name + ";" : "";
            return shown;
        }

        public void Remove()
        {
            foreach (GameObject o in new[] { ball, fallPanel, levelDonePanel, endPanel, playPanel, gameDonePanel, lift.gameObject,
                                             hole.gameObject, goal.gameObject })
                Object.DestroyImmediate(o);
        }
    }

    public static class BallCases
    {
        public static IEnumerator Lift(CaseTable t)
        {
            BallScene scene = new BallScene();
            GameProbe.SetAcceleration(0, 0.98999995f, 0);
            yield return null;
            yield return null;
            t.Text("the start shows only the play panel", scene.Shown(), GameNames.PlayPanel + ";");
            t.Equal("the largest float below 0.99 does not lift", scene.lift.lifts, 0);
            GameProbe.SetAcceleration(0, -0.99000001f, 0);
            yield return null;
            t.Equal("the float nearest 0.99 lifts, compared in double precision", scene.lift.lifts, 1);
            GameProbe.SetAcceleration(0, 0, 0);
            yield return null;
            GameProbe.SetAcceleration(0, 1, 0);
            yield return null;
            yield return null;
            t.Equal("once per level load", scene.lift.lifts, 1);
            GameProbe.SetAcceleration(0, 0, 0);
            scene.Remove();
        }

        // Forces of the tilt: device x to world x, device y to world z, each product formed left to
        // right in single precision; the values tell that order from the others.
        public static IEnumerator Forces(CaseTable t)
        {
            float x = 0.3f;
            float y = -0.6f;
            float forceScale = 3.7f;
            BallScene scene = new BallScene();
            yield return null;
            scene.controller.enabled = false;
            scene.controller.forceScale = forceScale;
            GameProbe.SetAcceleration(x, y, 0);
            yield return null;
            Rigidbody body = scene.ball.rigidbody;
            t.Exact("nothing is added while the ball's script is off", GameProbe.AccumulatedForce(body), Vector3.Zero);
            Members.Call(scene.controller, "TiltStep");
            float dt = Time.deltaTime;
            Vector3 expected = new Vector3(LeftToRight(x, forceScale, dt), 0, LeftToRight(y, forceScale, dt));
            t.Exact("the tilt's force", GameProbe.AccumulatedForce(body), expected);
            t.True("in double precision it would differ",
                   expected.x != (float)((double)x * forceScale * 8 * dt) && expected.z != (float)((double)y * forceScale * 8 * dt));
            t.True("and so would the factors grouped first",
                   expected.x != (float)(x * (float)((float)(forceScale * 8) * dt)) &&
                       expected.z != (float)(y * (float)((float)(forceScale * 8) * dt)));
            GameProbe.SetAcceleration(0, 0, 0);
            scene.Remove();
        }

        static float LeftToRight(float a, float forceScale, float dt)
        {
            float product = (float)(a * forceScale);
            product = (float)(product * 8);
            return (float)(product * dt);
        }

        public static IEnumerator RollingSound(CaseTable t)
        {
            BallScene scene = new BallScene();
            yield return null;
            AudioSource source = scene.ball.audio;
            Rigidbody body = scene.ball.rigidbody;
            body.velocity = new Vector3(0, 0, 0.5f);
            Members.Call(scene.controller, "TiltStep");
            t.True("rolling sets the rolling clip and plays it", source.clip == scene.controller.rollClip && source.isPlaying);
            t.Exact("the volume is 0.3 x speed formed in double precision", source.volume, (float)(0.5f * 0.3));
            body.velocity = new Vector3(0, 0, 2.0f);
            Members.Call(scene.controller, "TiltStep");
            t.Exact("capped at 0.2", source.volume, 0.2f);
            source.time = 0.95f;
            Members.Call(scene.controller, "TiltStep");
            t.Near("past 0.9 s the clip jumps back to 0.2 s", new Vector3(source.time, 0, 0), new Vector3(0.2f, 0, 0), 0.001f);
            source.time = 0.5f;
            Members.Call(scene.controller, "TiltStep");
            t.Near("before it the clip runs on", new Vector3(source.time, 0, 0), new Vector3(0.5f, 0, 0), 0.001f);
            body.velocity = new Vector3(0.02f, 0, 0);
            Members.Call(scene.controller, "TiltStep");
            t.True("at a speed of exactly 0.02 the sound stops", !source.isPlaying);
            body.velocity = new Vector3(0.0201f, 0, 0);
            Members.Call(scene.controller, "TiltStep");
            t.True("just above it the clip plays again", source.isPlaying);

            scene.Remove();
        }

        public static IEnumerator Hole(CaseTable t)
        {
            PlayerPrefs.StoreInt(GameNames.AttemptCounterKey, 4);
            BallScene scene = new BallScene();
            yield return null;
            scene.Enter(scene.hole);
            t.Equal("a fall counts an attempt", PlayerPrefs.GetInt(GameNames.AttemptCounterKey), 5);
            t.True("and plays the trigger clip", scene.ball.audio.clip == scene.controller.triggerClip);
            scene.Enter(scene.goal);
            t.Equal("a goal after the fall records nothing", PlayerPrefs.GetInt(GameNames.CurrentLevelKey), 0);
            yield return null;
            float before = scene.ball.transform.localScale.x;
            int frames = 0;
            while (!scene.fallPanel.activeSelf && frames < 200)
            {
                yield return null;
                frames++;
            }
            float x = scene.ball.transform.localScale.x;
            t.True("the fall objects show once the scale is below 0.5", scene.fallPanel.activeSelf && x < 0.5f && x > 0.48f);
            t.True("after shrinking 0.5 per second", frames > 45 && frames < 56 && before < 1.0f);
            t.Text("the end objects replace the play panel", scene.Shown(), GameNames.FallPanel + ";" + GameNames.EndPanel + ";");
            t.Near("the ball is pulled to the hole's centre", scene.ball.transform.position, new Vector3(3, 0, 0), 0.3f);
            yield return null;
            t.Exact("the shrinking stops once the fall objects show", scene.ball.transform.localScale.x, x);
            scene.Remove();

            BallScene again = new BallScene();
            yield return null;
            again.Enter(again.hole);
            t.Equal("the sixth attempt is stored as 0", PlayerPrefs.GetInt(GameNames.AttemptCounterKey), 0);
            again.Remove();
        }

        static IEnumerator Goal(CaseTable t, int current, int unlocked, int expectCurrent, int expectUnlocked, string shown, string name)
        {
            PlayerPrefs.StoreInt(GameNames.CurrentLevelKey, current);
            PlayerPrefs.StoreInt(GameNames.UnlockedLevelKey, unlocked);
            BallScene scene = new BallScene();
            yield return null;
            scene.Enter(scene.goal);
            t.Equal(name + ": current level", PlayerPrefs.GetInt(GameNames.CurrentLevelKey), expectCurrent);
            t.Equal(name + ": unlocked level", PlayerPrefs.GetInt(GameNames.UnlockedLevelKey), expectUnlocked);
            t.Text(name + ": shown objects", scene.Shown(), shown);
            t.True(name + ": the goal cannot fire again", !scene.goal.enabled);
            scene.Remove();
        }

        public static IEnumerator Goal(CaseTable t)
        {
            string done = GameNames.LevelDonePanel + ";" + GameNames.EndPanel + ";";
            yield return Goal(t, 23, 23, 24, 24, done, "a goal at level 23");
            yield return Goal(t, 24, 24, 24, 24, GameNames.EndPanel + ";" + GameNames.GameDonePanel + ";", "a goal at level 24");
            yield return Goal(t, 3, 10, 4, 10, done, "replaying level 3 with 10 unlocked");
        }

        public static IEnumerator Escape(CaseTable t)
        {
            new BallScene();
            yield return null;
            GameProbe.SetKeyHeld((int)KeyCode.Escape, true);
            for (int frame = 0; frame < 500 && Application.loadedLevelName != GameNames.MenuScene; frame++)
                yield return null;
            for (int frame = 0; frame < 20; frame++)
                yield return null;
            GameProbe.SetKeyHeld((int)KeyCode.Escape, false);
            t.Text("escape held loads the menu", Application.loadedLevelName, GameNames.MenuScene);
            t.Equal("once for the whole hold", GameCaseRunner.LevelLoads, 1);
        }
    }
}
