using System;
using System.Collections.Generic;
using System.Reflection;
using TamsoEngine;

namespace TamsoTests
{
    // The per-control state objects through the utility and the field attributes' stored values.
    public static class ControlStateCacheCases
    {
        public class BaseState
        {
        }

        public class DerivedState : BaseState
        {
        }

        public class OtherState
        {
        }

        const int FirstID = 91001;
        const int SecondID = 91002;
        const int ThirdID = 91003;

        public static void StateObjects(CaseTable t)
        {
            object first = GUIUtility.GetStateObject(typeof(BaseState), FirstID);
            t.True("the same type and ID give one object", GUIUtility.GetStateObject(typeof(BaseState), FirstID) == first);
            t.True("and the query finds it", GUIUtility.QueryStateObject(typeof(BaseState), FirstID) == first);

            object other = GUIUtility.GetStateObject(typeof(OtherState), FirstID);
            t.True("another type makes a new object", other != first && other is OtherState);
            t.True("which replaces the entry for the first type", GUIUtility.QueryStateObject(typeof(BaseState), FirstID) == null);

            object derived = GUIUtility.GetStateObject(typeof(DerivedState), SecondID);
            t.True("a base type queries a derived object", GUIUtility.QueryStateObject(typeof(BaseState), SecondID) == derived);
            object based = GUIUtility.GetStateObject(typeof(BaseState), SecondID);
            t.True("while asking for the base type replaces it",
                   based != derived && based.GetType() == typeof(BaseState));
            t.True("and a query for the derived type then finds nothing",
                   GUIUtility.QueryStateObject(typeof(DerivedState), SecondID) == null);

            t.Raises<KeyNotFoundException>("an ID without an entry", () => GUIUtility.QueryStateObject(typeof(BaseState), ThirdID));
            MethodInfo control = typeof(GUIUtility).GetMethod("GetControlStateObject", BindingFlags.Static | BindingFlags.NonPublic);
            t.True("the controls' own accessor shares the cache",
                   control.Invoke(null, new object[] { typeof(BaseState), SecondID }) == based);
        }

        public static void FieldAttributes(CaseTable t)
        {
            ValueLimitsAttribute limits = new ValueLimitsAttribute(-2.5f, 7f);
            t.Exact("the minimum", limits.minimum, -2.5f);
            t.Exact("the maximum", limits.maximum, 7f);
            t.Equal("three lines by default", new LineCountAttribute().lineCount, 3);
            t.Equal("or the given count", new LineCountAttribute(8).lineCount, 8);
            t.True("each is an attribute", new FieldAttribute() is Attribute && limits is Attribute);
        }
    }
}
