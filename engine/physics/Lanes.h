// Bullet's vector arithmetic four float lanes at a time, for the physics world's busiest loops (the ground hold and
// the query rays). Used by engine/physics only.
//
// Every operation is Bullet's own, lane for lane and in Bullet's order: its dot products add x, then y, then z, and a
// matrix times a vector is the rows' dot products, here the columns times the vector's three values added in that
// order. Each result is therefore Bullet's to the bit. The fourth lane carries nothing: Vector() hands back Bullet's
// zero there.
#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics {

#if defined(__SSE2__)

struct Lanes {
    __m128 v;

    static Lanes Of(const btVector3& a) { return {_mm_loadu_ps(a.m_floats)}; }
    static Lanes Of(btScalar x, btScalar y, btScalar z) { return {_mm_setr_ps(x, y, z, 0.f)}; }
    static Lanes All(btScalar s) { return {_mm_set1_ps(s)}; }
    btVector3 Vector() const {
        btVector3 out;
        _mm_storeu_ps(out.m_floats, _mm_and_ps(v, _mm_castsi128_ps(_mm_setr_epi32(-1, -1, -1, 0))));
        return out;
    }
    btScalar X() const { return _mm_cvtss_f32(v); }
    btScalar Y() const { return _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(1, 1, 1, 1))); }
    btScalar Z() const { return _mm_cvtss_f32(_mm_movehl_ps(v, v)); }
};

inline Lanes operator+(Lanes a, Lanes b) {
    return {_mm_add_ps(a.v, b.v)};
}
inline Lanes operator-(Lanes a, Lanes b) {
    return {_mm_sub_ps(a.v, b.v)};
}
inline Lanes operator*(Lanes a, Lanes b) {
    return {_mm_mul_ps(a.v, b.v)};
}
inline Lanes operator*(Lanes a, btScalar s) {
    return a * Lanes::All(s);
}
inline Lanes operator-(Lanes a) {
    return {_mm_xor_ps(a.v, _mm_set1_ps(-0.f))};
}
inline btScalar Dot(Lanes a, Lanes b) {
    const __m128 p = _mm_mul_ps(a.v, b.v);
    const __m128 xy = _mm_add_ss(p, _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1)));
    return _mm_cvtss_f32(_mm_add_ss(xy, _mm_movehl_ps(p, p)));
}
inline Lanes Cross(Lanes a, Lanes b) {
    const __m128 a1 = _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 0, 2, 1));  // y z x
    const __m128 a2 = _mm_shuffle_ps(a.v, a.v, _MM_SHUFFLE(3, 1, 0, 2));  // z x y
    const __m128 b1 = _mm_shuffle_ps(b.v, b.v, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 b2 = _mm_shuffle_ps(b.v, b.v, _MM_SHUFFLE(3, 1, 0, 2));
    return {_mm_sub_ps(_mm_mul_ps(a1, b2), _mm_mul_ps(a2, b1))};
}

// A 3x3 matrix by its columns.
struct LaneMatrix {
    Lanes c0, c1, c2;

    static LaneMatrix Of(const btMatrix3x3& m) {
        // The rows turned into columns, the rows' fourth lanes left out.
        const __m128 r0 = _mm_loadu_ps(m[0].m_floats), r1 = _mm_loadu_ps(m[1].m_floats);
        const __m128 r2 = _mm_loadu_ps(m[2].m_floats), zero = _mm_setzero_ps();
        const __m128 xy01 = _mm_unpacklo_ps(r0, r1), z01 = _mm_unpackhi_ps(r0, r1);
        const __m128 xy2 = _mm_unpacklo_ps(r2, zero), z2 = _mm_unpackhi_ps(r2, zero);
        return {{_mm_movelh_ps(xy01, xy2)}, {_mm_movehl_ps(xy2, xy01)}, {_mm_movelh_ps(z01, z2)}};
    }
    static LaneMatrix OfColumns(const btVector3 (&column)[3]) {
        return {Lanes::Of(column[0]), Lanes::Of(column[1]), Lanes::Of(column[2])};
    }
};

inline Lanes operator*(const LaneMatrix& m, Lanes v) {
    const __m128 x = _mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(0, 0, 0, 0));
    const __m128 y = _mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(1, 1, 1, 1));
    const __m128 z = _mm_shuffle_ps(v.v, v.v, _MM_SHUFFLE(2, 2, 2, 2));
    return {_mm_add_ps(_mm_add_ps(_mm_mul_ps(m.c0.v, x), _mm_mul_ps(m.c1.v, y)), _mm_mul_ps(m.c2.v, z))};
}

#else

// Without SSE2 the lanes are Bullet's own vector.
struct Lanes {
    btVector3 v;

    static Lanes Of(const btVector3& a) { return {a}; }
    static Lanes Of(btScalar x, btScalar y, btScalar z) { return {btVector3(x, y, z)}; }
    static Lanes All(btScalar s) { return {btVector3(s, s, s)}; }
    btVector3 Vector() const { return btVector3(v.x(), v.y(), v.z()); }
    btScalar X() const { return v.x(); }
    btScalar Y() const { return v.y(); }
    btScalar Z() const { return v.z(); }
};

inline Lanes operator+(Lanes a, Lanes b) {
    return {a.v + b.v};
}
inline Lanes operator-(Lanes a, Lanes b) {
    return {a.v - b.v};
}
inline Lanes operator*(Lanes a, Lanes b) {
    return {a.v * b.v};
}
inline Lanes operator*(Lanes a, btScalar s) {
    return {a.v * s};
}
inline Lanes operator-(Lanes a) {
    return {-a.v};
}
inline btScalar Dot(Lanes a, Lanes b) {
    return a.v.dot(b.v);
}
inline Lanes Cross(Lanes a, Lanes b) {
    return {a.v.cross(b.v)};
}

struct LaneMatrix {
    btMatrix3x3 m;

    static LaneMatrix Of(const btMatrix3x3& m) { return {m}; }
    static LaneMatrix OfColumns(const btVector3 (&column)[3]) {
        return {btMatrix3x3(column[0], column[1], column[2]).transpose()};
    }
};

inline Lanes operator*(const LaneMatrix& m, Lanes v) {
    return {m.m * v.v};
}

#endif

}  // namespace engine::physics
