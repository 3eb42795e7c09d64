// Compression speed of a 256 KB image banked as cartpack banks it, for the fast search and the
// exhaustive one it must agree with.
#include "dzip.h"
#include "dzip_inputs.h"
#include "dzip_oracle.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

// Times two compressors over the same generated images, each image cut into eight banks of 32768
// bytes that are packed independently. The benchmark argument is an Input value, which selects
// both the data and the label. Inputs are built before the timed loop from fixed seeds, so runs
// and both searches see identical bytes. Custom statistics then reduce the repetitions to the best
// time and, for the fast search, the best rate.
constexpr std::size_t IMAGE = 262144;
constexpr std::size_t BANK = 32768;

// The order matters: name_of indexes its table by these values, and the fast benchmark runs from
// the first to the last. A new kind needs a name at the same place and a case in make_input, whose
// default is PERIOD_4096.
enum Input {
    MIXED,
    ZEROS,
    RANDOM,
    TEXT,
    CODE,
    ALPHABET2,
    ALPHABET4,
    ZERO_RUNS_WITH_MARKS,
    SPARSE_PIXELS,
    SPARSE,
    PERIOD_4096
};

Bytes make_input(int kind) {
    switch (kind) {
    case MIXED: return mixed_image(IMAGE, 1);
    case ZEROS: return Bytes(IMAGE, 0);
    case RANDOM: return random_bytes(IMAGE, 2);
    case TEXT: return text_like(IMAGE, 3);
    case CODE: return code_like(IMAGE, 4);
    case ALPHABET2: return small_alphabet(IMAGE, 2, 5);
    case ALPHABET4: return small_alphabet(IMAGE, 4, 5);
    case ZERO_RUNS_WITH_MARKS: {
        Bytes b(IMAGE, 0);
        std::mt19937 rng(6);
        // Steps of 1 to 300 starting at index 0, so the first byte is always a mark and
        // neighbouring marks have at most 299 zeros between them.
        for (std::size_t i = 0; i < b.size(); i += 1 + rng() % 300)
            b[i] = 1;
        return b;
    }
    case SPARSE_PIXELS: { // zero bytes with a random byte every 1 to 40
        Bytes b(IMAGE, 0);
        std::mt19937 rng(8);
        for (std::size_t i = 0; i < b.size(); i += 1 + rng() % 40)
            b[i] = std::uint8_t(rng());
        return b;
    }
    case SPARSE: { // zero bytes with a random byte every 1 to 10
        Bytes b(IMAGE, 0);
        std::mt19937 rng(9);
        for (std::size_t i = 0; i < b.size(); i += 1 + rng() % 10)
            b[i] = std::uint8_t(rng());
        return b;
    }
    default: return periodic(IMAGE, 4096, 7);
    }
}

const char *name_of(int kind) {
    static const char *names[] = {"mixed",         "zeros",     "random",    "text",
                                  "code",          "alphabet2", "alphabet4", "zero_runs_with_marks",
                                  "sparse_pixels", "sparse",    "period4096"};
    return names[kind];
}

void fast_search(benchmark::State &state) {
    const Bytes input = make_input(int(state.range(0)));
    // One buffer sized for a single bank is enough, as each bank overwrites the one before; only
    // the sizes are added up.
    Bytes out(std::size_t(dzip_bound(BANK)));
    std::size_t packed = 0;
    for (auto _ : state) {
        // Reset on each pass so that the label shows the packed size of one image, not of all
        // iterations.
        packed = 0;
        for (std::size_t at = 0; at < input.size(); at += BANK)
            packed += std::size_t(mydzip(out.data(), input.data() + at, std::int32_t(BANK)));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * input.size()));
    state.SetLabel(std::string(name_of(int(state.range(0)))) + ", packed " +
                   std::to_string(packed));
}

void exhaustive_search(benchmark::State &state) {
    const Bytes input = make_input(int(state.range(0)));
    for (auto _ : state) {
        for (std::size_t at = 0; at < input.size(); at += BANK) {
            // dzip_exhaustive is given a whole Bytes, so each bank is copied out first, and that
            // copy is part of the measured time.
            Bytes bank(input.begin() + std::ptrdiff_t(at),
                       input.begin() + std::ptrdiff_t(at + BANK));
            benchmark::DoNotOptimize(dzip_exhaustive(bank).data());
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * input.size()));
    state.SetLabel(name_of(int(state.range(0))));
}

// The machine is shared, so the fastest of several repetitions is the figure to compare: the
// "min" row gives its time, the "max" row its bytes per second.
double fastest(const std::vector<double> &times) {
    return *std::min_element(times.begin(), times.end());
}
// A separate function is needed because the smallest rate belongs to the slowest repetition.
double highest(const std::vector<double> &rates) {
    return *std::max_element(rates.begin(), rates.end());
}

} // namespace

BENCHMARK(fast_search)
    ->DenseRange(MIXED, PERIOD_4096)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ComputeStatistics("min", fastest)
    ->ComputeStatistics("max", highest)
    ->ReportAggregatesOnly(true);
// One iteration per repetition fixes the work at eight banks, and only three inputs are run.
BENCHMARK(exhaustive_search)
    ->Arg(MIXED)
    ->Arg(ZEROS)
    ->Arg(RANDOM)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(2)
    ->ComputeStatistics("min", fastest)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
