using System;
using System.Collections.Generic;

namespace TamsoEngine
{
    // One GUI event over its native record: the event being processed is current, and before every
    // event it sends the engine makes the master event current again.
    public sealed partial class Event
    {
#pragma warning disable 649
        // Written by the native side.
        IntPtr m_Ptr;
#pragma warning restore 649

        static Event s_Current;
        static Event s_MasterEvent;
        static Dictionary<string, Event> s_KeyNames;

        public Event()
        {
            Init();
        }

        public Event(Event other)
        {
            if (other == null)
                throw new ArgumentException("Event to copy from is null.");
            InitCopy(other);
        }

        // Over a native record the engine made; the event frees it.
        internal Event(IntPtr ptr)
        {
            InitPtr(ptr);
        }

        ~Event()
        {
            Cleanup();
        }

        public static Event current
        {
            get { return s_Current; }
            set
            {
                s_Current = value ?? s_MasterEvent;
                Internal_SetNativeEvent(s_Current.m_Ptr);
            }
        }

        public Vector2 mousePosition
        {
            get
            {
                Vector2 position;
                Internal_GetMousePosition(out position);
                return position;
            }
            set { Internal_SetMousePosition(value); }
        }

        public Vector2 delta
        {
            get
            {
                Vector2 value;
                Internal_GetMouseDelta(out value);
                return value;
            }
            set { Internal_SetMouseDelta(value); }
        }

        public Ray ray
        {
            get { return new Ray(Vector3.Up, Vector3.Up); }
            set { }
        }

        public bool shift
        {
            get { return HasModifier(EventModifiers.Shift); }
            set { SetModifier(EventModifiers.Shift, value); }
        }

        public bool control
        {
            get { return HasModifier(EventModifiers.Control); }
            set { SetModifier(EventModifiers.Control, value); }
        }

        public bool alt
        {
            get { return HasModifier(EventModifiers.Alt); }
            set { SetModifier(EventModifiers.Alt, value); }
        }

        public bool command
        {
            get { return HasModifier(EventModifiers.Command); }
            set { SetModifier(EventModifiers.Command, value); }
        }

        public bool capsLock
        {
            get { return HasModifier(EventModifiers.CapsLock); }
            set { SetModifier(EventModifiers.CapsLock, value); }
        }

        public bool numeric
        {
            get { return HasModifier(EventModifiers.Numeric); }
            set { SetModifier(EventModifiers.Numeric, value); }
        }

        public bool functionKey
        {
            get { return HasModifier(EventModifiers.FunctionKey); }
        }

        public bool isKey
        {
            get
            {
                EventType t = type;
                return t == EventType.KeyDown || t == EventType.KeyUp;
            }
        }

        public bool isMouse
        {
            get
            {
                EventType t = type;
                return t == EventType.MouseDown || t == EventType.MouseUp || t == EventType.MouseMove || t == EventType.MouseDrag;
            }
        }

        // A key-down event from a key string: modifier prefixes (& alt, ^ control, % command,
        // # shift), then a key name or a single character.
        public static Event KeyboardEvent(string key)
        {
            Event e = new Event();
            e.type = EventType.KeyDown;
            if (string.IsNullOrEmpty(key))
                return e;
            int start = 0;
            EventModifiers modifiers = EventModifiers.None;
            for (; start < key.Length; start++)
            {
                char prefix = key[start];
                if (prefix == '&')
                    modifiers |= EventModifiers.Alt;
                else if (prefix == '^')
                    modifiers |= EventModifiers.Control;
                else if (prefix == '%')
                    modifiers |= EventModifiers.Command;
                else if (prefix == '#')
                    modifiers |= EventModifiers.Shift;
                else
                    break;
            }
            e.modifiers = modifiers;
            string name = key.Substring(start).ToLower();
            Event named;
            if (KeyNames().TryGetValue(name, out named))
            {
                e.character = named.character;
                e.keyCode = named.keyCode;
                e.modifiers = named.functionKey ? e.modifiers | EventModifiers.FunctionKey
                                                : e.modifiers & ~EventModifiers.FunctionKey;
                return e;
            }
            if (name.Length == 1)
            {
                e.character = name[0];
                e.keyCode = (KeyCode)name[0];
                if (e.modifiers != EventModifiers.None)
                    e.character = '\0';
                return e;
            }
            e.keyCode = (KeyCode)Enum.Parse(typeof(KeyCode), name, true);
            return e;
        }

