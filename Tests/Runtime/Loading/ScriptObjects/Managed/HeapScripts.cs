using System;
using System.Collections.Generic;
using System.Threading;

namespace TamsoTests
{
    // The class the walk tests filter by, and one derived from it.
    public class Marker
    {
        public int id;
        public Marker(int id) { this.id = id; }
    }

    public class SubMarker : Marker
    {
        public SubMarker(int id) : base(id) { }
    }

    public struct Holder
    {
        public int pad;
        public Marker marker;
    }

    // A static field of a generic type: its storage belongs to each closed type.
    public static class GenericRoots<T>
    {
        public static Marker marker;
    }

    // Holds an object in a thread-static field of a thread of its own, which runs until
    // released. Nothing else refers to the object: it is handed over through a field that the
    // thread clears.
    public sealed class ThreadStaticHold
    {
        [ThreadStatic] public static object t_Held;
        static object s_HandedOver;
        readonly ManualResetEvent taken = new ManualResetEvent(false);
        readonly ManualResetEvent release = new ManualResetEvent(false);
        readonly Thread thread;

        public ThreadStaticHold(object held)
        {
            s_HandedOver = held;
            thread = new Thread(Run);
            thread.Start();
            taken.WaitOne();
        }

        void Run()
        {
            t_Held = s_HandedOver;
            s_HandedOver = null;
            taken.Set();
            release.WaitOne();
            t_Held = null;
        }

        public void Release()
        {
            release.Set();
            thread.Join();
        }
    }

    public class Node
    {
        public Node next;
        public Marker marker;
        public string text;
    }

    // Static roots of the walk tests; each test sets what it needs after Clear.
    public static class HeapRoots
    {
        public static Marker first;
        public static Marker second;
        public static Holder[] holders;
        public static Node ring;
        public static List<Marker> many;
        public static object rootOnly;
        [ThreadStatic] public static object t_Here;
        static ThreadStaticHold elsewhere;

        public static void Clear()
        {
            first = second = null;
            holders = null;
            ring = null;
            many = null;
            rootOnly = null;
            GenericRoots<int>.marker = null;
            t_Here = null;
            if (elsewhere != null)
                elsewhere.Release();
            elsewhere = null;
        }

        public static void MarkerInGenericStatic()
        {
            GenericRoots<int>.marker = new Marker(5);
        }

        public static void MarkerInThreadStatic()
        {
            t_Here = new Marker(6);
        }

        // Through a list, so that the walk follows what it found in a thread's storage.
        public static void MarkerInThreadStaticOfAnotherThread()
        {
            elsewhere = new ThreadStaticHold(new List<Marker> { new Marker(7) });
        }

        public static void SharedMarker()
        {
            first = second = new Marker(1);
        }

        public static void MarkerInStructArray()
        {
            holders = new Holder[3];
            holders[2].marker = new SubMarker(2);
        }

        public static void Cycle()
        {
            Node a = new Node();
            Node b = new Node();
            a.next = b;
            b.next = a;
            a.marker = new Marker(3);
            b.text = "not followed";
            ring = a;
        }

        public static void Many(int count)
        {
            many = new List<Marker>();
            for (int i = 0; i < count; ++i)
                many.Add(new Marker(i));
        }

        // An object graph held by nothing static.
        public static object MakeRoot()
        {
            Node node = new Node();
            node.marker = new Marker(4);
            return node;
        }
    }

    // A managed thread that counts while it runs.
    public static class Counter
    {
        public static volatile int count;
        static volatile bool stop;
        static Thread thread;

        public static void Start()
        {
            stop = false;
            thread = new Thread(() => { while (!stop) count++; });
            thread.Start();
        }

        public static void Stop()
        {
            stop = true;
            thread.Join();
        }
    }
}
