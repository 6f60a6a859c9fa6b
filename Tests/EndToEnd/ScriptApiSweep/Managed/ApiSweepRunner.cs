using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;

namespace ApiSweep
{
    // Calls every public member of the engine assembly with the kinds of value a careless script
    // passes, one member a frame, each on live and on destroyed receivers. Before its first call
    // a member is named on standard error ("sweep: member N NAME"), which is written at once, so
    // that whatever ends the player names the member it was in. The environment chooses the
    // share: TAMSO_SWEEP_SHARD "i/n" takes every n-th member from the i-th, TAMSO_SWEEP_FROM the
    // first member index to call; TAMSO_SWEEP_MEMBERS, when set, calls only the members whose
    // names start with it (a named fault played again). The player quits when the share is done.
    public class ApiSweepRunner : MonoBehaviour
    {
        const BindingFlags StaticProperties = BindingFlags.Public | BindingFlags.Static | BindingFlags.DeclaredOnly;

        SweepTargets targets;
        SweepValues values;
        readonly Dictionary<PropertyInfo, object> statics = new Dictionary<PropertyInfo, object>();
        int calls;
        int raised;

        IEnumerator Start()
        {
            DontDestroyOnLoad(gameObject);
            Type[] types = SweepMembers.EngineTypes();
            List<SweepMember> members = SweepMembers.All(types);
            targets = new SweepTargets(types);
            values = new SweepValues(targets);
            targets.Values = values;
            int shard = 0, shards = 1, from = 0;
            ReadShare(ref shard, ref shards, ref from);
            string only = Environment.GetEnvironmentVariable("TAMSO_SWEEP_MEMBERS");
            if (only == "")
                only = null;
            Report("members " + members.Count + " shard " + shard + "/" + shards + " from " + from);
            foreach (string[] excluded in SweepMembers.Excluded)
                Report("excluded " + excluded[0] + ": " + excluded[1]);
            SnapshotStatics(types);

            for (int index = from; index < members.Count; ++index)
            {
                if (index % shards != shard)
                    continue;
                SweepMember member = members[index];
                if (SweepMembers.ExclusionOf(member.Name) != null || (only != null && !member.Name.StartsWith(only)))
                    continue;
                Report("member " + index + " " + member.Name);
                Dictionary<int, bool> before = SceneObjects();
                try
                {
                    Sweep(member);
                    RestoreStatics(member.Declaring);
                }
                catch (Exception e)
                {
                    // The sweep's own fault: the harness fails the run on this line.
                    Report("fault of the sweep itself in " + member.Name + ": " + e);
                }
                // What the calls left for later in the frame (drawing, the mixer, the physics
                // step) runs while the member is still the one named.
                yield return null;
                targets.DestroyMade();
                DestroyNewObjects(before);
            }
            Report("done calls " + calls + " raised " + raised);
            Application.Quit();
        }

        static void Report(string line)
        {
            Console.Error.WriteLine("sweep: " + line);
            Console.Error.Flush();
        }

        static void ReadShare(ref int shard, ref int shards, ref int from)
        {
            string share = Environment.GetEnvironmentVariable("TAMSO_SWEEP_SHARD");
            if (!string.IsNullOrEmpty(share))
            {
                string[] parts = share.Split('/');
                shard = int.Parse(parts[0]);
                shards = int.Parse(parts[1]);
            }
            string start = Environment.GetEnvironmentVariable("TAMSO_SWEEP_FROM");
            if (!string.IsNullOrEmpty(start))
                from = int.Parse(start);
        }

        void Sweep(SweepMember member)
        {
            List<object> receivers = new List<object>();
            if (member.IsStatic)
                receivers.Add(null);
            else
            {
                foreach (Type receiver in targets.Receivers(member.Declaring))
                {
                    receivers.Add(targets.Live(receiver));
                    if (typeof(TamsoEngine.Object).IsAssignableFrom(receiver))
                        receivers.Add(targets.Destroyed(receiver));
                }
                receivers.RemoveAll(r => r == null);
            }
            if (member.Field != null)
            {
                foreach (object receiver in receivers)
                    SweepField(member.Field, receiver);
                return;
            }
            Type[] parameterTypes = ParameterTypes(member.Method);
            foreach (ValueKind[] set in ArgumentSets(parameterTypes))
            {
                foreach (object receiver in receivers)
                {
                    // A call may destroy its receiver: the next set gets the same one all the same.
                    object[] arguments = new object[set.Length];
                    try
                    {
                        for (int i = 0; i < set.Length; ++i)
                            arguments[i] = values.Make(parameterTypes[i], set[i]);
                    }
                    catch (Exception)
                    {
                        continue;
                    }
                    Call(member.Method, receiver, arguments);
                }
            }
        }

