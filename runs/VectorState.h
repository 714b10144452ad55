#pragma once
// The state of the vector registers that a computing thread starts from.
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace trelok {

#if defined(__x86_64__)
__attribute__((target("avx"))) inline void ZeroUpperAvx() { _mm256_zeroupper(); }
#endif

// Clears the upper halves of the AVX registers of the calling thread. Qt's painting leaves them
// in use (its raster code is AVX2); while that lasts, every SSE instruction of our code, built
// for plain x86-64, pays a transition penalty: the field lines ran ten times slower after drawing
// into a picture. Every thread that computes calls this when it starts.
inline void ClearUpperVectorState()
{
#if defined(__x86_64__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) ZeroUpperAvx();
#endif
}

}  // namespace trelok