        public override int GetHashCode()
        {
            int hash = 1;
            if (isKey)
                hash = (ushort)keyCode;
            if (isMouse)
                hash = mousePosition.GetHashCode();
            return hash * 37 | (int)modifiers;
        }

        public override bool Equals(object obj)
        {
            if (obj == null)
                return false;
            if (ReferenceEquals(this, obj))
                return true;
            if (obj.GetType() != GetType())
                return false;
            Event other = (Event)obj;
            if (type != other.type || modifiers != other.modifiers)
                return false;
            if (isKey)
                return keyCode == other.keyCode;
            if (isMouse)
                return mousePosition == other.mousePosition;
            return false;
        }

        public override string ToString()
        {
            if (isKey)
            {
                if (character == '\0')
                    return string.Format("Event:{0}   Character:\\0   Modifiers:{1}   KeyCode:{2}", type, modifiers, keyCode);
                return "Event:" + type + "   Character:" + (int)character + "   Modifiers:" + modifiers + "   KeyCode:" + keyCode;
            }
            if (isMouse)
                return string.Format("Event: {0}   Position: {1} Modifiers: {2}", type, mousePosition, modifiers);
            if (type == EventType.ValidateCommand || type == EventType.ExecuteCommand)
                return string.Format("Event: {0}  \"{1}\"", type, commandName);
            return type.ToString();
        }

        bool HasModifier(EventModifiers bit)
        {
            return (modifiers & bit) != 0;
        }

        void SetModifier(EventModifiers bit, bool on)
        {
            modifiers = on ? modifiers | bit : modifiers & ~bit;
        }

        static void Internal_MakeMasterEventCurrent()
        {
            if (s_MasterEvent == null)
                s_MasterEvent = new Event();
            s_Current = s_MasterEvent;
            Internal_SetNativeEvent(s_MasterEvent.m_Ptr);
        }

        static Dictionary<string, Event> KeyNames()
        {
            if (s_KeyNames != null)
                return s_KeyNames;
            Dictionary<string, Event> names = new Dictionary<string, Event>();
            for (int digit = 0; digit <= 9; digit++)
                AddKey(names, "[" + digit + "]", (char)('0' + digit), KeyCode.Keypad0 + digit, false);
            AddKey(names, "[.]", '.', KeyCode.KeypadPeriod, false);
            AddKey(names, "[/]", '/', KeyCode.KeypadDivide, false);
            AddKey(names, "[-]", '-', KeyCode.KeypadMinus, false);
            AddKey(names, "[+]", '+', KeyCode.KeypadPlus, false);
            AddKey(names, "[=]", '=', KeyCode.KeypadEquals, false);
            AddKey(names, "[equals]", '=', KeyCode.KeypadEquals, false);
            AddKey(names, "[enter]", '\n', KeyCode.KeypadEnter, false);
            AddKey(names, "up", '\0', KeyCode.Up, true);
            AddKey(names, "down", '\0', KeyCode.Down, true);
            AddKey(names, "left", '\0', KeyCode.Left, true);
            AddKey(names, "right", '\0', KeyCode.Right, true);
            AddKey(names, "insert", '\0', KeyCode.Insert, true);
            AddKey(names, "home", '\0', KeyCode.Home, true);
            AddKey(names, "end", '\0', KeyCode.End, true);
            AddKey(names, "pgdown", '\0', KeyCode.PageDown, true);
            AddKey(names, "page down", '\0', KeyCode.PageDown, true);
            AddKey(names, "pgup", '\0', KeyCode.PageUp, true);
            AddKey(names, "page up", '\0', KeyCode.PageUp, true);
            AddKey(names, "backspace", '\0', KeyCode.Backspace, true);
            AddKey(names, "delete", '\0', KeyCode.Delete, true);
            AddKey(names, "tab", '\0', KeyCode.Tab, false);
            for (int f = 1; f <= 15; f++)
                AddKey(names, "f" + f, '\0', KeyCode.F1 + (f - 1), true);
            AddKey(names, "escape", '\0', KeyCode.Escape, false);
            AddKey(names, "return", '\n', KeyCode.Return, false);
            AddKey(names, "space", ' ', KeyCode.Space, false);
            s_KeyNames = names;
            return names;
        }

        static void AddKey(Dictionary<string, Event> names, string name, char character, KeyCode code, bool functionKey)
        {
            Event e = new Event();
            e.character = character;
            e.keyCode = code;
            e.modifiers = functionKey ? EventModifiers.FunctionKey : EventModifiers.None;
            names[name] = e;
        }
    }
}
