using System;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;

namespace ApiSweep
{
    // The script the sweep adds where it needs a MonoBehaviour of its own.
    public class SweepTarget : MonoBehaviour
    {
    }

    // The objects the sweep calls members on and hands over as arguments: a live one of a type
    // made as a script would make it (a component on a new game object, an asset by its
    // constructor), a destroyed one made so and destroyed at once. Every engine object made for
    // a member is destroyed after it.
    public sealed class SweepTargets
    {
        readonly List<TamsoEngine.Object> made = new List<TamsoEngine.Object>();
        readonly Dictionary<Type, Type> concrete = new Dictionary<Type, Type>();
        readonly Type[] engineTypes;
        SweepValues values;
        int depth;

        public SweepTargets(Type[] engineTypes)
        {
            this.engineTypes = engineTypes;
        }

        public SweepValues Values
        {
            set { values = value; }
        }

        // A live object of the type (a concrete type derived from it when it is abstract); null
        // when none can be made.
        public object Live(Type type)
        {
            if (depth > 3)
                return null;
            ++depth;
            try
            {
                Type maker = ConcreteFor(type);
                return maker != null ? Make(maker) : null;
            }
            finally
            {
                --depth;
            }
        }

        public object Destroyed(Type type)
        {
            // The bundle's shaders stay: a destroyed one is made from text.
            TamsoEngine.Object live = type == typeof(Shader) ? MadeShader() : Live(type) as TamsoEngine.Object;
            if (live != null)
                TamsoEngine.Object.DestroyImmediate(live, true);
            return live;
        }

        // The concrete engine types a member declared on the type is called on: the type itself
        // when it is concrete, else those derived from it; a type with many (Component, Object)
        // gives the first it has.
        public List<Type> Receivers(Type declaring)
        {
            List<Type> receivers = new List<Type>();
            if (declaring == typeof(MonoBehaviour) || declaring == typeof(ScriptableObject))
            {
                receivers.Add(declaring == typeof(MonoBehaviour) ? typeof(SweepTarget) : typeof(GUISkin));
                return receivers;
            }
            if (!declaring.IsAbstract)
                receivers.Add(declaring);
            if (declaring.IsSealed || declaring.IsValueType)
                return receivers;
            List<Type> derived = new List<Type>();
            foreach (Type type in engineTypes)
            {
                if (type != declaring && !type.IsAbstract && declaring.IsAssignableFrom(type))
                    derived.Add(type);
            }
            const int kMostDerived = 12;
            if (derived.Count <= kMostDerived)
                receivers.AddRange(derived);
            else if (receivers.Count == 0)
                receivers.Add(ConcreteFor(declaring));
            receivers.RemoveAll(r => r == null);
            return receivers;
        }

        // Destroys what was made since the last call.
        public void DestroyMade()
        {
            foreach (TamsoEngine.Object made in this.made)
            {
                if (made != null)
                    TamsoEngine.Object.DestroyImmediate(made, true);
            }
            made.Clear();
        }

        public void Track(object result)
        {
            TamsoEngine.Object engineObject = result as TamsoEngine.Object;
            if (engineObject != null)
                made.Add(engineObject);
        }

        Type ConcreteFor(Type type)
        {
            Type found;
            if (concrete.TryGetValue(type, out found))
                return found;
            found = PickConcrete(type);
            concrete[type] = found;
            return found;
        }

        Type PickConcrete(Type type)
        {
            if (type == typeof(TamsoEngine.Object))
                return typeof(GameObject);
            if (type == typeof(Component))
                return typeof(Transform);
            if (type == typeof(MonoBehaviour) || type == typeof(Behaviour))
                return typeof(SweepTarget);
            if (type == typeof(ScriptableObject))
                return typeof(GUISkin);
            if (!type.IsAbstract && !type.IsInterface)
                return type;
            foreach (Type candidate in engineTypes)
            {
                if (!candidate.IsAbstract && type.IsAssignableFrom(candidate))
                    return candidate;
            }
            return null;
        }

        object Make(Type type)
        {
            // The shaders are the bundle's, found rather than made.
            if (type == typeof(Shader))
                return Shader.Find("Unlit/Color");
            object made = MakeUntracked(type);
            Track(made);
            if (made is Component)
                Track(((Component)made).gameObject);
            return made;
        }

        object MakeUntracked(Type type)
        {
            if (type == typeof(GameObject))
                return new GameObject("Sweep target");
            if (type == typeof(Transform))
                return new GameObject("Sweep target").transform;
            if (typeof(Component).IsAssignableFrom(type))
                return new GameObject("Sweep target").AddComponent(type);
            if (typeof(ScriptableObject).IsAssignableFrom(type))
                return ScriptableObject.CreateInstance(type);
            if (type == typeof(AudioClip))
                return AudioClip.Create("sweep", 441, 1, 44100, false, false);
            if (type == typeof(Sprite))
            {
                Texture2D texture = new Texture2D(4, 4);
                Track(texture);
                return Sprite.Create(texture, new Rect(0, 0, 4, 4), new Vector2(0.5f, 0.5f));
            }
            if (type == typeof(Material))
                return new Material(Shader.Find("Unlit/Color"));
            return Construct(type);
        }

        Shader MadeShader()
        {
            Material material = new Material("Shader \"Sweep/Made\" { SubShader { Pass { } } }");
            Track(material);
            Shader shader = material.shader;
            Track(shader);
            return shader;
        }

        // The constructor with the fewest parameters that takes their plain values.
        object Construct(Type type)
        {
            if (type.IsValueType)
                return Activator.CreateInstance(type);
            ConstructorInfo[] constructors = type.GetConstructors();
            Array.Sort(constructors, (a, b) => a.GetParameters().Length.CompareTo(b.GetParameters().Length));
            foreach (ConstructorInfo constructor in constructors)
            {
                ParameterInfo[] parameters = constructor.GetParameters();
                object[] arguments = new object[parameters.Length];
                for (int i = 0; i < parameters.Length; ++i)
                    arguments[i] = values.Make(parameters[i].ParameterType, ValueKind.Plain);
                try
                {
                    return constructor.Invoke(arguments);
                }
                catch (Exception)
                {
                }
            }
            return null;
        }
    }
}
