#include "core/kit/PartitionedConvolver.h"
#include "core/kit/Float4.h"

#include <fftw3.h>

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <mutex>
#include <new>

namespace
{
struct FreeFloats
{
    void operator() (float* floats) const noexcept { fftwf_free (floats); }
};

using FftwFloats = std::unique_ptr<float, FreeFloats>;

/** Cleared floats aligned as the transforms want them; null when memory ran
    out. Every transformed array comes from here, so all share the alignment
    the plans were made for. */
FftwFloats allocateFloats (int count)
{
    FftwFloats floats (fftwf_alloc_real ((size_t) count));

    if (floats != nullptr)
        std::fill_n (floats.get(), count, 0.0f);

    return floats;
}

int nextPowerOfTwo (int value) noexcept
{
    int power = 1;

    while (power < value)
        power *= 2;

    return power;
}

int log2Of (int powerOfTwo) noexcept
{
    int bits = 0;

    while ((1 << bits) < powerOfTwo)
        ++bits;

    return bits;
}

/** The transforms of each size, made once per process and shared by every
    convolver: FFTW's planner is not safe to call from two threads at once,
    and a plan once made serves any arrays of its alignment. */
class PlanCache
{
public:
    static PlanCache& instance()
    {
        static PlanCache cache;
        return cache;
    }

    PlanCache() { keepFftwLoaded(); }

    /** The forward and inverse plans of a transform of fftSize (a power of
        two) samples; false when they could not be made. */
    bool plansFor (int fftSize, fftwf_plan& forward, fftwf_plan& inverse)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        auto& pair = plans[(size_t) log2Of (fftSize)];

        if (pair.forward == nullptr || pair.inverse == nullptr)
            makePlans (fftSize, pair);

        forward = pair.forward;
        inverse = pair.inverse;
        return forward != nullptr && inverse != nullptr;
    }

    ~PlanCache()
    {
        const std::lock_guard<std::mutex> lock (mutex);

        for (auto& pair : plans)
            destroyPlans (pair);
    }

private:
    /** FFTW keeps its planner, and all it has learnt, inside its library for
        the rest of the process. Where this code is a plug-in that the host
        unloads, FFTW's library would go with it and take the planner's
        memory out of every reach, a little more lost with every load; kept
        loaded, the next load plans with the same planner. */
    static void keepFftwLoaded()
    {
        Dl_info library {};
        if (dladdr (reinterpret_cast<void*> (&fftwf_execute), &library) != 0 && library.dli_fname != nullptr)
            dlopen (library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }

    struct PlanPair
    {
        fftwf_plan forward = nullptr;
        fftwf_plan inverse = nullptr;
    };

    /** Estimated, not measured: measuring the sizes a room needs would
        take longer than the whole of a first prepare may. */
    static constexpr unsigned planningRigour = FFTW_ESTIMATE;

    static void makePlans (int fftSize, PlanPair& pair)
    {
        destroyPlans (pair);

        // Out of place: FFTW's real transforms in place borrow a buffer
        // from the heap on every execution.
        auto real = allocateFloats (fftSize);
        auto* complex = fftwf_alloc_complex ((size_t) (fftSize / 2 + 1));

        if (real != nullptr && complex != nullptr)
        {
            pair.forward = fftwf_plan_dft_r2c_1d (fftSize, real.get(), complex, planningRigour);
            pair.inverse = fftwf_plan_dft_c2r_1d (fftSize, complex, real.get(), planningRigour);
        }

        fftwf_free (complex);
    }

    static void destroyPlans (PlanPair& pair)
    {
        if (pair.forward != nullptr)
            fftwf_destroy_plan (pair.forward);

        if (pair.inverse != nullptr)
            fftwf_destroy_plan (pair.inverse);

        pair = {};
    }

    std::array<PlanPair, 31> plans {};
    std::mutex mutex;
};

/** result = base + a * b, bin by bin, for spectra of interleaved complex
    values in aligned arrays; numFloats is a multiple of four. result may be
    base. */
void multiplyAdd (float* result, const float* base, const float* a, const float* b, int numFloats) noexcept
{
    for (int i = 0; i < numFloats; i += 4)
    {
        const Float4 sum = _mm_load_ps (base + i) + multiplyComplexPairs (_mm_load_ps (a + i), _mm_load_ps (b + i));
        _mm_store_ps (result + i, sum.v);
    }
}

fftwf_complex* asComplex (float* floats) noexcept { return reinterpret_cast<fftwf_complex*> (floats); }

/** The smallest head partition: below it a transform costs more in calls
    than in arithmetic. */
constexpr int smallestHead = 32;

/** Each stage's partitions are this many times its predecessor's. */
constexpr int stageGrowth = 4;

constexpr int maxStages = 24;
} // namespace

