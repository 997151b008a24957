// Throughput of the four-lane kit against the scalar library it replaces.
// Every maths figure is per value: a four-lane call counts four items. The
// filter and delay figures count steps, each of which carries four lanes.

#include "core/kit/Biquad4.h"
#include "core/kit/DelayLine4.h"
#include "core/kit/Float4.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
    // Times each four-lane maths function beside its standard-library counterpart over the same
    // arguments, then a filter and a delay line that run on their own output. The maths inputs are
    // filled before the timed loop starts, so only the calls, loads and stores are measured. The
    // length must stay a multiple of four, because runFourLane moves four floats at every step:
    // with 4098, the step at 4096 would reach past the vectors' end.
    constexpr int valuesPerRun = 4096;

    std::vector<float> makeArguments (float low, float high)
    {
        std::vector<float> values (valuesPerRun);
        // The range is half open: from -10 to 10 the step is 20 / 4096, about 0.0049, so the last
        // value is about 9.995 and high itself is not reached.
        for (int i = 0; i < valuesPerRun; ++i)
            values[(size_t) i] = low + (high - low) * (float) i / (float) valuesPerRun;
        return values;
    }

    template <typename Function>
    void runFourLane (benchmark::State& state, Function function, float low, float high)
    {
        const auto arguments = makeArguments (low, high);
        std::vector<float> results (valuesPerRun);
        for (auto _ : state)
        {
            for (int i = 0; i < valuesPerRun; i += 4)
                _mm_storeu_ps (results.data() + i, function (_mm_loadu_ps (arguments.data() + i)).v);
            // Handing over the pointer and then clobbering memory makes the compiler treat the
            // results as read, so it cannot drop the stores or the calls behind them.
            benchmark::DoNotOptimize (results.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed (state.iterations() * valuesPerRun);
    }

    template <typename Function>
    void runScalar (benchmark::State& state, Function function, float low, float high)
    {
        const auto arguments = makeArguments (low, high);
        std::vector<float> results (valuesPerRun);
        for (auto _ : state)
        {
            for (int i = 0; i < valuesPerRun; ++i)
                results[(size_t) i] = function (arguments[(size_t) i]);
            benchmark::DoNotOptimize (results.data());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed (state.iterations() * valuesPerRun);
    }
}

static void sin4Values (benchmark::State& s)     { runFourLane (s, [] (const Float4& x) { return sin4 (x); }, -10.0f, 10.0f); }
static void stdSinValues (benchmark::State& s)   { runScalar (s, [] (float x) { return std::sin (x); }, -10.0f, 10.0f); }
static void cos4Values (benchmark::State& s)     { runFourLane (s, [] (const Float4& x) { return cos4 (x); }, -10.0f, 10.0f); }
static void stdCosValues (benchmark::State& s)   { runScalar (s, [] (float x) { return std::cos (x); }, -10.0f, 10.0f); }
static void exp4Values (benchmark::State& s)     { runFourLane (s, [] (const Float4& x) { return exp4 (x); }, -20.0f, 20.0f); }
static void stdExpValues (benchmark::State& s)   { runScalar (s, [] (float x) { return std::exp (x); }, -20.0f, 20.0f); }
// The range starts above zero because a logarithm needs a positive argument. The step is about
// 0.244, so the second argument is already about 0.245.
static void log4Values (benchmark::State& s)     { runFourLane (s, [] (const Float4& x) { return log4 (x); }, 0.001f, 1000.0f); }
static void stdLogValues (benchmark::State& s)   { runScalar (s, [] (float x) { return std::log (x); }, 0.001f, 1000.0f); }

BENCHMARK (sin4Values);
BENCHMARK (stdSinValues);
BENCHMARK (cos4Values);
BENCHMARK (stdCosValues);
BENCHMARK (exp4Values);
BENCHMARK (stdExpValues);
BENCHMARK (log4Values);
BENCHMARK (stdLogValues);

/** Samples per second of one four-lane filter: each step filters four lanes. */
static void biquad4Samples (benchmark::State& state)
{
    Biquad4 filter;
    filter.setCoefficients (Biquad4::makeLowPass (splat (44100.0f), make (500.0f, 2000.0f, 8000.0f, 15000.0f)));
    Float4 x = make (0.1f, 0.2f, 0.3f, 0.4f);

    for (auto _ : state)
    {
        // Each output becomes the next input, so a step has to wait for the one before it, and the
        // figure includes that wait.
        for (int i = 0; i < valuesPerRun; ++i)
            x = filter.processSample (x) + 0.001f;
        // The last x depends on the whole chain of steps, so keeping it alone keeps them all.
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * valuesPerRun);
}

/** Samples per second of a four-lane comb step: read, write, advance. */
static void delayLine4Samples (benchmark::State& state)
{
    DelayLine4 line;
    line.setSize (64000);
    line.setDelay (make (149.37f, 301.5f, 977.25f, 2011.0f));
    Float4 x = splat (0.5f);

    for (auto _ : state)
    {
        for (int i = 0; i < valuesPerRun; ++i)
        {
            const Float4 read = line.readInterpolated();
            // Here x still holds half of the previous step's read, or 0.5 on the very first step,
            // as it is reassigned only after the write.
            line.write (read * 0.6878f + x);
            line.advance();
            x = read * 0.5f;
        }
        benchmark::DoNotOptimize (x);
    }
    state.SetItemsProcessed (state.iterations() * valuesPerRun);
}

BENCHMARK (biquad4Samples);
BENCHMARK (delayLine4Samples);

BENCHMARK_MAIN();
