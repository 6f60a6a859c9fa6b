using System.Collections;
using System.Text;
using TamsoEngine;

namespace TamsoTests
{
    // Plain downloads through the test's transport, which answers "hello" with one header and
    // keeps the last request for the test to read.
    public static class WWWCases
    {
        public static void PlainRequests(CaseTable t)
        {
            WWW get = new WWW("http://host/get");
            t.True("a plain download is done with the transport's answer", get.isDone);
            t.Text("its bytes", Encoding.ASCII.GetString(get.bytes), "hello");
            t.Exact("the transport's upload progress (the test's answers 0)", get.uploadProgress, 0.0f);
            t.Text("its header text", get.responseHeadersString, "X-Answer: 1\n");
            t.True("no error", get.error == null);
            get.Dispose();

            Hashtable headers = new Hashtable();
            headers["X-One"] = 1;
            headers["Bad:Name"] = "refused";
            WWW post = new WWW("http://host/post", new byte[] { 1, 2, 3 }, headers);
            t.True("a post is done as well", post.isDone);
            post.Dispose();

            WebForm form = new WebForm();
            form.AddTextField("a", "b");
            WWW posted = new WWW("http://host/form", form);
            t.Text("a form's download gives the answer too", Encoding.ASCII.GetString(posted.bytes), "hello");
            posted.Dispose();
        }
    }
}
