// crtprobe: prints, as hex bits, what the C runtime gives the game: rand()
// sequences for several seeds (also on a new thread), and the single-precision
// sine, cosine, tangent and square root and the double atan2 over dense tables
// of arguments. The same source builds for Linux (over platform/) and for
// Windows; the two outputs must be byte for byte the same.
//
//   crtprobe              the tables
//   crtprobe --device     Windows: the tables once a Direct3D 9 device
//                         exists, as while the game plays (play_state.h)
//   crtprobe prove ...    the portable maths against the runtime they stand
//                         for, exhaustively (proof.h)
//
// Every evaluation goes through runtime_calls.h, as the game makes it.
#include "play_state.h"
#include "proof.h"
#include "runtime_calls.h"
#include "values.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace crtprobe;

void PrintRand(const char* label, int count)
{
    std::printf("%s:", label);
    for (int i = 0; i < count; ++i) std::printf(" %04X", static_cast<unsigned>(Rand()));
    std::printf("\n");
}

void ProbeRand()
{
    // Before any srand, the generator starts as if seeded with 1.
    PrintRand("rand unseeded", 8);
    const unsigned seeds[] = {0u,          1u,          2u,          3u,          12345u,      0x7FFFu,
                              0x8000u,     0xFFFFu,     0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 1700000000u,
                              1735689600u, 1767225600u, 2000000000u, 4000000000u};
    char label[32];
    for (unsigned seed : seeds) {
        Seed(seed);
        std::snprintf(label, sizeof label, "srand %08X", seed);
        PrintRand(label, 24);
    }
    // A long run: every value of one period's start, folded into a sum.
    Seed(20240601u);
    uint64_t sum = 0;
    for (int i = 0; i < 1000000; ++i) sum = sum * 31 + static_cast<unsigned>(Rand());
    std::printf("srand 01349E79 1000000 values: sum %016llX\n", static_cast<unsigned long long>(sum));
    // Each thread has its own generator, which starts unseeded.
    Seed(777u);
#ifdef __EMSCRIPTEN__
    // The web build runs on the page's one thread.
    std::printf("rand on a new thread: none, the build has no threads\n");
#else
    std::thread([] { PrintRand("rand on a new thread", 4); }).join();
#endif
    PrintRand("srand 00000309 after the thread", 4);
}

void ProbeFloat(const char* set, float x)
{
    float s, c;
    SinCos(x, &s, &c);
    std::printf("%s %08X: sin %08X cos %08X sincos %08X %08X tan %08X sqrt %08X\n", set, static_cast<unsigned>(Bits(x)),
                static_cast<unsigned>(Bits(Sin(x))), static_cast<unsigned>(Bits(Cos(x))),
                static_cast<unsigned>(Bits(s)), static_cast<unsigned>(Bits(c)), static_cast<unsigned>(Bits(Tan(x))),
                static_cast<unsigned>(Bits(Sqrt(x))));
}

void ProbeAtan2(const char* set, float dx, float dz)
{
    const double a = Atan2(static_cast<double>(dx), static_cast<double>(dz));
    std::printf("%s %08X %08X: atan2 %016llX\n", set, static_cast<unsigned>(Bits(dx)), static_cast<unsigned>(Bits(dz)),
                static_cast<unsigned long long>(Bits(a)));
}

void ProbeMaths()
{
    Arguments args{0x5EED0001u};
    // Dense: where the game's angles mostly are.
    for (int i = 0; i < 40000; ++i) ProbeFloat("dense", args.Uniform(-8.0, 8.0));
    // The player's heading: degrees turned by mouse counts times -0.1,
    // summed in float, then (heading + 90) in radians, as the game does.
    float heading = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        const int counts = static_cast<int>(args.Next() % 81) - 40;
        heading += static_cast<float>(counts) * -0.1f;
        ProbeFloat("heading", (heading + 90.0f) * 0.017453292f);
    }
    // Wide: magnitudes from 8 to 2^20 (a heading after a long game), spread
    // evenly over the binary exponents.
    for (int i = 0; i < 10000; ++i) {
        const double magnitude = std::ldexp(1.0, 3 + static_cast<int>(args.Next() % 17));
        const float x = args.Uniform(magnitude, 2.0 * magnitude);
        ProbeFloat("wide", (args.Next() & 1) ? -x : x);
    }
    // The edges: zeros, tiny and huge values, multiples of pi, infinities.
    const uint32_t edges[] = {0x00000000u, 0x80000000u, 0x00000001u, 0x00800000u, 0x0DA24260u, 0x33D6BF95u,
                              0x38D1B717u, 0x3C23D70Au, 0x3F490FDBu, 0x3FC90FDBu, 0x40490FDBu, 0x40C90FDBu,
                              0x408EFA3Du, 0x4B000000u, 0x4CBEBC20u, 0x501502F9u, 0x5F000000u, 0x60AD78ECu,
                              0x7149F2CAu, 0x7F7FFFFFu, 0x7F800000u, 0x7FC00000u, 0x7FC00001u, 0x7FA00000u,
                              0xBF490FDBu, 0xC0490FDBu, 0xFF7FFFFFu, 0xFF800000u, 0xFFC00000u};
    for (uint32_t bits : edges) ProbeFloat("edge", FloatFrom(bits));
    // Huge: magnitudes from 2^63 to the largest float, which the runtime
    // first reduces by the x87's 2π, as the precision control rounds it.
    for (int i = 0; i < 2000; ++i) {
        const uint32_t exponent = 190 + static_cast<uint32_t>(args.Next() % 65);
        const uint32_t sign = (args.Next() & 1) ? 0x80000000u : 0;
        ProbeFloat("huge", FloatFrom(sign | (exponent << 23) | static_cast<uint32_t>(args.Next() & 0x7FFFFFu)));
    }

    // atan2 as the enemy aims: dx and dz between points of the 64 x 64
    // field and beyond, a grid and random pairs.
    for (int i = 0; i <= 200; ++i)
        for (int j = 0; j <= 200; ++j)
            ProbeAtan2("grid", static_cast<float>(-70.0 + 0.7 * i), static_cast<float>(-70.0 + 0.7 * j));
    for (int i = 0; i < 20000; ++i) {
        const float dx = args.Uniform(-70.0, 70.0);
        ProbeAtan2("pair", dx, args.Uniform(-70.0, 70.0));
    }
    const float zero = 0.0f, tiny = FloatFrom(0x00000001u), inf = std::numeric_limits<float>::infinity();
    const float edgeValues[] = {
        zero, -zero, tiny, -tiny, 1.0f, -1.0f, inf, -inf, FloatFrom(0x7FC00000u), FloatFrom(0xFFC00001u)};
    for (float dx : edgeValues)
        for (float dz : edgeValues) ProbeAtan2("edge", dx, dz);
}

}  // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    // Lines end in \n alone, as on Linux, so the two outputs compare byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc >= 2 && std::strcmp(argv[1], "prove") == 0) {
        const int status = Prove(argc - 2, argv + 2);
        std::fflush(stdout);
        return status;
    }
    const bool device = argc == 2 && std::strcmp(argv[1], "--device") == 0;
    if (argc > 2 || (argc == 2 && !device)) {
        std::fprintf(stderr, "usage: crtprobe [--device] | crtprobe prove ...\n");
        return 2;
    }
    if (device && !EnterPlayState())
        return 1;
    ProbeRand();
    ProbeMaths();
    LeavePlayState();
    return std::fflush(stdout) == 0 ? 0 : 1;
}