        void SweepField(FieldInfo field, object receiver)
        {
            object value = null;
            try
            {
                ++calls;
                value = field.GetValue(receiver);
            }
            catch (Exception)
            {
                ++raised;
            }
            if (field.IsInitOnly || field.IsLiteral)
                return;
            foreach (ValueKind kind in SweepValues.Kinds)
            {
                try
                {
                    ++calls;
                    field.SetValue(receiver, values.Make(field.FieldType, kind));
                }
                catch (Exception)
                {
                    ++raised;
                }
            }
            try
            {
                field.SetValue(receiver, value);
            }
            catch (Exception)
            {
            }
        }

        void Call(MethodBase method, object receiver, object[] arguments)
        {
            ++calls;
            try
            {
                object result;
                if (method is ConstructorInfo)
                {
                    result = ((ConstructorInfo)method).Invoke(arguments);
                    targets.Track(result);
                }
                else
                    result = method.Invoke(receiver, arguments);
                IEnumerator steps = result as IEnumerator;
                if (steps != null && !(result is IEnumerable))
                    StepThrough(steps);
            }
            catch (Exception)
            {
                ++raised;
            }
        }

        // A coroutine's steps the member returned, as far as a few go.
        void StepThrough(IEnumerator steps)
        {
            try
            {
                for (int i = 0; i < 4 && steps.MoveNext(); ++i)
                {
                }
            }
            catch (Exception)
            {
                ++raised;
            }
        }

        static Type[] ParameterTypes(MethodBase method)
        {
            ParameterInfo[] parameters = method.GetParameters();
            Type[] types = new Type[parameters.Length];
            for (int i = 0; i < parameters.Length; ++i)
                types[i] = parameters[i].ParameterType;
            return types;
        }

        // Every parameter of one kind, for each kind; then, for more than one parameter, each
        // parameter of each kind with the others plain. Sets that give the same values count once.
        static List<ValueKind[]> ArgumentSets(Type[] types)
        {
            List<ValueKind[]> sets = new List<ValueKind[]>();
            Dictionary<string, bool> seen = new Dictionary<string, bool>();
            foreach (ValueKind kind in SweepValues.Kinds)
            {
                ValueKind[] set = new ValueKind[types.Length];
                for (int i = 0; i < set.Length; ++i)
                    set[i] = kind;
                if (Add(seen, SweepValues.Describe(types, set)))
                    sets.Add(set);
            }
            for (int bad = 0; types.Length > 1 && bad < types.Length; ++bad)
            {
                foreach (ValueKind kind in SweepValues.Kinds)
                {
                    ValueKind[] set = new ValueKind[types.Length];
                    set[bad] = kind;
                    if (Add(seen, SweepValues.Describe(types, set)))
                        sets.Add(set);
                }
            }
            return sets;
        }

        static bool Add(Dictionary<string, bool> seen, string key)
        {
            if (seen.ContainsKey(key))
                return false;
            seen[key] = true;
            return true;
        }

        // The values of the static properties scripts can set, to put back after each member of
        // their type.
        void SnapshotStatics(Type[] types)
        {
            foreach (Type type in types)
            {
                foreach (PropertyInfo property in type.GetProperties(StaticProperties))
                {
                    if (!property.CanRead || !property.CanWrite || property.GetIndexParameters().Length > 0)
                        continue;
                    try
                    {
                        statics[property] = property.GetValue(null, null);
                    }
                    catch (Exception)
                    {
                    }
                }
            }
        }

        void RestoreStatics(Type type)
        {
            foreach (KeyValuePair<PropertyInfo, object> saved in statics)
            {
                if (saved.Key.DeclaringType != type)
                    continue;
                try
                {
                    saved.Key.SetValue(null, saved.Value, null);
                }
                catch (Exception)
                {
                }
            }
        }

        Dictionary<int, bool> SceneObjects()
        {
            Dictionary<int, bool> ids = new Dictionary<int, bool>();
            foreach (TamsoEngine.Object found in FindObjectsOfType(typeof(GameObject)))
                ids[found.GetInstanceIdentifier()] = true;
            return ids;
        }

        void DestroyNewObjects(Dictionary<int, bool> before)
        {
            foreach (TamsoEngine.Object found in FindObjectsOfType(typeof(GameObject)))
            {
                if (found != null && found != gameObject && !before.ContainsKey(found.GetInstanceIdentifier()))
                    DestroyImmediate(found);
            }
        }
    }
}
