/*
 * Defines small copyable values whose members are public and whose defaults are usable as they
 * stand: vectors and rectangles start at zero, Color at opaque white, Matrix at identity. Most of
 * the work is inline and constexpr; the larger matrix builders are defined in the source file.
 * Equality is memberwise and exact, with no tolerance for float rounding.
 */
#pragma once
#include <cmath>
#include <cstdint>

// Plain value types shared by the game and the platform layer.

struct Vector2 {
    float X = 0, Y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x, float y) : X(x), Y(y) {}
    // Explicit, so that a bare float can't silently turn into a vector, as in v + 1.f.
    constexpr explicit Vector2(float v) : X(v), Y(v) {}
    constexpr Vector2 operator+(Vector2 o) const { return {X + o.X, Y + o.Y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {X - o.X, Y - o.Y}; }
    constexpr Vector2 operator-() const { return {-X, -Y}; }
    constexpr Vector2 operator*(float s) const { return {X * s, Y * s}; }
    constexpr Vector2 operator*(Vector2 o) const { return {X * o.X, Y * o.Y}; }
    // Not guarded: a zero divisor gives infinities or NaN, so callers must rule it out first.
    constexpr Vector2 operator/(float s) const { return {X / s, Y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { X += o.X; Y += o.Y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { X -= o.X; Y -= o.Y; return *this; }
    constexpr Vector2& operator*=(float s) { X *= s; Y *= s; return *this; }
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(X * X + Y * Y); }
    // Avoids the square root; enough for comparing distances, provided the limit is squared too.
    constexpr float LengthSquared() const { return X * X + Y * Y; }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float X = 0, Y = 0, Z = 0;
    constexpr bool operator==(const Vector3&) const = default;
};

struct Vector4 {
    float X = 0, Y = 0, Z = 0, W = 0;
    constexpr bool operator==(const Vector4&) const = default;
};

struct Point {
    int X = 0, Y = 0;
    constexpr bool operator==(const Point&) const = default;
};

struct Rectangle {
    // Right and Bottom are one past the last pixel: X = 10 with Width = 5 covers 10 to 14, and
    // Right() is 15.
    int X = 0, Y = 0, Width = 0, Height = 0;
    constexpr int Left() const { return X; }
    constexpr int Top() const { return Y; }
    constexpr int Right() const { return X + Width; }
    constexpr int Bottom() const { return Y + Height; }
    // True just for the all-zero rectangle. {5, 5, 0, 0} has no area yet isn't empty here, so code
    // that must skip zero-area rectangles tests Width and Height itself.
    constexpr bool IsEmpty() const { return Width == 0 && Height == 0 && X == 0 && Y == 0; }
    // Half-open on both axes, so rectangles that share an edge never both claim a point on it.
    constexpr bool Contains(int px, int py) const { return px >= X && px < X + Width && py >= Y && py < Y + Height; }
    constexpr bool operator==(const Rectangle&) const = default;
};

// Colour as four floats in 0..1 (the game passes float colours; values above 1
// are clamped per channel when they reach the sprite batch).
struct Color {
    float R = 1, G = 1, B = 1, A = 1;
    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.f) : R(r), G(g), B(b), A(a) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Transparent() { return {0, 0, 0, 0}; }
    // Premultiplies rgb by alpha, as the premultiplied blend expects.
    constexpr Color Premultiplied() const { return {R * A, G * A, B * A, A}; }
};

// 4x4 matrix stored row by row (M[row][col]); vectors are row vectors
// multiplied on the left: v' = v * M.
struct Matrix {
    // The factories in the source file rely on this identity default for the cells they don't
    // write.
    float M[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    static Matrix Identity() { return {}; }
    static Matrix CreateTranslation(float x, float y, float z);
    static Matrix CreateScale(float x, float y, float z);
    static Matrix CreateRotationZ(float radians);
    static Matrix CreateOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar);
    static Matrix CreateLookAt(Vector3 eye, Vector3 target, Vector3 up);
    static Matrix CreatePerspectiveFieldOfView(float fovY, float aspect, float zNear, float zFar);
    // In a * b, a is applied to the vector first and b second.
    Matrix operator*(const Matrix& o) const;
    Vector3 Transform(Vector3 v) const;   // v * M with w = 1, divided by w
    bool operator==(const Matrix&) const = default;
};
