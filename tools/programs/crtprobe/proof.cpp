#include "proof.h"

#include "play_state.h"
#include "runtime_calls.h"
#include "values.h"

#include "crt/runtime_maths.h"
#if VALDRUNE_CRTPROBE_X87
#include "crt/x87_reference.h"
#endif

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace crtprobe {
namespace {

namespace maths = platform::crt::maths;

bool Finite(uint32_t bits)
{
    return (bits & 0x7F800000u) != 0x7F800000u;
}

using maths::Adjacent;
using maths::Same;

// What the portable functions are held against.
struct Reference {
    const char* name;
    const char* tanName;
    float (*sin)(float);
    float (*cos)(float);
    void (*sinCos)(float, float*, float*);
    float (*tan)(float);
    double (*atan2)(double, double);
    // The instructions' extended results, where they can be had.
    maths::Extended (*sinExtended)(float);
    maths::Extended (*cosExtended)(float);
    void (*sinCosExtended)(float, maths::Extended*, maths::Extended*);
    maths::Extended (*atan2Extended)(double, double);
    // Runs work on the calling thread in the game's floating-point state.
    void (*inPlayState)(const std::function<void()>& work);
};

#if VALDRUNE_CRTPROBE_X87
// The C library's extended tangent does its arithmetic on the x87, so it
// runs in the default precision control (64 bits), as the Linux build used
// to call it.
float GlibcTan(float x)
{
    const uint16_t play = ControlWord();
    SetControlWord(0x037F);
    const float t = static_cast<float>(static_cast<double>(tanl(x)));
    SetControlWord(play);
    return t;
}

void InGamePrecision(const std::function<void()>& work)
{
    const platform::crt::x87::GamePrecision precision;
    work();
}

const Reference kReference = {
    "the x87",
    "the C library's tanl, rounded to double",
    platform::crt::x87::Sin,
    platform::crt::x87::Cos,
    platform::crt::x87::SinCos,
    GlibcTan,
    platform::crt::x87::Atan2,
    platform::crt::x87::SinExtended,
    platform::crt::x87::CosExtended,
    platform::crt::x87::SinCosExtended,
    platform::crt::x87::Atan2Extended,
    InGamePrecision,
};
#elif defined(_WIN32)
uint16_t playControlWord = 0;

void InPlayControlWord(const std::function<void()>& work)
{
    const uint16_t saved = ControlWord();
    SetControlWord(playControlWord);
    work();
    SetControlWord(saved);
}

const Reference kReference = {
    "the Windows runtime",
    "the Windows runtime",
    crtprobe::Sin,
    crtprobe::Cos,
    crtprobe::SinCos,
    crtprobe::Tan,
    crtprobe::Atan2,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    InPlayControlWord,
};
#endif

// Counts of one comparison, with the differences of the lowest keys (the
// argument's place in its set) as examples, whichever thread found them.
struct Tally {
    const char* name;
    uint64_t compared = 0;
    uint64_t differ = 0;
    std::vector<std::pair<uint64_t, std::string>> examples;  // sorted by key

    void Keep(uint64_t key, const std::string& text)
    {
        auto at = examples.begin();
        while (at != examples.end() && at->first < key) ++at;
        if (at - examples.begin() >= static_cast<std::ptrdiff_t>(kExamples))
            return;
        examples.insert(at, {key, text});
        if (examples.size() > kExamples)
            examples.pop_back();
    }
    void Add(const Tally& other)
    {
        compared += other.compared;
        differ += other.differ;
        for (const auto& e : other.examples) Keep(e.first, e.second);
    }
    void Note(uint64_t key, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        ++differ;
        if (examples.size() >= kExamples && examples.back().first < key)
            return;
        char line[200];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        Keep(key, line);
    }
    void Print() const
    {
        std::printf("  %-44s %12llu compared, %10llu differ\n", name, static_cast<unsigned long long>(compared),
                    static_cast<unsigned long long>(differ));
        for (const auto& e : examples) std::printf("      %s\n", e.second.c_str());
    }
    static constexpr size_t kExamples = 4;
};

// Runs work(chunk, tallies) for chunks 0 to chunks - 1 on the threads, each
// in the game's state, and adds up their tallies.
void RunChunks(const Reference& reference, int threads, uint64_t chunks, std::vector<Tally>& totals,
               const std::function<void(uint64_t, std::vector<Tally>&)>& work)
{
    std::atomic<uint64_t> next{0};
    std::mutex mutex;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            reference.inPlayState([&] {
                std::vector<Tally> mine = totals;
                for (Tally& tally : mine) {
                    tally.compared = tally.differ = 0;
                    tally.examples.clear();
                }
                for (uint64_t chunk; (chunk = next.fetch_add(1)) < chunks;) work(chunk, mine);
                const std::lock_guard<std::mutex> lock(mutex);
                for (size_t i = 0; i < totals.size(); ++i) totals[i].Add(mine[i]);
            });
        });
    }
    for (std::thread& thread : pool) thread.join();
}

