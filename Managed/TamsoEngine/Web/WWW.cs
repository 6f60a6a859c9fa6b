using System.Text;

namespace TamsoEngine
{
    // Web requests.
    public sealed partial class WWW
    {
        WWW()
        {
        }

        // The encoding of the texts of requests and of their forms.
        internal static Encoding DefaultEncoding
        {
            get { return Encoding.ASCII; }
        }
    }
}
