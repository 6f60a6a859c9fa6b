using System;
using System.Globalization;
using TamsoEngine;
using Random = TamsoEngine.Random;

namespace TamsoAppTests
{
    // The clocks, random numbers and preferences as scripts use them; each call reports its
    // values as text, or the exception it raised as "<type>: <message>".
    public static class ServiceReader
    {
        private static string Outcome(Func<string> read)
        {
            try
            {
                return read();
            }
            catch (Exception exception)
            {
                return exception.GetType().FullName + ": " + exception.Message;
            }
        }

        private static string Text(params float[] values)
        {
            string[] texts = new string[values.Length];
            for (int i = 0; i < values.Length; i++)
                texts[i] = values[i].ToString("R", CultureInfo.InvariantCulture);
            return string.Join(" ", texts);
        }

        public static string SetFixedDeltaTime(float value)
        {
            return Outcome(() => { Time.fixedDeltaTime = value; return Text(Time.fixedDeltaTime, Time.maximumDeltaTime); });
        }

        public static string SetMaximumDeltaTime(float value)
        {
            return Outcome(() => { Time.maximumDeltaTime = value; return Text(Time.maximumDeltaTime); });
        }

        public static string SetTimeScale(float value)
        {
            return Outcome(() => { Time.timeScale = value; return Text(Time.timeScale); });
        }

        public static string SetCaptureFramerate(int value)
        {
            return Outcome(() => { Time.captureFramerate = value; return Time.captureFramerate.ToString(CultureInfo.InvariantCulture); });
        }

        // deltaTime, fixedDeltaTime, time, fixedTime.
        public static string Clocks()
        {
            return Outcome(() => Text(Time.deltaTime, Time.fixedDeltaTime, Time.time, Time.fixedTime));
        }

        public static string SeedAfterSeeding(int seed)
        {
            return Outcome(() =>
            {
                Random.seed = seed;
                int before = Random.seed;
                float first = Random.value;
                return before + " " + Random.seed + " " + Text(first);
            });
        }

        // One of each member after the same seed: the managed members reach the shared generator.
        public static string MembersAfterSeed(int seed)
        {
            return Outcome(() =>
            {
                Random.seed = seed;
                Vector3 inside = Random.insideUnitSphere;
                Random.seed = seed;
                Vector2 disc = Random.insideUnitDisc;
                Random.seed = seed;
                Quaternion rotation = Random.rotation;
                Random.seed = seed;
                int ranged = Random.Range(0, 1000);
                Random.seed = seed;
                int alias = Random.RangeAlias(0, 1000);
                return Text(inside.x, inside.y, inside.z, disc.x, disc.y, rotation.w) + " " + ranged + " " + alias;
            });
        }

        public static string EqualBoundsNeedNoDraw()
        {
            return Outcome(() =>
            {
                Random.seed = 9;
                int three = Random.Range(3, 3);
                int seed = Random.seed;
                return three + " " + seed + " " + Text(Random.Range(5f, 5f));
            });
        }

        public static string ReadUnderAnUnderscore()
        {
            return Outcome(() => PlayerPrefs.GetInt("a_b") + " " + Text(PlayerPrefs.GetFloat("a_b", -1f)) + " "
                                 + PlayerPrefs.GetString("a_b", "none") + " " + PlayerPrefs.HasKey("a@b"));
        }

        // The kinds whose store raised the store exception.
        public static string StoreEveryKind()
        {
            return Outcome(() =>
            {
                string raised = "";
                try { PlayerPrefs.StoreInt("int", 1); } catch (PlayerPrefsStoreException) { raised += "int "; }
                try { PlayerPrefs.StoreFloat("float", 1f); } catch (PlayerPrefsStoreException) { raised += "float "; }
                try { PlayerPrefs.StoreString("string", "1"); } catch (PlayerPrefsStoreException) { raised += "string"; }
                return raised;
            });
        }
    }
}
