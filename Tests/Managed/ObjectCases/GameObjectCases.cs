using System;
using TamsoEngine;
using Object = TamsoEngine.Object;

namespace TamsoTests
{
    public static class GameObjectCases
    {
        const string Detached = "The component is not attached to any game object!";

        static string ComponentKinds(GameObject gameObject)
        {
            string kinds = "";
            foreach (Component component in gameObject.GetComponents(typeof(Component)))
                kinds += (kinds.Length > 0 ? " " : "") + component.GetType().Name;
            return kinds;
        }

        public static void Construction(CaseTable t)
        {
            GameObject plain = new GameObject();
            t.Text("the default name", plain.name, "New Game Object");
            t.Text("only a transform", ComponentKinds(plain), "Transform");
            t.True("the transform getter", plain.transform == plain.GetComponent(typeof(Transform)));

            GameObject named = new GameObject("Named");
            t.Text("a name", named.name, "Named");
            named.name = null;
            t.Text("a null name is stored empty", named.name, "");

            ObjectProbe.ClearLog();
            GameObject listed = new GameObject("Listed", typeof(Rigidbody), typeof(Invoked), typeof(Receiver), typeof(Camera));
            t.Text("the list is added in order, one that cannot be added skipped", ComponentKinds(listed),
                   "Transform Rigidbody Receiver Camera");
            t.True("the one that could not be added is logged", ObjectProbe.LogText().Length > 0);
            t.Raises<NullReferenceException>("a null list", () => new GameObject("No list", (Type[])null));
            t.True("the object exists before the list is read", GameObject.Find("No list") != null);

            t.True("CreatePrimitive of an unknown kind is null", GameObject.CreatePrimitive((PrimitiveType)6) == null);
        }

        public static void AddingComponents(CaseTable t)
        {
            GameObject body = new GameObject("Body");
            Component byFullName = body.AddComponent("TamsoEngine.Rigidbody");
            t.True("a TamsoEngine. name adds the engine class", byFullName is Rigidbody);
            t.True("AddComponent<Camera>", body.AddComponent<Camera>() == body.camera);
            t.True("AddComponent(Type) of a script", body.AddComponent(typeof(Receiver)) is Receiver);
            t.True("a known script class by name", body.AddComponent("Receiver") is Receiver);

            ObjectProbe.ClearLog();
            t.True("an unknown class gives null", body.AddComponent("Nothing") == null);
            t.True("and logs", ObjectProbe.LogText().Contains("Can't add component because class 'Nothing' doesn't exist!"));
            t.True("a class that is no component gives null", body.AddComponent("GameObject") == null);
            t.True("and logs", ObjectProbe.LogText().Contains("Can't add component because 'GameObject' is not derived from Component."));
            t.Text("nothing was added", ComponentKinds(body), "Transform Rigidbody Camera Receiver Receiver");

            GameObject needy = new GameObject("Needy");
            needy.AddComponent<NeedsBody>();
            t.True("a required component comes along", needy.rigidbody != null);
            t.Text("before the script", ComponentKinds(needy), "Transform Rigidbody NeedsBody");
        }