struct PartitionedConvolver::Stage
{
    int partitionSize = 0;
    int offset = 0;        // where in the response the stage begins
    int numPartitions = 0;
    int spectrumFloats = 0; // one spectrum's stride, padded for alignment
    int binFloats = 0;      // the floats of one spectrum that are multiplied
    int filled = 0;         // samples of the current block
    int newest = 0;         // the input spectra ring's latest entry
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
    FftwFloats frame;                                      // the previous block, then the current one
    FftwFloats inputSpectra;                               // a ring of numPartitions spectra
    std::array<FftwFloats, maxChannels> responseSpectra;   // numPartitions spectra per channel
    std::array<FftwFloats, maxChannels> olderPartitions;   // the head's: the current block's share of older input

    int slot (int index) const noexcept { return ((index % numPartitions) + numPartitions) % numPartitions; }
    float* inputSpectrum (int index) const noexcept { return inputSpectra.get() + slot (index) * spectrumFloats; }
    float* responseSpectrum (int channel, int k) const noexcept
    {
        return responseSpectra[(size_t) channel].get() + k * spectrumFloats;
    }
};

struct PartitionedConvolver::Buffers
{
    FftwFloats spectrum; // the largest stage's spectrum, to sum into
    FftwFloats time;     // the largest stage's transform, in time
    std::array<FftwFloats, maxChannels> ring; // the tail's output, ahead of time
};

PartitionedConvolver::PartitionedConvolver() noexcept = default;
PartitionedConvolver::~PartitionedConvolver() = default;

bool PartitionedConvolver::buildStages (int length, int headSize)
{
    struct Layout
    {
        int partitionSize, offset, numPartitions;
    };

    std::array<Layout, maxStages> layout {};
    int count = 0;
    int size = headSize;
    int offset = 0;

    while (count < maxStages)
    {
        const int nextSize = std::min (size * stageGrowth, std::max (largestPartition, headSize));

        // A stage may start no earlier than its own partition size: its
        // first block of input is then complete before its output is due.
        const int nextOffset = std::max (nextSize, offset + size);
        const bool isLast = nextSize == size || nextOffset >= length || count + 1 == maxStages;
        const int end = isLast ? length : nextOffset;

        layout[(size_t) count++] = { size, offset, (end - offset + size - 1) / size };

        if (isLast)
            break;

        size = nextSize;
        offset = nextOffset;
    }

    stages.reset (new (std::nothrow) Stage[(size_t) count]);

    if (stages == nullptr)
        return false;

    numStages = count;

    for (int s = 0; s < count; ++s)
    {
        auto& stage = stages[(size_t) s];
        stage.partitionSize = layout[(size_t) s].partitionSize;
        stage.offset = layout[(size_t) s].offset;
        stage.numPartitions = layout[(size_t) s].numPartitions;
        stage.binFloats = 2 * (stage.partitionSize + 2); // the bins up to Nyquist, rounded to an even count
        stage.spectrumFloats = (stage.binFloats + 15) / 16 * 16;
    }

    return true;
}

