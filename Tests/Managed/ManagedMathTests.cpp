/*
 * Checks that the managed math types of the engine assembly agree with their native counterparts
 * in memory layout, in results and in the names of their registered calls. A global environment
 * starts scripting before the first test, so the tests can look up managed classes straight away.
 * The parameterized suite runs tables of cases written in managed code, while the layout tests
 * hand addresses of native values to managed methods and unbox the answers as native types. Those
 * direct calls rest on the layout check: a managed struct with another size or field order would
 * be read as wrong numbers.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "Bindings/EngineBindings.h"
#include "Bindings/MathProbeBindings.h"
#include "LogCapture.h"
#include "MathProbeBodies.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/Embedding/MonoIncludes.h"
#include "Runtime/Mono/Host/MonoManager.h"
#include "Runtime/Mono/Marshalling/ScriptingBindings.h"
#include "Support/CaseTables.h"
#include "Support/ScriptCalls.h"
#include "Support/ScriptingStartup.h"

namespace
{
void RegisterMathCalls()
{
    RegisterEngineBindings();
    RegisterMathProbeBindings();
}

// The engine's calls and the probe's over the engine assembly and the cases.
class ManagedMathEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The final null stands where the network and object suites pass a function that registers
        // further native classes; the math tests bring none.
        TestSupport::StartScripting({&RegisterMathCalls, TAMSO_TEST_CLASS_LIBRARY_DIR, TAMSO_TEST_MANAGED_DIR,
                                     TAMSO_TEST_DATA_DIR, "ManagedMathTests.dll", nullptr});
    }
};

// Googletest takes ownership of the environment, so nothing here deletes it. The initializer runs
// before main, which puts the environment in place before the tests start.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ManagedMathEnvironment);

// Yields null for a name the assembly does not hold, as mono_class_from_name does, so the layout
// test asserts the class before it asks for its size.
MonoClass* EngineClass(const char* name)
{
    return mono_class_from_name(GetMonoManager().GetScriptImage(MonoManager::kEngineAssembly), "TamsoEngine", name);
}

using TestSupport::CallStatic;

// mono_object_unbox points at the value behind the object header, and the copy made here no longer
// depends on the boxed object staying alive. T has to match the boxed type's layout, as the cast
// checks nothing, and the object must not be null.
template<class T>
T Unbox(MonoObject* boxed)
{
    return *static_cast<T*>(mono_object_unbox(boxed));
}

using Table = TestSupport::CaseTableName;

// Holds no state of its own: the math tables need nothing beyond the started runtime.
class ManagedCaseTable : public testing::TestWithParam<Table>
{
};

TEST_P(ManagedCaseTable, EveryCaseHoldsInTheEmbeddedRuntime)
{
    TestSupport::ExpectEveryCaseHolds(GetParam());
}

// A table runs in this suite only if its pair of names is listed here. Googletest wants the
// generated test names to be unique, so a pair may appear only once.
INSTANTIATE_TEST_SUITE_P(Math, ManagedCaseTable,
                         testing::Values(Table{"MathfCases", "Scalars"}, Table{"MathfCases", "Angles"},
                                         Table{"MathfCases", "Library"}, Table{"MathfCases", "SmoothDamp"},
                                         Table{"MathfCases", "Native"}, Table{"Vector3Cases", "Values"},
                                         Table{"Vector3Cases", "Geometry"}, Table{"Vector3Cases", "Native"},
                                         Table{"QuaternionCases", "Arithmetic"}, Table{"QuaternionCases", "EulerAngles"},
                                         Table{"QuaternionCases", "Native"}, Table{"QuaternionCases", "Interpolation"},
                                         Table{"Vector2Cases", "Values"}, Table{"Vector4Cases", "Values"},
                                         Table{"ColorCases", "FloatColours"}, Table{"ColorCases", "PackedColours"},
                                         Table{"Matrix4x4Cases", "Elements"}, Table{"Matrix4x4Cases", "Transforms"},
                                         Table{"Matrix4x4Cases", "Equality"}, Table{"Matrix4x4Cases", "Native"},
                                         Table{"RectCases", "Containment"}, Table{"RectCases", "Edges"},
                                         Table{"RectCases", "Equality"}, Table{"BoundsCases", "Shape"},
                                         Table{"BoundsCases", "Native"}, Table{"BoundsCases", "Equality"},
                                         Table{"RayCases", "Rays"}, Table{"RayCases", "Planes"},
                                         Table{"RayCases", "ProbePositions"}),
                         TestSupport::CaseTableTestName);

// One expected layout: the class name in the engine assembly, the size of the native type and the
// fields to compare.
struct Layout
{
    const char* name;
    size_t nativeSize;
    std::vector<std::pair<const char*, size_t>> fields;  // managed field, native offset
};

// Sizes alone would not be enough: two fields of the same type could change places and leave the
// size as it was, so each listed field's offset is compared as well.
TEST(ManagedMathLayout, EachValueTypeIsLaidOutAsItsNativeType)
{
    // Matrix elements are named by row and column and stored column by column, at index row + 4 *
    // column: e30 is 3, e01 is 4 and e23 is 2 + 4 * 3 = 14. Having both e10 at 1 and e01 at 4 is
    // what exposes a transposed layout. Ray2D is measured against two Vector2f in a row, not
    // against a native ray type.
    const Layout layouts[] = {
        {"Vector2", sizeof(Vector2f), {{"x", offsetof(Vector2f, x)}, {"y", offsetof(Vector2f, y)}}},
        {"Vector3", sizeof(Vector3f), {{"x", offsetof(Vector3f, x)}, {"y", offsetof(Vector3f, y)}, {"z", offsetof(Vector3f, z)}}},
        {"Vector4", sizeof(Vector4f),
         {{"x", offsetof(Vector4f, x)}, {"y", offsetof(Vector4f, y)}, {"z", offsetof(Vector4f, z)}, {"w", offsetof(Vector4f, w)}}},
        {"Quaternion", sizeof(Quaternionf),
         {{"x", offsetof(Quaternionf, x)}, {"y", offsetof(Quaternionf, y)}, {"z", offsetof(Quaternionf, z)}, {"w", offsetof(Quaternionf, w)}}},
        {"Color", sizeof(ColorRGBAf),
         {{"r", offsetof(ColorRGBAf, r)}, {"g", offsetof(ColorRGBAf, g)}, {"b", offsetof(ColorRGBAf, b)}, {"a", offsetof(ColorRGBAf, a)}}},
        {"Color32", sizeof(ColorRGBA32),
         {{"r", offsetof(ColorRGBA32, r)}, {"g", offsetof(ColorRGBA32, g)}, {"b", offsetof(ColorRGBA32, b)}, {"a", offsetof(ColorRGBA32, a)}}},
        {"Matrix4x4", sizeof(Matrix4x4f),
         {{"e00", offsetof(Matrix4x4f, m_Data) + 0 * sizeof(float)}, {"e10", offsetof(Matrix4x4f, m_Data) + 1 * sizeof(float)},
          {"e30", offsetof(Matrix4x4f, m_Data) + 3 * sizeof(float)}, {"e01", offsetof(Matrix4x4f, m_Data) + 4 * sizeof(float)},
          {"e23", offsetof(Matrix4x4f, m_Data) + 14 * sizeof(float)}, {"e33", offsetof(Matrix4x4f, m_Data) + 15 * sizeof(float)}}},
        {"Rect", sizeof(Rectf),
         {{"x", offsetof(Rectf, x)}, {"y", offsetof(Rectf, y)}, {"width", offsetof(Rectf, width)}, {"height", offsetof(Rectf, height)}}},
        {"Bounds", sizeof(AABB), {{"center", offsetof(AABB, m_Center)}, {"extents", offsetof(AABB, m_Extent)}}},
        {"Ray", sizeof(Ray), {{"m_Origin", offsetof(Ray, origin)}, {"m_Direction", offsetof(Ray, direction)}}},
        {"Ray2D", 2 * sizeof(Vector2f), {{"m_Origin", 0}, {"m_Direction", sizeof(Vector2f)}}},
        {"Plane", sizeof(Plane), {{"m_Normal", offsetof(Plane, normal)}, {"m_Distance", offsetof(Plane, distance)}}},
    };
    for (const Layout& layout : layouts)
    {
        MonoClass* klass = EngineClass(layout.name);
        // An ASSERT and not an EXPECT, because the Mono calls below need a real class.
        ASSERT_NE(klass, nullptr) << layout.name;
        EXPECT_TRUE(mono_class_is_valuetype(klass)) << layout.name;
        // The value size leaves out the object header, so it compares directly with sizeof. The
        // null says that the alignment is not wanted.
        EXPECT_EQ(static_cast<size_t>(mono_class_value_size(klass, nullptr)), layout.nativeSize) << layout.name;
        for (const auto& [field, offset] : layout.fields)
        {
            MonoClassField* managed = mono_class_get_field_from_name(klass, field);
            ASSERT_NE(managed, nullptr) << layout.name << "." << field;
            // Mono counts field offsets from the start of the boxed object, even for value types,
            // so the header has to come off. With a 16-byte header, the y of Vector2 is reported
            // at 20, and 20 - 16 gives the native offset 4.
            EXPECT_EQ(mono_field_get_offset(managed) - sizeof(MonoObject), offset) << layout.name << "." << field;
        }
    }
}

TEST(ManagedMathLayout, NativeCodeReadsAManagedVector3ByReferenceAndWritesIntoIt)
{
    MonoClass* probe = TestSupport::ScriptAssemblyClass("TamsoTests", "MathProbe");
    ASSERT_NE(probe, nullptr);
    // This call has to come before LastReceivedVector is read, since the managed method is what
    // sends the vector. The expected return value is the sent one with x and z exchanged, so a
    // plain echo of the input would fail.
    const Vector3f returned = Unbox<Vector3f>(CallStatic(probe, "SendVector", {}));
    EXPECT_EQ(LastReceivedVector(), Vector3f(1.5F, -2.25F, 3e-5F));
    EXPECT_EQ(returned, Vector3f(3e-5F, -2.25F, 1.5F));
}

// Value-type arguments go in as bare addresses, so the type of each local must be exactly that of
// the managed parameter; a double in place of t would be misread without any error. The Lerp
// values come out exactly in binary: 1 + 3 * 0.5 = 2.5, 2 - 7 * 0.5 = -1.5 and 3 + 3.5 * 0.5 =
// 4.75.
TEST(ManagedMathLayout, ManagedValuesCrossIntoAndOutOfTheEngineTypes)
{
    Vector3f from(1.0F, 2.0F, 3.0F);
    Vector3f to(4.0F, -5.0F, 6.5F);
    float t = 0.5F;
    EXPECT_EQ(Unbox<Vector3f>(CallStatic(EngineClass("Vector3"), "Lerp", {&from, &to, &t})), Vector3f(2.5F, -1.5F, 4.75F));
    // Four components of magnitude 0.5 give a squared length of 4 * 0.25 = 1, so the inverse is
    // just the conjugate: x, y and z change sign and w stays.
    Quaternionf rotation(0.5F, -0.5F, 0.5F, 0.5F);
    EXPECT_EQ(Unbox<Quaternionf>(CallStatic(EngineClass("Quaternion"), "Inverse", {&rotation})),
              Quaternionf(-0.5F, 0.5F, -0.5F, 0.5F));
    Vector4f a(1.0F, 2.0F, 3.0F, 4.0F);
    Vector4f b(2.0F, 0.5F, -1.0F, 0.0F);
    EXPECT_EQ(Unbox<Vector4f>(CallStatic(EngineClass("Vector4"), "Scale", {&a, &b})), Vector4f(2.0F, 1.0F, -3.0F, 0.0F));
    // Pins down two rules of the conversion: 0.5 * 255 = 127.5 is cut to 127, not rounded up to
    // 128, and the alpha of 2.0 is clamped to 255.
    ColorRGBAf color(0.5F, 1.0F, 0.0F, 2.0F);
    EXPECT_EQ(Unbox<ColorRGBA32>(CallStatic(EngineClass("Color32"), "FromColor", {&color})), ColorRGBA32(127, 255, 0, 255));
    // A negative size moves the origin and turns positive: 10 - 4 = 6 with width 4, and 20 - 6 =
    // 14 with height 6.
    Rectf flipped(10.0F, 20.0F, -4.0F, -6.0F);
    EXPECT_EQ(Unbox<Rectf>(CallStatic(EngineClass("Rect"), "SortEdges", {&flipped})), Rectf(6.0F, 14.0F, 4.0F, 6.0F));
}

// The managed matrix crosses into the engine's functions in place and comes back the same way.
TEST(ManagedMathLayout, MatricesCrossAsTheEngineMatrix)
{
    Vector3f position(1.0F, -2.0F, 3.0F);
    Quaternionf rotation(0.5F, -0.5F, 0.5F, 0.5F);
    Vector3f scale(2.0F, 3.0F, 0.5F);
    Matrix4x4f expected;
    expected.SetTranslationRotationScale(position, rotation, scale);
    const Matrix4x4f composed = Unbox<Matrix4x4f>(CallStatic(EngineClass("Matrix4x4"), "TRS", {&position, &rotation, &scale}));
    // Going element by element lets a failure name the index. EXPECT_EQ grants floats no
    // tolerance, so both sides have to reach identical results.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(composed[i], expected[i]) << i;

    Matrix4x4f inverse;
    // The scale factors multiply to 2 * 3 * 0.5 = 3, so the matrix can be inverted. If this
    // failed, there would be no reference for the managed result.
    ASSERT_TRUE(Matrix4x4f::InvertGeneral(expected, inverse));
    Matrix4x4f source = expected;
    const Matrix4x4f inverted = Unbox<Matrix4x4f>(CallStatic(EngineClass("Matrix4x4"), "Inverse", {&source}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(inverted[i], inverse[i]) << i;

    float left = -1.0F, right = 3.0F, bottom = 0.0F, top = 2.0F, zNear = 0.5F, zFar = 10.0F;
    Matrix4x4f ortho;
    ortho.SetOrtho(left, right, bottom, top, zNear, zFar);
    const Matrix4x4f managedOrtho =
        Unbox<Matrix4x4f>(CallStatic(EngineClass("Matrix4x4"), "Ortho", {&left, &right, &bottom, &top, &zNear, &zFar}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(managedOrtho[i], ortho[i]) << i;
}

// The whole vectors are compared, so a missing, extra, repeated or moved entry fails. Whoever adds
// or reorders a math binding has to make the same change in this list.
TEST(MathBindings, TheGroupRegistersTheNativeHalvesUnderTheirNamesInOrder)
{
    const std::vector<std::string> expected = {
        "TamsoEngine.LightProbeGroup::get_probePositions",
        "TamsoEngine.LightProbeGroup::set_probePositions",
        "TamsoEngine.Vector3::INTERNAL_CALL_Slerp",
        "TamsoEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2",
        "TamsoEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize3",
        "TamsoEngine.Vector3::INTERNAL_CALL_RotateTowards",
        "TamsoEngine.Quaternion::INTERNAL_CALL_AngleAxis",
        "TamsoEngine.Quaternion::INTERNAL_CALL_FromToRotation",
        "TamsoEngine.Quaternion::INTERNAL_CALL_LookRotation",
        "TamsoEngine.Quaternion::INTERNAL_CALL_Slerp",
        "TamsoEngine.Quaternion::INTERNAL_CALL_Lerp",
        "TamsoEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp",
        "TamsoEngine.Quaternion::INTERNAL_CALL_Inverse",
        "TamsoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
        "TamsoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
        "TamsoEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad",
        "TamsoEngine.Quaternion::INTERNAL_CALL_AxisAngle",
        "TamsoEngine.Matrix4x4::INTERNAL_CALL_Inverse",
        "TamsoEngine.Matrix4x4::INTERNAL_CALL_Transpose",
        "TamsoEngine.Matrix4x4::INTERNAL_CALL_Invert",
        "TamsoEngine.Matrix4x4::get_isIdentity",
        "TamsoEngine.Matrix4x4::INTERNAL_CALL_TRS",
        "TamsoEngine.Matrix4x4::Ortho",
        "TamsoEngine.Matrix4x4::Perspective",
        "TamsoEngine.Bounds::INTERNAL_CALL_Internal_Contains",
        "TamsoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance",
        "TamsoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay",
        "TamsoEngine.Mathf::ClosestPowerOfTwo",
        "TamsoEngine.Mathf::GammaToLinearSpace",
        "TamsoEngine.Mathf::LinearToGammaSpace",
        "TamsoEngine.Mathf::IsPowerOfTwo",
        "TamsoEngine.Mathf::NextPowerOfTwo",
        "TamsoEngine.Mathf::PerlinNoise",
    };
    std::vector<std::string> registered;
    for (const ScriptingInternalCall& call : kMathBindings.calls)
        registered.emplace_back(call.name);
    EXPECT_EQ(registered, expected);
}

// The count must be 1 after the first call and 2 after the second, so a message that is logged
// just once for the whole run would fail in the second round. The result in both rounds is the
// identity rotation.
TEST(ManagedQuaternion, LookRotationOfAZeroVectorLogsOnceForEachCall)
{
    LogCapture capture;
    Vector3f zero(0.0F, 0.0F, 0.0F);
    for (int call = 1; call <= 2; ++call)
    {
        EXPECT_EQ(Unbox<Quaternionf>(CallStatic(EngineClass("Quaternion"), "LookRotation", {&zero})), Quaternionf::identity());
        // The text includes the trailer with its line number, so a change to that number fails the
        // test too.
        EXPECT_EQ(capture.Count("Look rotation viewing vector is zero\n \n(Filename:  Line: 63)"), call) << capture.Text();
    }
}
}
