namespace TamsoTests
{
    public class RegistryBase
    {
        public void OnlyInBase()
        {
        }

        public void Shared()
        {
        }

        public static void StaticInBase()
        {
        }
    }

    public class RegistryDerived : RegistryBase
    {
        public new void Shared()
        {
        }

        public void TakesOne(int value)
        {
        }
    }
}