        public static void ComponentQueries(CaseTable t)
        {
            GameObject root = new GameObject("Root", typeof(Rigidbody), typeof(Receiver));
            Component box = root.AddComponent("BoxCollider");
            GameObject child = new GameObject("Child", typeof(Receiver));
            child.transform.parent = root.transform;
            GameObject sleeping = new GameObject("Sleeping", typeof(Receiver));
            sleeping.transform.parent = root.transform;
            sleeping.SetActive(false);
            GameObject dreaming = new GameObject("Dreaming", typeof(Receiver));
            dreaming.transform.parent = sleeping.transform;

            t.Raises<ArgumentException>("GetComponent(null)", "Type can not be null.", () => root.GetComponent((Type)null));
            t.Raises<ArgumentException>("the array of the type's class for null", "Type can not be null.",
                                        () => box.GetComponentsWithCorrectReturnType(null));
            t.True("the array of a value type's class is a Component array",
                   box.GetComponentsWithCorrectReturnType(typeof(int)).GetType() == typeof(Component[]));
            t.True("an engine base class finds a derived component", root.GetComponent(typeof(Collider)) == box);
            t.True("GetComponent<T>", root.GetComponent<Rigidbody>() == root.rigidbody);
            t.True("a kind it lacks is null", root.GetComponent<Camera>() == null);
            t.True("by engine class name", root.GetComponent("Rigidbody") == root.rigidbody);
            t.True("by script class name", root.GetComponent("Receiver") is Receiver);
            t.True("an inactive object is searched too", sleeping.GetComponent<Receiver>() != null);

            t.Equal("GetComponents", root.GetComponents(typeof(Component)).Length, 4);
            t.Equal("GetComponents<T>", root.GetComponents<Receiver>().Length, 1);
            t.Equal("the hierarchy without inactive objects", root.GetComponentsInHierarchy(typeof(Receiver)).Length, 2);
            t.Equal("with them", root.GetComponentsInHierarchy(typeof(Receiver), true).Length, 4);
            t.Equal("generic, without", root.GetComponentsInHierarchy<Receiver>().Length, 2);
            t.Equal("generic, with", root.GetComponentsInHierarchy<Receiver>(true).Length, 4);
            t.True("typed arrays", root.GetComponentsInHierarchy<Receiver>() is Receiver[]);

            Receiver own = root.GetComponent<Receiver>();
            t.True("an active root finds its own component first", root.FindComponentInChildren(typeof(Receiver)) == own);
            t.True("else a child's", root.FindComponentInChildren<Collider>() == box);
            GameObject bare = new GameObject("Bare");
            child.transform.parent = bare.transform;
            t.True("a child's when the root has none", bare.FindComponentInChildren<Receiver>() == child.GetComponent<Receiver>());
            t.True("an inactive root finds nothing", sleeping.FindComponentInChildren<Receiver>() == null);

            t.True("a component reaches its game object", own.gameObject == root);
            t.True("and its transform", own.transform == root.transform);
            t.True("Component.GetComponent", own.GetComponent(typeof(Rigidbody)) == root.rigidbody);
            t.True("Component.GetComponent<T>", own.GetComponent<Collider>() == box);
            t.True("Component.GetComponent(string)", own.GetComponent("BoxCollider") == box);
            t.Equal("Component.GetComponents", own.GetComponents(typeof(Component)).Length, 4);
            t.Equal("Component.GetComponents<T>", own.GetComponents<Rigidbody>().Length, 1);
            t.Equal("Component.GetComponentsInHierarchy", own.GetComponentsInHierarchy(typeof(Receiver), true).Length, 3);
            t.True("Component.FindComponentInChildren", own.FindComponentInChildren<Receiver>() == own);

            GameObject gone = new GameObject("Gone");
            Object.DestroyImmediate(gone);
            GameObject nothing = null;
            t.Raises<NullReferenceException>("a null receiver", () => nothing.GetComponent(typeof(Transform)));
            t.Raises<NullReferenceException>("a destroyed receiver", "", () => gone.GetComponent(typeof(Transform)));
        }

        // Every call that needs the game object refuses a detached component.
        public static void DetachedComponents(CaseTable t)
        {
            Component loose = ObjectProbe.NewDetachedComponent();
            t.True("InternalGetGameObject gives null", loose.gameObject == null);
            t.True("active is false", !loose.active);
            t.Raises<TamsoException>("transform", Detached, () => loose.transform.ToString());
            t.Raises<TamsoException>("a shortcut", Detached, () => loose.rigidbody.ToString());
            t.Raises<TamsoException>("GetComponent", Detached, () => loose.GetComponent(typeof(Transform)));
            t.Raises<TamsoException>("GetComponents", Detached, () => loose.GetComponents(typeof(Transform)));
            t.Raises<TamsoException>("tag", Detached, () => loose.tag.ToString());
            t.Raises<TamsoException>("SendMessage", Detached, () => loose.SendMessage("Ping"));
            t.Raises<TamsoException>("CompareTag checks the tag name first", "Tag: Ghost is not defined!",
                                     () => loose.CompareTag("Ghost"));
            t.Raises<TamsoException>("then the game object", Detached, () => loose.CompareTag("Player"));
            Object.DestroyImmediate(loose);
        }

