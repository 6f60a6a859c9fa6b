using TamsoEngine;

namespace AdKit
{
    // The banner client's event component: its object receives the banner network's events,
    // which it raises to the subscribers here.
    public class BannerEvents : MonoBehaviour
    {
        public delegate void BannerEvent();
        public static event BannerEvent BannerWasLoaded;

        void Awake()
        {
            BannerNetwork.SetEventReceiver(PathOf(transform));
        }

        void BannerLoaded()
        {
            if (BannerWasLoaded != null)
                BannerWasLoaded();
        }

        static string PathOf(Transform node)
        {
            string path = node.name;
            for (Transform parent = node.parent; parent != null; parent = parent.parent)
                path = parent.name + "/" + path;
            return "/" + path;
        }
    }
}