bool PartitionedConvolver::prepare (const float* const* response, int channels, int length, int blockSize)
{
    prepared = false;
    stages.reset();
    numStages = 0;
    buffers.reset();

    if (response == nullptr || channels < 1 || channels > maxChannels || length < 1 || blockSize < 1)
        return false;

    numChannels = channels;

    if (! buildStages (length, std::max (smallestHead, nextPowerOfTwo (blockSize))))
        return false;

    buffers.reset (new (std::nothrow) Buffers());

    if (buffers == nullptr)
        return false;

    const auto& last = stages[(size_t) (numStages - 1)];
    buffers->spectrum = allocateFloats (last.spectrumFloats);
    buffers->time = allocateFloats (2 * last.partitionSize);

    if (buffers->spectrum == nullptr || buffers->time == nullptr)
        return false;

    const int ringSize = nextPowerOfTwo (last.offset + last.partitionSize);
    ringMask = ringSize - 1;

    for (int c = 0; c < numChannels; ++c)
        if ((buffers->ring[(size_t) c] = allocateFloats (ringSize)) == nullptr)
            return false;

    for (int s = 0; s < numStages; ++s)
    {
        auto& stage = stages[(size_t) s];
        const int fftSize = 2 * stage.partitionSize;

        if (! PlanCache::instance().plansFor (fftSize, stage.forward, stage.inverse))
            return false;

        stage.frame = allocateFloats (fftSize);
        stage.inputSpectra = allocateFloats (stage.numPartitions * stage.spectrumFloats);

        if (stage.frame == nullptr || stage.inputSpectra == nullptr)
            return false;

        for (int c = 0; c < numChannels; ++c)
        {
            auto& spectra = stage.responseSpectra[(size_t) c];

            if ((spectra = allocateFloats (stage.numPartitions * stage.spectrumFloats)) == nullptr)
                return false;

            if (s == 0 && (stage.olderPartitions[(size_t) c] = allocateFloats (stage.spectrumFloats)) == nullptr)
                return false;

            // Each partition zero-padded to the transform's length, scaled
            // by the inverse transform's missing 1/N.
            const float scale = 1.0f / (float) fftSize;

            for (int k = 0; k < stage.numPartitions; ++k)
            {
                float* time = buffers->time.get();
                const int begin = stage.offset + k * stage.partitionSize;
                const int taken = std::max (0, std::min (stage.partitionSize, length - begin));
                std::fill_n (time, fftSize, 0.0f);

                for (int i = 0; i < taken; ++i)
                    time[i] = response[c][begin + i] * scale;

                fftwf_execute_dft_r2c (stage.forward, time, asComplex (stage.responseSpectrum (c, k)));
            }
        }
    }

    reset();
    prepared = true;
    return true;
}

void PartitionedConvolver::reset() noexcept
{
    ringRead = 0;

    for (int s = 0; s < numStages; ++s)
    {
        auto& stage = stages[(size_t) s];
        stage.filled = 0;
        stage.newest = 0;

        if (stage.frame != nullptr)
            std::fill_n (stage.frame.get(), 2 * stage.partitionSize, 0.0f);

        if (stage.inputSpectra != nullptr)
            std::fill_n (stage.inputSpectra.get(), stage.numPartitions * stage.spectrumFloats, 0.0f);

        for (auto& older : stage.olderPartitions)
            if (older != nullptr)
                std::fill_n (older.get(), stage.spectrumFloats, 0.0f);
    }

    if (buffers != nullptr)
        for (auto& ring : buffers->ring)
            if (ring != nullptr)
                std::fill_n (ring.get(), ringMask + 1, 0.0f);
}

void PartitionedConvolver::process (const float* input, float* const* outputs, int numOutputs, int numSamples) noexcept
{
    if (! prepared)
    {
        for (int c = 0; c < numOutputs; ++c)
            std::fill_n (outputs[c], std::max (0, numSamples), 0.0f);

        return;
    }

    const int written = std::min (numOutputs, numChannels);
    auto& head = stages[0];

    // In pieces that end where the head's blocks end; every stage's
    // partition is a multiple of the head's, so its blocks end there too.
    for (int done = 0; done < numSamples;)
    {
        const int start = head.filled;
        const int count = std::min (numSamples - done, head.partitionSize - start);

        // The input is taken before any output is written: they may share.
        for (int s = 0; s < numStages; ++s)
        {
            auto& stage = stages[(size_t) s];
            std::copy_n (input + done, count, stage.frame.get() + stage.partitionSize + stage.filled);
            stage.filled += count;
        }

        float* piece[maxChannels] = {};

        for (int c = 0; c < written; ++c)
            piece[c] = outputs[c] + done;

        convolveHead (piece, written, start, count);
        addTailOutput (piece, written, count);

        if (head.filled == head.partitionSize)
            completeHeadBlock (written);

        for (int s = 1; s < numStages; ++s)
            if (stages[(size_t) s].filled == stages[(size_t) s].partitionSize)
                completeTailBlock (stages[(size_t) s], written);

        done += count;
    }
}

