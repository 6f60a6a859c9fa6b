using System;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // GUI passes on events the tests make, run as the engine runs a script's pass: the native pass
    // opens, then the managed begin, the body and the managed end; the layout of the owner's
    // automatic layout runs at the end of a layout pass.
    public static class Gui
    {
        const BindingFlags Statics = BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;
        const BindingFlags Instances = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        internal static readonly Assembly Engine = typeof(GUI).Assembly;
        const int Owner = 4242;

        static GUISkin s_Skin;
        static DateTime s_Now = new DateTime(2020, 1, 1, 12, 0, 0);

        // The skin the GUI selects by default: its styles are the parameterless ones.
        public static GUISkin DefaultSkin
        {
            get
            {
                if (s_Skin == null)
                {
                    s_Skin = ScriptableObject.CreateInstance<GUISkin>();
                    s_Skin.name = "TestSkin";
                }
                return s_Skin;
            }
        }

        // A fresh GUI state and caches, the default skin installed and the clock at its start.
        public static void Reset()
        {
            GUIProbe.ResetGUI();
            GUIProbe.UseDefaultSkin(DefaultSkin);
            SetStatic(typeof(GUIUtility).Assembly.GetType("TamsoEngine.ControlStateCache"), "s_StateCache", null, true);
            SetClock(new DateTime(2020, 1, 1, 12, 0, 0));
            SetStatic(typeof(GUI), "scrollControlID", 0, false);
            SetStatic(typeof(GUI), "hotTextField", -1, false);
            SetStatic(typeof(GUI), "scrollTroughSide", 0, false);
            ((System.Collections.Stack)GetStatic(typeof(GUI), "scrollViewStates")).Clear();
        }

        public static void Pass(EventType type, Vector2 mouse, Action body)
        {
            Pass(type, mouse, Vector2.Zero, body);
        }

        public static void Pass(EventType type, Vector2 mouse, Vector2 delta, Action body)
        {
            GUIProbe.BeginPassWithDelta((int)type, mouse, delta);
            try
            {
                CallStatic(typeof(GUIUtility), "BeginGUI", 0, Owner, 1);
                body();
                CallStatic(typeof(GUIUtility), "EndGUI", 1);
            }
            catch (Exception)
            {
                GUIProbe.EndPassThroughException();
                throw;
            }
            GUIProbe.EndPass();
        }

        // The layout event, then the event itself: one frame of a script with automatic layout.
        public static void Frame(EventType type, Vector2 mouse, Action body)
        {
            Pass(EventType.Layout, mouse, body);
            Pass(type, mouse, body);
        }

        public static DateTime Now { get { return s_Now; } }

        public static void SetClock(DateTime now)
        {
            s_Now = now;
            Func<DateTime> source = () => s_Now;
            Engine.GetType("TamsoEngine.GuiClock").GetField("source", Statics).SetValue(null, source);
        }

        public static void Advance(int milliseconds)
        {
            s_Now = s_Now.AddMilliseconds(milliseconds);
        }

        public static object GetStatic(Type type, string name)
        {
            return type.GetField(name, Statics).GetValue(null);
        }

        public static object GetStaticProperty(Type type, string name)
        {
            return type.GetProperty(name, Statics).GetValue(null, null);
        }

        public static void SetStatic(Type type, string name, object value, bool clearDictionary)
        {
            FieldInfo field = type.GetField(name, Statics);
            if (clearDictionary)
                ((System.Collections.IDictionary)field.GetValue(null)).Clear();
            else
                field.SetValue(null, value);
        }

        public static object CallStatic(Type type, string name, params object[] arguments)
        {
            return Invoke(type, null, name, Statics, arguments);
        }

        public static object Call(object target, string name, params object[] arguments)
        {
            return Invoke(target.GetType(), target, name, Instances, arguments);
        }

        public static object Get(object target, string name)
        {
            for (Type type = target.GetType(); type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField(name, Instances);
                if (field != null)
                    return field.GetValue(target);
                PropertyInfo property = type.GetProperty(name, Instances);
                if (property != null)
                    return property.GetValue(target, null);
            }
            throw new ArgumentException("no member " + name + " of " + target.GetType());
        }

        public static void Set(object target, string name, object value)
        {
            for (Type type = target.GetType(); type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField(name, Instances);
                if (field != null)
                {
                    field.SetValue(target, value);
                    return;
                }
            }
            throw new ArgumentException("no field " + name + " of " + target.GetType());
        }

        public static float Float(object target, string name)
        {
            return (float)Get(target, name);
        }

        // A new object of an engine type that scripts do not see.
        public static object New(string typeName, params object[] arguments)
        {
            Type type = Engine.GetType("TamsoEngine." + typeName, true);
            return Activator.CreateInstance(type, Instances, null, arguments, null);
        }

        // The exception the call raised, unwrapped from the reflection call.
        public static Exception Raised(Action action)
        {
            try
            {
                action();
            }
            catch (TargetInvocationException raised)
            {
                return raised.InnerException;
            }
            catch (Exception raised)
            {
                return raised;
            }
            return null;
        }

        static object Invoke(Type type, object target, string name, BindingFlags flags, object[] arguments)
        {
            Type[] types = new Type[arguments.Length];
            for (int i = 0; i < arguments.Length; i++)
                types[i] = arguments[i] != null ? arguments[i].GetType() : typeof(object);
            for (Type t = type; t != null; t = t.BaseType)
            {
                foreach (MethodInfo method in t.GetMethods(flags))
                {
                    if (method.Name != name || method.GetParameters().Length != arguments.Length)
                        continue;
                    if (!Accepts(method.GetParameters(), arguments))
                        continue;
                    try
                    {
                        return method.Invoke(target, arguments);
                    }
                    catch (TargetInvocationException raised)
                    {
                        throw raised.InnerException;
                    }
                }
            }
            throw new ArgumentException("no method " + name + " of " + type);
        }

        static bool Accepts(ParameterInfo[] parameters, object[] arguments)
        {
            for (int i = 0; i < parameters.Length; i++)
            {
                Type wanted = parameters[i].ParameterType;
                if (wanted.IsByRef)
                    wanted = wanted.GetElementType();
                if (arguments[i] == null ? wanted.IsValueType : !wanted.IsInstanceOfType(arguments[i]))
                    return false;
            }
            return true;
        }

        // A style with the margins, padding and fixed size given, no background.
        public static GUIStyle Style(int margin, int padding = 0, float fixedWidth = 0, float fixedHeight = 0)
        {
            GUIStyle style = new GUIStyle();
            style.margin = new RectOffset(margin, margin, margin, margin);
            style.padding = new RectOffset(padding, padding, padding, padding);
            style.fixedWidth = fixedWidth;
            style.fixedHeight = fixedHeight;
            return style;
        }
    }
}
