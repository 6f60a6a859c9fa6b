namespace TamsoEngine
{
    // Small values kept between runs under string keys. A value reaches storage on Save, when the
    // application goes to the background and at quit.
    public sealed partial class PlayerPrefs
    {
        private const string kStoreFailed = "Could not store the preference value";

        public static void StoreInt(string key, int value)
        {
            if (!TrySetInt(key, value))
                throw new PlayerPrefsStoreException(kStoreFailed);
        }

        public static void StoreFloat(string key, float value)
        {
            if (!TrySetFloat(key, value))
                throw new PlayerPrefsStoreException(kStoreFailed);
        }

        public static void StoreString(string key, string value)
        {
            if (!TrySetSetString(key, value))
                throw new PlayerPrefsStoreException(kStoreFailed);
        }

        public static int GetInt(string key)
        {
            return GetInt(key, 0);
        }

        public static float GetFloat(string key)
        {
            return GetFloat(key, 0f);
        }

        public static string GetString(string key)
        {
            return GetString(key, "");
        }
    }

    // A preference the store refused to keep.
    public sealed class PlayerPrefsStoreException : System.Exception
    {
        public PlayerPrefsStoreException(string message) : base(message)
        {
        }
    }
}
