// comun/sha256.h against published digests and sha256sum's, fed whole and in pieces that cross
// every block and padding boundary.
#include <algorithm>
#include <string>
#include "apoyo.h"
#include "sha256.h"

TEST(Sha256, DigestosConocidos)
{
    const struct { std::string mensaje; const char* digesto; } casos[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        // Around the padding: 55 bytes fit one block with the length, 56 need a second.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
        {std::string(63, 'x'), "75220b47218278e656f2013bb8f0c455a25eaf01e86c64924e9d48d89776d6f2"},
        {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
        {std::string(65, 'x'), "9537c5fdf120482f7d58d25e9ed583f52c02b4e304ea814db1633ad565aed7e9"},
        {std::string(119, 'x'), "000b48d4edf0fa7bee3c6236ecd2785baa5db4eeb8bb54341b029e0d9fa5fb0c"},
        {std::string(120, 'x'), "13f05a0b594787f5ecd315edc96141bd3243203d1b7d4f0836f37308b276ba98"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.digesto, sha256::de(c.mensaje)) << c.mensaje.size() << " bytes";
}

TEST(Sha256, EnPedazosDaLoMismoQueEntero)
{
    const std::string millon(1000000, 'a');
    for (size_t pedazo : {1u, 7u, 63u, 64u, 65u, 4096u, 1000000u}) {
        sha256 s;
        for (size_t i = 0; i < millon.size(); i += pedazo)
            s.agrega(millon.data() + i, std::min(pedazo, millon.size() - i));
        EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0", s.hex()) << pedazo;
    }
}

// Each way of hashing blocks, alone, on the padded block of "abc": the published digest, so that
// neither is checked only against the other.
TEST(Sha256, CadaFormaDaElDigestoPublicado)
{
    unsigned char bloque[64] = {'a', 'b', 'c', 0x80};
    bloque[63] = 24;   // the message's length in bits
    const uint32_t publicado[8] = {0xba7816bf, 0x8f01cfea, 0x414140de, 0x5dae2223,
                                   0xb00361a3, 0x96177a9c, 0xb410ff61, 0xf20015ad};
    const bool extensiones = sha256_bloques::hay_extensiones();
    for (bool con : {false, true}) {
        if (con && !extensiones)
            continue;   // the plain code alone, where the processor has no SHA instructions
        uint32_t h[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
        (con ? sha256_bloques::con_extensiones : sha256_bloques::simples)(h, bloque, 1);
        EXPECT_TRUE(std::equal(h, h + 8, publicado)) << (con ? "con instrucciones" : "simple");
    }
}

// The processor's SHA instructions and the plain code give the same state over runs of blocks
// of every kind of byte (the known digests above go through whichever this processor has).
TEST(Sha256, LasInstruccionesDelProcesadorDanLoMismoQueElCodigoSimple)
{
    if (!sha256_bloques::hay_extensiones())
        GTEST_SKIP() << "este procesador no tiene las instrucciones SHA";
    std::string datos(64 * 37, '\0');
    unsigned x = 12345;
    for (char& c : datos)
        c = static_cast<char>((x = x * 1103515245 + 12345) >> 16);
    for (size_t bloques : {1u, 2u, 5u, 37u}) {
        uint32_t simple[8] = {1, 2, 3, 4, 5, 6, 7, 0xffffffff}, rapido[8];
        std::copy(simple, simple + 8, rapido);
        sha256_bloques::simples(simple, reinterpret_cast<const unsigned char*>(datos.data()), bloques);
        sha256_bloques::con_extensiones(rapido, reinterpret_cast<const unsigned char*>(datos.data()), bloques);
        EXPECT_TRUE(std::equal(simple, simple + 8, rapido)) << bloques << " bloques";
    }
}

int main(int argc, char** argv)
{
    return main_de_pruebas(argc, argv);
}
