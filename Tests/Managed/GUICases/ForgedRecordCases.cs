using System;
using System.Reflection;
using System.Runtime.Serialization;
using TamsoEngine;

namespace TamsoTests
{
    // Scripts can write the native record address a managed object holds in its first field
    // through reflection. Where the engine checks record addresses, every call that reaches a
    // record through a forged address raises a null-reference exception instead of using it; the
    // object takes its own record back afterwards, so that its finalizer frees it.
    public static class ForgedRecordCases
    {
        const BindingFlags Fields = BindingFlags.Instance | BindingFlags.NonPublic | BindingFlags.Public;
        static readonly IntPtr Forged = new IntPtr(0x1000);

        static FieldInfo RecordField(Type type)
        {
            for (; type != null; type = type.BaseType)
            {
                FieldInfo field = type.GetField("m_Ptr", Fields | BindingFlags.DeclaredOnly);
                if (field != null)
                    return field;
            }
            return null;
        }

        // Each call raises while the object holds the forged address.
        static void WithForgedRecord(CaseTable t, string kind, object target, params Action[] calls)
        {
            FieldInfo field = RecordField(target.GetType());
            object own = field.GetValue(target);
            field.SetValue(target, Forged);
            try
            {
                for (int i = 0; i < calls.Length; ++i)
                    t.Raises<NullReferenceException>(kind + ", call " + i, calls[i]);
            }
            finally
            {
                field.SetValue(target, own);
            }
        }

        // The exception a reflected call raised.
        static Exception InnerOf(Action call)
        {
            try
            {
                call();
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException;
            }
            return null;
        }

        static T Unmade<T>()
        {
            object made = FormatterServices.GetUninitializedObject(typeof(T));
            GC.SuppressFinalize(made);
            return (T)made;
        }

        static void Window(int id)
        {
        }

        public static void EveryKind(CaseTable t)
        {
            Gui.Reset();
            Rect rect = new Rect(0, 0, 10, 10);

            GUIStyle style = new GUIStyle();
            Vector2 size = style.CalcSize(GUIContent.none);
            Gui.Pass(EventType.Repaint, Vector2.Zero, () =>
                WithForgedRecord(t, "a style", style,
                                 () => style.Draw(rect, false, false, false, false),
                                 () => style.DrawWithTextSelection(rect, GUIContent.none, 1, 0, 0),
                                 () => style.CalcSize(GUIContent.none),
                                 () => { float unused = style.fixedWidth; },
                                 () => GUI.Window(4, rect, Window, "window", style)));
            t.Exact("the style measures with its own record again", style.CalcSize(GUIContent.none), size);

            GUIStyleState state = new GUIStyleState();
            WithForgedRecord(t, "a style state", state, () => { Color unused = state.textColor; },
                             () => style.normal = state);
            RectOffset offset = new RectOffset();
            WithForgedRecord(t, "an offset", offset, () => { int unused = offset.left; }, () => style.padding = offset);

            Event e = new Event();
            WithForgedRecord(t, "an event", e, () => { EventType unused = e.rawType; }, () => Event.current = e,
                             () => new Event(e));
            Event.current = null;
            t.True("the current event is the master's again", !ReferenceEquals(Event.current, e));

            // A state read from a style lies inside the style's record; one over an address inside
            // no style raises on its first native call.
            t.Exact("a borrowed state inside its style's record", style.normal.textColor, new Color(0, 0, 0, 1));
            ConstructorInfo borrowing = typeof(GUIStyleState).GetConstructor(BindingFlags.Instance | BindingFlags.NonPublic, null,
                                                                            new[] { typeof(GUIStyle), typeof(IntPtr) }, null);
            t.True("a state borrowed at a forged address",
                   InnerOf(() => borrowing.Invoke(new object[] { style, Forged })) is NullReferenceException);

            MaterialPropertyBlock block = new MaterialPropertyBlock();
            WithForgedRecord(t, "a property block", block, () => block.GetFloat(0), () => block.AddFloat(0, 1f),
                             () => block.Clear());

            Gradient gradient = new Gradient();
            WithForgedRecord(t, "a gradient", gradient, () => gradient.Evaluate(0.5f), () => { GradientColorKey[] unused = gradient.colorKeys; },
                             () => gradient.alphaKeys = new GradientAlphaKey[0]);
            t.Exact("the gradient evaluates with its own record again", gradient.Evaluate(0.5f), new Color(1, 1, 1, 1));

            AnimationCurve curve = new AnimationCurve();
            WithForgedRecord(t, "a curve", curve, () => curve.Evaluate(0f), () => curve.AddKey(0f, 1f));
            AnimationEvent animationEvent = new AnimationEvent();
            WithForgedRecord(t, "an animation event", animationEvent, () => { float unused = animationEvent.time; });
            NavMeshPath path = new NavMeshPath();
            WithForgedRecord(t, "a path", path, () => { NavMeshPathStatus unused = path.status; });

            // The records only the engine or a service makes: each object is made without its
            // constructor, and without its finalizer, as it never holds a record of its own.
            BitStream stream = Unmade<BitStream>();
            WithForgedRecord(t, "a stream", stream, () => { bool unused = stream.isReading; });
            ComputeBuffer buffer = Unmade<ComputeBuffer>();
            WithForgedRecord(t, "a compute buffer", buffer, () => { int unused = buffer.count; });
            Ping ping = Unmade<Ping>();
            WithForgedRecord(t, "a ping", ping, () => { bool unused = ping.isDone; }, () => { int unused = ping.time; });
            WWW download = Unmade<WWW>();
            WithForgedRecord(t, "a download", download, () => { bool unused = download.isDone; });
            AsyncOperation operation = Unmade<AsyncOperation>();
            WithForgedRecord(t, "an operation", operation, () => { bool unused = operation.isDone; });
            TouchScreenKeyboard keyboard = Unmade<TouchScreenKeyboard>();
            WithForgedRecord(t, "a keyboard", keyboard, () => { string unused = keyboard.text; });
            iPhoneKeyboard legacyKeyboard = Unmade<iPhoneKeyboard>();
            WithForgedRecord(t, "a legacy keyboard", legacyKeyboard, () => { string unused = legacyKeyboard.text; });
            AnimationState animationState = Unmade<AnimationState>();
            WithForgedRecord(t, "an animation state", animationState, () => { float unused = animationState.weight; });

            // An event adopts only a record the engine offered for it, once.
            ConstructorInfo adopting = typeof(Event).GetConstructor(BindingFlags.Instance | BindingFlags.NonPublic, null,
                                                                    new[] { typeof(IntPtr) }, null);
            t.True("adopting a forged record", InnerOf(() => adopting.Invoke(new object[] { Forged })) is NullReferenceException);
            IntPtr offered = GUIProbe.OfferEventRecord();
            Event adopted = (Event)adopting.Invoke(new object[] { offered });
            t.Equal("an offered record is adopted", adopted.rawType, EventType.KeyDown);
            t.True("and only once", InnerOf(() => adopting.Invoke(new object[] { offered })) is NullReferenceException);
        }
    }
}