enum FloatTally { kSin, kCos, kSinCos, kTan, kSinExtended, kCosExtended, kSinCosExtended, kExtendedFar, kFloatTallies };

int ProveFloats(const Reference& reference, int threads, uint64_t first, uint64_t last)
{
    std::vector<Tally> totals(kFloatTallies);
    totals[kSin].name = "sinf";
    totals[kCos].name = "cosf";
    totals[kSinCos].name = "sincosf";
    totals[kTan].name = "tanf";
    totals[kSinExtended].name = "fsin, extended (informative)";
    totals[kCosExtended].name = "fcos, extended (informative)";
    totals[kSinCosExtended].name = "fsincos, either extended (informative)";
    totals[kExtendedFar].name = "extended, more than one unit apart";
    constexpr uint64_t kChunk = 1u << 16;
    const uint64_t count = last - first + 1;
    const bool extended = reference.sinExtended != nullptr;
    RunChunks(reference, threads, (count + kChunk - 1) / kChunk, totals, [&](uint64_t chunk, std::vector<Tally>& t) {
        const uint64_t begin = first + chunk * kChunk;
        const uint64_t end = begin + kChunk - 1 < last ? begin + kChunk - 1 : last;
        for (uint64_t b = begin; b <= end; ++b) {
            const uint32_t bits = static_cast<uint32_t>(b);
            const float x = FloatFrom(bits);
            const uint32_t s = Bits(maths::Sin(x)), rs = Bits(reference.sin(x));
            const uint32_t c = Bits(maths::Cos(x)), rc = Bits(reference.cos(x));
            float ms, mc, rss, rsc;
            maths::SinCos(x, &ms, &mc);
            reference.sinCos(x, &rss, &rsc);
            const uint32_t tn = Bits(maths::Tan(x)), rtn = Bits(reference.tan(x));
            for (int i : {kSin, kCos, kSinCos, kTan}) ++t[i].compared;
            if (s != rs)
                t[kSin].Note(b, "%08X: %08X, %s %08X", bits, s, reference.name, rs);
            if (c != rc)
                t[kCos].Note(b, "%08X: %08X, %s %08X", bits, c, reference.name, rc);
            if (Bits(ms) != Bits(rss) || Bits(mc) != Bits(rsc))
                t[kSinCos].Note(b, "%08X: %08X %08X, %s %08X %08X", bits, Bits(ms), Bits(mc), reference.name, Bits(rss),
                                Bits(rsc));
            if (tn != rtn)
                t[kTan].Note(b, "%08X: %08X, %s %08X", bits, tn, reference.tanName, rtn);
            if (!extended || !Finite(bits))
                continue;
            const maths::Extended es = maths::X87Sin(x), ec = maths::X87Cos(x);
            const maths::Extended xs = reference.sinExtended(x), xc = reference.cosExtended(x);
            maths::Extended xss, xsc;
            reference.sinCosExtended(x, &xss, &xsc);
            const struct {
                FloatTally tally;
                const maths::Extended& ours;
                const maths::Extended& theirs;
            } pairs[] = {
                {kSinExtended, es, xs}, {kCosExtended, ec, xc}, {kSinCosExtended, es, xss}, {kSinCosExtended, ec, xsc}};
            bool sinCosDiffers = false;
            for (const auto& p : pairs) {
                if (Same(p.ours, p.theirs))
                    continue;
                if (!Adjacent(p.ours, p.theirs))
                    t[kExtendedFar].Note(b, "%08X: %016llX 2^%d, x87 %016llX 2^%d", bits,
                                         static_cast<unsigned long long>(p.ours.significand), p.ours.exponent,
                                         static_cast<unsigned long long>(p.theirs.significand), p.theirs.exponent);
                if (p.tally == kSinCosExtended) {
                    if (!sinCosDiffers)
                        t[kSinCosExtended].Note(b, "%08X", bits);
                    sinCosDiffers = true;
                } else {
                    t[p.tally].Note(b, "%08X", bits);
                }
            }
            for (int i : {kSinExtended, kCosExtended, kSinCosExtended, kExtendedFar}) ++t[i].compared;
        }
    });
    std::printf("floats %08llX to %08llX against %s:\n", static_cast<unsigned long long>(first),
                static_cast<unsigned long long>(last), reference.name);
    for (int i = 0; i < kFloatTallies; ++i)
        if (extended || i <= kTan)
            totals[i].Print();
    bool same = true;
    for (int i : {kSin, kCos, kSinCos, kTan, kExtendedFar}) same = same && totals[i].differ == 0;
    return same ? 0 : 1;
}