void PartitionedConvolver::convolveHead (float* const* outputs, int numOutputs, int start, int numSamples) noexcept
{
    auto& head = stages[0];

    // The block so far, the rest of it still zero, goes in the slot of the
    // oldest spectrum: the older partitions' sum no longer needs that one.
    float* current = head.inputSpectrum (head.newest + 1);
    fftwf_execute_dft_r2c (head.forward, head.frame.get(), asComplex (current));

    float* sum = buffers->spectrum.get();
    float* time = buffers->time.get();

    for (int c = 0; c < numOutputs; ++c)
    {
        multiplyAdd (sum, head.olderPartitions[(size_t) c].get(), current, head.responseSpectrum (c, 0), head.binFloats);
        fftwf_execute_dft_c2r (head.inverse, asComplex (sum), time);
        std::copy_n (time + head.partitionSize + start, numSamples, outputs[c]);
    }
}

void PartitionedConvolver::completeHeadBlock (int numOutputs) noexcept
{
    auto& head = stages[0];
    head.newest = head.slot (head.newest + 1);

    // What every older block contributes to the next one, summed now so
    // that the calls within that block transform only its own input.
    for (int c = 0; c < numOutputs; ++c)
    {
        float* older = head.olderPartitions[(size_t) c].get();
        std::fill_n (older, head.spectrumFloats, 0.0f);

        for (int k = 1; k < head.numPartitions; ++k)
            multiplyAdd (older, older, head.inputSpectrum (head.newest - (k - 1)), head.responseSpectrum (c, k), head.binFloats);
    }

    float* frame = head.frame.get();
    std::copy_n (frame + head.partitionSize, head.partitionSize, frame);
    std::fill_n (frame + head.partitionSize, head.partitionSize, 0.0f);
    head.filled = 0;
}

void PartitionedConvolver::completeTailBlock (Stage& stage, int numOutputs) noexcept
{
    stage.newest = stage.slot (stage.newest + 1);
    fftwf_execute_dft_r2c (stage.forward, stage.frame.get(), asComplex (stage.inputSpectrum (stage.newest)));

    float* sum = buffers->spectrum.get();
    float* time = buffers->time.get();
    const int size = stage.partitionSize;

    // The block just completed began `size` samples ago; the stage's share
    // of the output is due from `offset` samples after that.
    const int due = ringRead + stage.offset - size;

    for (int c = 0; c < numOutputs; ++c)
    {
        std::fill_n (sum, stage.spectrumFloats, 0.0f);

        for (int k = 0; k < stage.numPartitions; ++k)
            multiplyAdd (sum, sum, stage.inputSpectrum (stage.newest - k), stage.responseSpectrum (c, k), stage.binFloats);

        fftwf_execute_dft_c2r (stage.inverse, asComplex (sum), time);
        float* ring = buffers->ring[(size_t) c].get();

        for (int i = 0; i < size; ++i)
            ring[(due + i) & ringMask] += time[size + i];
    }

    float* frame = stage.frame.get();
    std::copy_n (frame + size, size, frame);
    stage.filled = 0;
}

void PartitionedConvolver::addTailOutput (float* const* outputs, int numOutputs, int numSamples) noexcept
{
    if (numStages < 2)
        return;

    for (int c = 0; c < numOutputs; ++c)
    {
        float* ring = buffers->ring[(size_t) c].get();

        for (int i = 0; i < numSamples; ++i)
        {
            float& due = ring[(ringRead + i) & ringMask];
            outputs[c][i] += due;
            due = 0.0f;
        }
    }

    ringRead = (ringRead + numSamples) & ringMask;
}
