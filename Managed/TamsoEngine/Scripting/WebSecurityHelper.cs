using System;
using System.Reflection;
using System.Security;
using System.Threading;

namespace TamsoEngine
{
    // The web-security helpers, reduced to stubs in this player.
    public class WebSecurityHelper
    {
        const string HelperTypeName = "TamsoEngine.Security.WebSecurityTools";
        const string HelperAssemblyName = "TamsoEngine.Security";
        const string TokenFormat = "{0:x2}{1:x2}{2:x2}{3:x2}{4:x2}{5:x2}{6:x2}{7:x2}";

        public static Type LoadTypeFromAssembly(string assemblyName, string typeName)
        {
            try
            {
                return Assembly.Load(assemblyName).GetType(typeName);
            }
            catch (ThreadAbortException)
            {
                throw;
            }
            catch (Exception)
            {
                return null;
            }
        }

        public static MethodInfo GetHelperMethod(string methodName)
        {
            Type helper = LoadTypeFromAssembly(HelperAssemblyName, HelperTypeName);
            if (helper == null)
                throw new SecurityException("The web-security helpers are not available.");
            MethodInfo method = helper.GetMethod(methodName, BindingFlags.Public | BindingFlags.Static | BindingFlags.Instance);
            if (method == null)
                throw new SecurityException("The web-security helpers have no method " + methodName);
            return method;
        }

        public static string FormatTokenBytes(byte[] bytes)
        {
            if (bytes == null || bytes.Length < 8)
                return "";
            return string.Format(TokenFormat, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7]);
        }

        public static bool IsRestrictedCaller(object caller)
        {
            return false;
        }

        public static bool IsAllowedCall(object caller, object callee)
        {
            return true;
        }

        public static bool IsAllowedMember(object caller, object type, object member)
        {
            return true;
        }
    }
}