// The generator is seeded per chunk, so that a set does not depend on the
// number of threads.
using Random = Arguments;

enum PairTally { kDouble, kFloat, kExtended, kUnexplained, kPairTallies };

void ComparePair(const Reference& reference, uint64_t key, double y, double x, std::vector<Tally>& t)
{
    const double ours = maths::Atan2(y, x), theirs = reference.atan2(y, x);
    ++t[kDouble].compared;
    ++t[kFloat].compared;
    const bool doublesDiffer = Bits(ours) != Bits(theirs);
    if (doublesDiffer)
        t[kDouble].Note(key, "(%a, %a): %a, %s %a", y, x, ours, reference.name, theirs);
    if (Bits(static_cast<float>(ours)) != Bits(static_cast<float>(theirs)))
        t[kFloat].Note(key, "(%a, %a): %a, %s %a", y, x, static_cast<double>(static_cast<float>(ours)), reference.name,
                       static_cast<double>(static_cast<float>(theirs)));
    if (!reference.atan2Extended || std::isnan(y) || std::isnan(x))
        return;
    const maths::Extended e = maths::X87Atan2(y, x), r = reference.atan2Extended(y, x);
    ++t[kExtended].compared;
    ++t[kUnexplained].compared;
    const bool extendedDiffer = !Same(e, r);
    if (extendedDiffer)
        t[kExtended].Note(key, "(%a, %a)", y, x);
    // A double may differ only where fpatan's own extended result is one
    // unit from the correctly rounded one.
    if ((doublesDiffer && !extendedDiffer) || (extendedDiffer && !Adjacent(e, r)))
        t[kUnexplained].Note(key, "(%a, %a): %016llX 2^%d, x87 %016llX 2^%d", y, x,
                             static_cast<unsigned long long>(e.significand), e.exponent,
                             static_cast<unsigned long long>(r.significand), r.exponent);
}

int ReportPairs(const Reference& reference, const char* set, std::vector<Tally>& totals)
{
    std::printf("atan2, %s, against %s:\n", set, reference.name);
    for (int i = 0; i < kPairTallies; ++i)
        if (reference.atan2Extended || i < kExtended)
            totals[i].Print();
    return totals[kFloat].differ == 0 && totals[kUnexplained].differ == 0 ? 0 : 1;
}

std::vector<Tally> PairTallies()
{
    std::vector<Tally> totals(kPairTallies);
    totals[kDouble].name = "atan2";
    totals[kFloat].name = "atan2, rounded to float as the game takes it";
    totals[kExtended].name = "fpatan, extended (informative)";
    totals[kUnexplained].name = "doubles differing beyond fpatan's own error";
    return totals;
}

// The enemy aims with atan2(dx, dz) of float differences of positions on the
// 64 x 64 field: every pair of a grid of step 1/64 over [-64, 64], every
// pair of step 1/4096 over [-1, 1] (the enemy next to the player), and
// random float pairs over [-70, 70].
int ProveGameAtan2(const Reference& reference, int threads, uint64_t randomPairs)
{
    std::vector<Tally> totals = PairTallies();
    constexpr uint64_t kSide = 8193, kRandomChunk = 1u << 16;
    const uint64_t randomChunks = (randomPairs + kRandomChunk - 1) / kRandomChunk;
    RunChunks(reference, threads, 2 * kSide + randomChunks, totals, [&](uint64_t chunk, std::vector<Tally>& t) {
        if (chunk < 2 * kSide) {
            const double step = chunk < kSide ? 1.0 / 64 : 1.0 / 4096;
            const double y = (static_cast<double>(chunk % kSide) - 4096) * step;
            for (uint64_t i = 0; i < kSide; ++i)
                ComparePair(reference, chunk * kSide + i, y, (static_cast<double>(i) - 4096) * step, t);
            return;
        }
        const uint64_t index = chunk - 2 * kSide;
        Random random{0xA7A2000000000000ull + index};
        const uint64_t n = index + 1 < randomChunks ? kRandomChunk : randomPairs - index * kRandomChunk;
        for (uint64_t i = 0; i < n; ++i) {
            const float dx = random.Uniform(-70.0, 70.0);
            ComparePair(reference, 2 * kSide * kSide + index * kRandomChunk + i, dx, random.Uniform(-70.0, 70.0), t);
        }
    });
    return ReportPairs(reference, "the enemy's aim", totals);
}

