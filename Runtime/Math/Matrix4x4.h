#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
struct Quaternionf;

// 4x4 float matrix, column-major: element (row r, column c) at index c * 4 + r. Points are
// column vectors (p' = M p); the translation is column 3; an affine matrix has the bottom row
// (0, 0, 0, 1). Streamed row by row ("e00", "e01", ... "e33").
class Matrix4x4f
{
public:
    float m_Data[16];

    Matrix4x4f() = default;
    explicit Matrix4x4f(const float data[16]);

    // The 3x3 in the upper left, zero translation, bottom row (0, 0, 0, 1).
    static Matrix4x4f FromMatrix3x3(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    float Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    float operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data + 0); }
    Vector3f GetAxisY() const { return Vector3f(m_Data + 4); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data + 8); }
    Vector3f GetPosition() const { return Vector3f(m_Data + 12); }
    void SetPosition(const Vector3f& v) { m_Data[12] = v.x; m_Data[13] = v.y; m_Data[14] = v.z; }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& Copy(const Matrix4x4f& source);
    // Rows 0-2 of the upper 3x3 are a, b, c; zero translation; bottom row (0, 0, 0, 1).
    Matrix4x4f& SetRows(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Columns 0, 1, 2 are x, y, z; column 3 is pos; bottom row (0, 0, 0, 1).
    Matrix4x4f& SetPositionAndBasis(const Vector3f& pos, const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetScale(const Vector3f& v);
    Matrix4x4f& SetTranslate(const Vector3f& v);
    // this = this * Scale(v).
    Matrix4x4f& Scale(const Vector3f& v);
    // this = this * Translate(v).
    Matrix4x4f& Translate(const Vector3f& v);
    // this = this * other.
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& other);
    Matrix4x4f& Transpose();

    Matrix4x4f& SetTranslationRotation(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTranslationRotationScale(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTranslationRotation for a unit rotation.
    Matrix4x4f& SetInverseTranslationRotation(const Vector3f& position, const Quaternionf& rotation);

    // OpenGL-style projections (depth -1..1); the field of view is in degrees.
    Matrix4x4f& SetPerspective(float fovY, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);

    bool IsIdentity(float tolerance = 1e-5f) const;
    // Full cofactor expansion in double precision.
    double GetDeterminant() const;

    // The upper 3x4 applied to (v, 1); no division by w.
    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    // The upper 3x3 applied to v.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }

    // out = a * b for affine matrices: the upper 3x4 is computed, the bottom row set to (0, 0, 0, 1).
    static void MultiplyAffine(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
    // True when every element pair differs by less than tolerance.
    static bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-5f);
    // Gauss-Jordan with partial pivoting; in and out may be the same. On failure out is zero.
    static bool InvertGeneral(const Matrix4x4f& in, Matrix4x4f& out);
    // Inverse of an affine matrix; fails (out zero) when the squared 3x3 determinant is below 1e-25.
    static bool InvertAffine(const Matrix4x4f& in, Matrix4x4f& out);

    static const char* GetTypeString() { return "Matrix4x4f"; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }
};

// Scale classification results of ClassifyMatrixScale.
enum MatrixScaleKind
{
    kMatrixNoScale = 0,
    kMatrixUniformScale = 1,
    kMatrixNonUniformScale = 2
};

// Classifies the lengths of columns 0-2; outScale is the uniform scale for kMatrixUniformScale, else 1.
MatrixScaleKind ClassifyMatrixScale(const Matrix4x4f& m, float& outScale, float tolerance);

void TransformDirections(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count);
void TransformDirectionsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);
void TransformPointsStrided(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count);
