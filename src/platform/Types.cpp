/*
 * Builds the transforms declared in the header and applies them to points. Each factory starts
 * from a default Matrix, which is the identity, and writes just the cells that differ. Translation
 * sits in row 3 because vectors multiply from the left, so the leftmost factor of a product acts
 * first.
 */
#include "platform/Types.h"

Matrix Matrix::CreateTranslation(float x, float y, float z) {
    Matrix m;
    m.M[3][0] = x;
    m.M[3][1] = y;
    m.M[3][2] = z;
    return m;
}

Matrix Matrix::CreateScale(float x, float y, float z) {
    Matrix m;
    m.M[0][0] = x;
    m.M[1][1] = y;
    m.M[2][2] = z;
    return m;
}

// A quarter turn sends (1, 0) to (0, 1), which looks clockwise where y grows downward.
Matrix Matrix::CreateRotationZ(float r) {
    Matrix m;
    float c = std::cos(r), s = std::sin(r);
    m.M[0][0] = c;
    m.M[0][1] = s;
    m.M[1][0] = -s;
    m.M[1][1] = c;
    return m;
}

// Depth runs from 0 at z = -n to 1 at z = -f. With l = 0, r = 1280, b = 720, t = 0, y = 0 lands on
// 1 and y = 720 on -1, so passing b > t flips y for top-down pixels.
Matrix Matrix::CreateOrthographicOffCenter(float l, float r, float b, float t, float n, float f) {
    Matrix m;
    m.M[0][0] = 2.f / (r - l);
    m.M[1][1] = 2.f / (t - b);
    m.M[2][2] = 1.f / (n - f);
    m.M[3][0] = (l + r) / (l - r);
    m.M[3][1] = (t + b) / (b - t);
    m.M[3][2] = n / (n - f);
    return m;
}

static Vector3 Sub(Vector3 a, Vector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
static float Dot(Vector3 a, Vector3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}
static Vector3 Normalize(Vector3 v) {
    float l = std::sqrt(Dot(v, v));
    // A zero vector comes back unchanged instead of dividing by zero.
    return l > 0 ? Vector3{v.X / l, v.Y / l, v.Z / l} : v;
}

Matrix Matrix::CreateLookAt(Vector3 eye, Vector3 target, Vector3 up) {
    // The z axis points from target back to eye, so the view looks down -z. An up vector parallel
    // to it makes the cross product zero and the matrix degenerate.
    Vector3 z = Normalize(Sub(eye, target));
    Vector3 x = Normalize(Cross(up, z));
    Vector3 y = Cross(z, x);
    Matrix m;
    m.M[0][0] = x.X; m.M[0][1] = y.X; m.M[0][2] = z.X; m.M[0][3] = 0;
    m.M[1][0] = x.Y; m.M[1][1] = y.Y; m.M[1][2] = z.Y; m.M[1][3] = 0;
    m.M[2][0] = x.Z; m.M[2][1] = y.Z; m.M[2][2] = z.Z; m.M[2][3] = 0;
    m.M[3][0] = -Dot(x, eye); m.M[3][1] = -Dot(y, eye); m.M[3][2] = -Dot(z, eye); m.M[3][3] = 1;
    return m;
}

Matrix Matrix::CreatePerspectiveFieldOfView(float fovY, float aspect, float n, float f) {
    Matrix m;
    float yScale = 1.f / std::tan(fovY * 0.5f);
    m.M[0][0] = yScale / aspect;
    m.M[1][1] = yScale;
    m.M[2][2] = f / (n - f);
    // Copies -z into w, so Transform's divide shrinks distant points; depth again ends up 0 at n
    // and 1 at f.
    m.M[2][3] = -1;
    m.M[3][2] = n * f / (n - f);
    m.M[3][3] = 0;
    return m;
}

Matrix Matrix::operator*(const Matrix& o) const {
    Matrix r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += M[i][k] * o.M[k][j];
            r.M[i][j] = s;
        }
    return r;
}

Vector3 Matrix::Transform(Vector3 v) const {
    float x = v.X * M[0][0] + v.Y * M[1][0] + v.Z * M[2][0] + M[3][0];
    float y = v.X * M[0][1] + v.Y * M[1][1] + v.Z * M[2][1] + M[3][1];
    float z = v.X * M[0][2] + v.Y * M[1][2] + v.Z * M[2][2] + M[3][2];
    float w = v.X * M[0][3] + v.Y * M[1][3] + v.Z * M[2][3] + M[3][3];
    // Affine matrices leave w at 1 and skip the divide; w = 0 returns the undivided sums.
    if (w != 0 && w != 1) { x /= w; y /= w; z /= w; }
    return {x, y, z};
}