        public static void Shortcuts(CaseTable t)
        {
            GameObject rig = new GameObject("Rig", typeof(Camera), typeof(Light), typeof(Rigidbody));
            Component box = rig.AddComponent("BoxCollider");
            Camera camera = rig.GetComponent<Camera>();
            t.True("camera", rig.camera == camera && camera != null);
            t.True("light", rig.light == rig.GetComponent(typeof(Light)) && rig.light != null);
            t.True("rigidbody", rig.rigidbody == rig.GetComponent(typeof(Rigidbody)) && rig.rigidbody != null);
            t.True("collider, by derivation", rig.collider == box);
            t.True("the typed result", rig.camera is Camera && rig.rigidbody is Rigidbody);
            t.True("absent kinds are null", rig.animation == null && rig.renderer == null && rig.audio == null
                                            && rig.guiText == null && rig.guiTexture == null && rig.guiElement == null
                                            && rig.networkView == null && rig.collider2D == null && rig.rigidbody2D == null
                                            && rig.hingeJoint == null && rig.constantForce == null
                                            && rig.particleEmitter == null && rig.particleSystem == null);
            t.True("the same through a component", camera.light == rig.light && camera.rigidbody == rig.rigidbody
                                                   && camera.collider == box && camera.camera == camera
                                                   && camera.animation == null && camera.audio == null);
        }

        public static void LayersAndTags(CaseTable t)
        {
            GameObject tagged = new GameObject("Tagged");
            tagged.layer = 5;
            ObjectProbe.ClearLog();
            tagged.layer = 32;
            tagged.layer = -1;
            t.Equal("a layer outside 0 to 31 is refused", tagged.layer, 5);
            t.Equal("and logged each time", Occurrences(ObjectProbe.LogText(),
                    "A game object can only be in one layer. The layer needs to be in the range [0...31]"), 2);

            t.Text("tag 0 reads Untagged", tagged.tag, "Untagged");
            tagged.tag = "Player";
            t.Text("a tag set", tagged.tag, "Player");
            t.True("CompareTag", tagged.CompareTag("Player") && !tagged.CompareTag("Finish"));
            t.True("FindGameObjectWithTag", GameObject.FindGameObjectWithTag("Player") == tagged);
            t.True("FindByTag", GameObject.FindByTag("Player") == tagged);
            t.Equal("FindGameObjectsWithTag", GameObject.FindGameObjectsWithTag("Player").Length, 1);
            GameObject[] none = GameObject.FindGameObjectsWithTag("Finish");
            t.True("a tag nobody carries gives an empty array", none != null && none.Length == 0);
            t.True("Untagged finds nothing", GameObject.FindGameObjectWithTag("Untagged") == null);
            Receiver script = tagged.AddComponent<Receiver>();
            t.Text("a component reads its game object's tag", script.tag, "Player");
            script.tag = "Finish";
            t.True("and sets it", tagged.CompareTag("Finish") && script.CompareTag("Finish"));

            const string ghost = "Tag: Ghost is not defined!";
            t.Raises<TamsoException>("set_tag of an undefined tag", ghost, () => tagged.tag = "Ghost");
            t.Raises<TamsoException>("CompareTag", ghost, () => tagged.CompareTag("Ghost"));
            t.Raises<TamsoException>("Component.CompareTag", ghost, () => script.CompareTag("Ghost"));
            t.Raises<TamsoException>("FindGameObjectWithTag", ghost, () => GameObject.FindGameObjectWithTag("Ghost"));
            t.Raises<TamsoException>("FindGameObjectsWithTag", ghost, () => GameObject.FindGameObjectsWithTag("Ghost"));
            t.Text("the tag is kept", tagged.tag, "Finish");
            ObjectProbe.SetTagNumber(tagged, 4);
            t.Raises<TamsoException>("a tag number without a name", "GameObject has undefined tag!", () => tagged.tag.ToString());

            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            child.transform.parent = parent.transform;
            t.True("Find by name", GameObject.Find("Parent") == parent);
            t.True("Find by path", GameObject.Find("Parent/Child") == child);
            parent.SetActive(false);
            t.True("Find skips inactive objects", GameObject.Find("Parent") == null && GameObject.Find("Parent/Child") == null);
        }

        public static void Activation(CaseTable t)
        {
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            child.transform.parent = parent.transform;
            parent.active = false;
            t.True("the own flag of the child stays", child.activeSelf);
            t.True("activeInHierarchy follows the parent", !child.activeInHierarchy);
            t.True("active is activeInHierarchy", child.active == child.activeInHierarchy);
            parent.SetActive(true);
            t.True("SetActive(true)", parent.activeSelf && child.activeInHierarchy);
            parent.SetActive(false);
            t.True("SetActive(false) is active = false", !parent.activeSelf && !child.activeInHierarchy);
            parent.SetActiveRecursively(true);
            t.True("SetActiveRecursively(true)", parent.activeSelf && child.activeSelf && child.activeInHierarchy);
            parent.SetActiveRecursively(false);
            t.True("SetActiveRecursively(false) clears every flag", !parent.activeSelf && !child.activeSelf);
            parent.SetActiveRecursively(true);

            Receiver script = child.AddComponent<Receiver>();
            t.True("Component.active", script.active);
            script.active = false;
            t.True("Component.active = false deactivates the game object", !child.activeSelf);
            script.active = true;
            t.True("Component.active = true activates it", child.activeSelf);

            parent.isStatic = true;
            t.True("isStatic reads false after being set", !parent.isStatic);
            t.True("isStaticBatchable is false", !parent.isStaticBatchable);

            ObjectProbe.ClearLog();
            parent.PlayAnimation(null);
            parent.StopAnimation();
            t.True("PlayAnimation only logs", ObjectProbe.LogText().Contains(
                "gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();"));
            t.True("StopAnimation only logs", ObjectProbe.LogText().Contains(
                "gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();"));
        }

