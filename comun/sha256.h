// SHA-256 (FIPS 180-4), plain and header only: the digests of the checksum list that recupera
// writes into every package, in the form `sha256sum` prints and checks.
//
//     sha256 s;
//     s.agrega(datos, largo);          // as many times as needed
//     std::string hex = s.hex();       // 64 lower-case hex digits; the record is spent
//
// Blocks are compressed by the processor's SHA instructions where it has them (checked once, at
// run time: most store PCs of the last years do), else in plain C++; both give the same digests
// (tested), the first about ten times faster, which is what a package's proof spends on digests.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <cpuid.h>
#include <immintrin.h>
#define SHA256_CON_EXTENSIONES 1
#endif

namespace sha256_bloques {

static const uint32_t K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

inline uint32_t rota(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

/// Compresses `n` blocks of 64 bytes into the state `h`, in plain C++.
inline void simples(uint32_t h_[8], const unsigned char* b, size_t n)
{
    for (; n > 0; --n, b += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<uint32_t>(b[4 * i]) << 24 | static_cast<uint32_t>(b[4 * i + 1]) << 16 |
                   static_cast<uint32_t>(b[4 * i + 2]) << 8 | b[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            const uint32_t s0 = rota(w[i - 15], 7) ^ rota(w[i - 15], 18) ^ (w[i - 15] >> 3);
            const uint32_t s1 = rota(w[i - 2], 17) ^ rota(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = h_[0], b2 = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
        for (int i = 0; i < 64; ++i) {
            const uint32_t t1 = h + (rota(e, 6) ^ rota(e, 11) ^ rota(e, 25)) + ((e & f) ^ (~e & g)) + K[i] + w[i];
            const uint32_t t2 = (rota(a, 2) ^ rota(a, 13) ^ rota(a, 22)) + ((a & b2) ^ (a & c) ^ (b2 & c));
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b2;
            b2 = a;
            a = t1 + t2;
        }
        h_[0] += a;
        h_[1] += b2;
        h_[2] += c;
        h_[3] += d;
        h_[4] += e;
        h_[5] += f;
        h_[6] += g;
        h_[7] += h;
    }
}

#ifdef SHA256_CON_EXTENSIONES
/// True when the processor has the SHA instructions and the SSE levels their use needs.
inline bool hay_extensiones()
{
    static const bool hay = [] {
        unsigned a, b, c, d;
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_SHA);
    }();
    return hay;
}

/// Compresses `n` blocks of 64 bytes into the state `h` with the SHA instructions. The state is
/// kept as the instructions want it (ABEF and CDGH) for the whole run of blocks; each step of
/// four rounds takes four words of the schedule, the later ones made by sha256msg1/msg2.
__attribute__((target("sha,ssse3,sse4.1"))) inline void con_extensiones(uint32_t h[8], const unsigned char* b, size_t n)
{
    const __m128i orden = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);   // big-endian words
    __m128i t = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h)), 0xB1);       // CDAB
    __m128i s1 = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + 4)), 0x1B);  // EFGH
    __m128i s0 = _mm_alignr_epi8(t, s1, 8);                                                         // ABEF
    s1 = _mm_blend_epi16(s1, t, 0xF0);                                                              // CDGH
    for (; n > 0; --n, b += 64) {
        const __m128i abef = s0, cdgh = s1;
        __m128i w[16];
        for (int g = 0; g < 16; ++g) {
            if (g < 4)
                w[g] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 16 * g)), orden);
            else
                w[g] = _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(w[g - 4], w[g - 3]),
                                                          _mm_alignr_epi8(w[g - 1], w[g - 2], 4)),
                                            w[g - 1]);
            __m128i m = _mm_add_epi32(w[g], _mm_loadu_si128(reinterpret_cast<const __m128i*>(K + 4 * g)));
            s1 = _mm_sha256rnds2_epu32(s1, s0, m);
            s0 = _mm_sha256rnds2_epu32(s0, s1, _mm_shuffle_epi32(m, 0x0E));
        }
        s0 = _mm_add_epi32(s0, abef);
        s1 = _mm_add_epi32(s1, cdgh);
    }
    t = _mm_shuffle_epi32(s0, 0x1B);                                                   // FEBA
    s1 = _mm_shuffle_epi32(s1, 0xB1);                                                  // DCHG
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h), _mm_blend_epi16(t, s1, 0xF0));     // DCBA
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + 4), _mm_alignr_epi8(s1, t, 8));    // HGFE
}
#else
inline bool hay_extensiones() { return false; }
inline void con_extensiones(uint32_t h[8], const unsigned char* b, size_t n) { simples(h, b, n); }
#endif

/// Compresses `n` blocks by the fastest way this processor has.
inline void comprime(uint32_t h[8], const unsigned char* b, size_t n)
{
    if (hay_extensiones())
        con_extensiones(h, b, n);
    else
        simples(h, b, n);
}

}   // namespace sha256_bloques

class sha256 {
public:
    sha256() { reinicia(); }

    void reinicia()
    {
        static const uint32_t INICIAL[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
        std::memcpy(h_, INICIAL, sizeof h_);
        total_ = 0;
        lleno_ = 0;
    }

    /// Adds `largo` bytes to the message.
    void agrega(const void* datos, size_t largo)
    {
        const unsigned char* p = static_cast<const unsigned char*>(datos);
        total_ += largo;
        if (lleno_) {
            const size_t n = largo < 64 - lleno_ ? largo : 64 - lleno_;
            std::memcpy(bloque_ + lleno_, p, n);
            lleno_ += n;
            p += n;
            largo -= n;
            if (lleno_ < 64)
                return;
            sha256_bloques::comprime(h_, bloque_, 1);
            lleno_ = 0;
        }
        sha256_bloques::comprime(h_, p, largo / 64);
        p += largo / 64 * 64;
        largo %= 64;
        std::memcpy(bloque_, p, largo);
        lleno_ = largo;
    }

    /// Ends the message: the 32 bytes of the digest.
    void fin(unsigned char digesto[32])
    {
        const uint64_t bits = total_ * 8;
        static const unsigned char RELLENO[64] = {0x80};
        agrega(RELLENO, lleno_ < 56 ? 56 - lleno_ : 120 - lleno_);
        unsigned char largo[8];
        for (int i = 0; i < 8; ++i)
            largo[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        agrega(largo, 8);
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 4; ++j)
                digesto[4 * i + j] = static_cast<unsigned char>(h_[i] >> (24 - 8 * j));
    }

    /// Ends the message: the digest as 64 lower-case hex digits.
    std::string hex()
    {
        unsigned char d[32];
        fin(d);
        static const char CIFRAS[] = "0123456789abcdef";
        std::string r(64, '0');
        for (int i = 0; i < 32; ++i) {
            r[2 * i] = CIFRAS[d[i] >> 4];
            r[2 * i + 1] = CIFRAS[d[i] & 15];
        }
        return r;
    }

    /// The digest of one whole text, in hex.
    static std::string de(const std::string& texto)
    {
        sha256 s;
        s.agrega(texto.data(), texto.size());
        return s.hex();
    }

private:
    uint32_t h_[8];
    uint64_t total_;
    unsigned char bloque_[64];
    size_t lleno_;
};