// Random pairs of finite doubles: half of every bit pattern, half with
// exponents at most 8 apart (where the angle is not just 0, π/2 or π or
// their neighbours).
int ProveRandomAtan2(const Reference& reference, int threads, uint64_t pairs)
{
    std::vector<Tally> totals = PairTallies();
    constexpr uint64_t kChunk = 1u << 16;
    const uint64_t chunks = (pairs + kChunk - 1) / kChunk;
    RunChunks(reference, threads, chunks, totals, [&](uint64_t chunk, std::vector<Tally>& t) {
        Random random{0xD0B1E00000000000ull + chunk};
        const uint64_t n = chunk + 1 < chunks ? kChunk : pairs - chunk * kChunk;
        for (uint64_t i = 0; i < n; ++i) {
            uint64_t a = random.Next(), b = random.Next();
            if (i % 2 == 1) {
                // b takes a's exponent, moved by -8 to 8.
                const int64_t exponent =
                    static_cast<int64_t>((a >> 52) & 0x7FF) + static_cast<int64_t>(random.Next() % 17) - 8;
                b = (b & 0x800FFFFFFFFFFFFFull) | (static_cast<uint64_t>(exponent & 0x7FF) << 52);
            }
            const double y = DoubleFrom(a), x = DoubleFrom(b);
            if (!std::isfinite(y) || !std::isfinite(x))
                continue;
            ComparePair(reference, chunk * kChunk + i, y, x, t);
        }
    });
    return ReportPairs(reference, "random finite doubles", totals);
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: crtprobe prove [--threads N] floats [FIRST LAST]\n"
                 "       crtprobe prove [--threads N] atan2-game [RANDOM_PAIRS]\n"
                 "       crtprobe prove [--threads N] atan2-random PAIRS\n");
    return 2;
}

}  // namespace

int Prove(int argc, char** argv)
{
#if !VALDRUNE_CRTPROBE_X87 && !defined(_WIN32)
    (void)argc;
    (void)argv;
    std::printf("crtprobe: SKIP: no x87 on this processor to compare with\n");
    return 77;
#else
    int threads = static_cast<int>(std::thread::hardware_concurrency());
    int i = 0;
    if (i + 1 < argc && std::strcmp(argv[i], "--threads") == 0) {
        threads = std::atoi(argv[i + 1]);
        i += 2;
    }
    if (threads < 1 || i >= argc)
        return Usage();
    const std::string what = argv[i++];
    const auto number = [&](int at, uint64_t fallback) {
        return at < argc ? std::strtoull(argv[at], nullptr, 0) : fallback;
    };
#ifdef _WIN32
    if (!EnterPlayState())
        return 1;
    playControlWord = ControlWord();
    std::printf("x87 control word with the device: %04X\n", static_cast<unsigned>(playControlWord));
#endif
    const auto start = std::chrono::steady_clock::now();
    int status;
    if (what == "floats" && (argc - i == 0 || argc - i == 2))
        status = ProveFloats(kReference, threads, number(i, 0), number(i + 1, 0xFFFFFFFFu));
    else if (what == "atan2-game" && argc - i <= 1)
        status = ProveGameAtan2(kReference, threads, number(i, 100000000u));
    else if (what == "atan2-random" && argc - i == 1)
        status = ProveRandomAtan2(kReference, threads, number(i, 0));
    else
        return Usage();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d threads, %.0f s\n", threads, seconds);
#ifdef _WIN32
    LeavePlayState();
#endif
    return status;
#endif
}

}  // namespace crtprobe