        static Receiver Labelled(GameObject gameObject, string label)
        {
            Receiver receiver = gameObject.AddComponent<Receiver>();
            receiver.label = label;
            return receiver;
        }

        static string Sent(Action send)
        {
            Receiver.trace = "";
            send();
            return Receiver.trace;
        }

        public static void Messages(CaseTable t)
        {
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            GameObject grandchild = new GameObject("Grandchild");
            child.transform.parent = parent.transform;
            grandchild.transform.parent = child.transform;
            Receiver first = Labelled(parent, "parent");
            Labelled(parent, "parent2");
            Receiver onChild = Labelled(child, "child");
            Labelled(grandchild, "grandchild");

            t.Text("SendMessage reaches every script of the object in order", Sent(() => parent.SendMessage("Ping")),
                   "|parent|parent2");
            t.Text("SendMessageUpwards", Sent(() => grandchild.SendMessageUpwards("Ping")), "|grandchild|child|parent|parent2");
            t.Text("BroadcastMessage", Sent(() => parent.BroadcastMessage("Ping")), "|parent|parent2|child|grandchild");
            t.Text("the component forms", Sent(() => { onChild.SendMessage("Ping"); onChild.SendMessageUpwards("Ping"); onChild.BroadcastMessage("Ping"); }),
                   "|child|child|parent|parent2|child|grandchild");

            ObjectProbe.SetEnabled(first, false);
            t.Text("a disabled script still receives", Sent(() => parent.SendMessage("Ping")), "|parent|parent2");
            child.SetActive(false);
            t.Text("an inactive object receives nothing", Sent(() => child.SendMessage("Ping")), "");
            t.Text("a broadcast skips inactive children", Sent(() => parent.BroadcastMessage("Ping")), "|parent|parent2");
            child.SetActive(true);

            t.Text("an int reaches a float parameter", Sent(() => child.SendMessage("TakeFloat", 3)), "|float 3");
            t.Text("a value that fits no parameter goes by reflection", Sent(() => child.SendMessage("TakeLong", 5)), "|long 5");
            t.Text("the value overload", Sent(() => onChild.SendMessage("TakeObject", "text")), "|text");
            ObjectProbe.ClearLog();
            t.Text("the short overloads pass no value", Sent(() => { child.SendMessage("TakeObject"); onChild.BroadcastMessage("TakeObject", SendMessageOptions.DontRequireReceiver); }),
                   "");
            t.Equal("so a method needing one is not called", Occurrences(ObjectProbe.LogText(),
                    "Calling function TakeObject with no parameters but the function requires 1."), 3);

            ObjectProbe.ClearLog();
            child.SendMessage("Missing", null, SendMessageOptions.RequireReceiver);
            child.SendMessage("Missing", null, SendMessageOptions.DontRequireReceiver);
            child.SendMessage(null);
            t.Text("no receiver is no error, whatever the options", ObjectProbe.LogText(), "");

            child.SendMessage("NeedsTwo", 1);
            t.True("a method needing more parameters is not called and logged",
                   ObjectProbe.LogText().Contains("Calling function NeedsTwo with 1 parameter but the function requires 2."));

            GameObject doomed = new GameObject("Doomed");
            doomed.AddComponent<Destroyer>();
            Labelled(doomed, "after");
            t.Text("delivery stops when a receiver destroys the game object", Sent(() => doomed.SendMessage("Ping")), "|destroyer");
            t.True("the game object is gone", doomed == null);
        }

        static int Occurrences(string text, string part)
        {
            int count = 0;
            for (int at = text.IndexOf(part, StringComparison.Ordinal); at >= 0; at = text.IndexOf(part, at + part.Length, StringComparison.Ordinal))
                count++;
            return count;
        }
    }
}
