// What every effect owes the delay line, whatever it does to the sound: finite output at every
// rate (under its own ceiling where it has one), a block path that gives what the per-sample path
// gives, no bad sample kept in its state, and an empty block that changes nothing. One table row
// per effect; a row states only where an effect's stress or checks differ from the others'.

#include "EffectStress.h"

#include "engine/effects/Asperity.h"
#include "engine/effects/BBSaturation.h"
#include "engine/effects/BitCrush.h"
#include "engine/effects/BucketBrigade.h"
#include "engine/effects/Compander.h"
#include "engine/effects/Downsampler.h"
#include "engine/effects/DynamicLowShelf.h"
#include "engine/effects/Foldback.h"
#include "engine/effects/LooseCable.h"
#include "engine/effects/MildOverdrive.h"
#include "engine/effects/Overdrive.h"
#include "engine/effects/RFEnvelope.h"
#include "engine/effects/Spring.h"
#include "engine/effects/Tape.h"
#include "engine/effects/Tube.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

// Runs at every rate, for each amount: blocks of noise, then the feedback loop, on one instance.
struct Stress
{
    std::vector<float> amounts { 0.01f, 1.0f };
    double blockSeconds = 0.5; // 0: no block run
    float blockNoise = 2.0f;
    double loopSeconds = 0.5; // 0: no feedback loop
    float loopFeedback = 1.5f;
};

// Two instances prepared alike, one fed by block and one by sample.
struct BlockMatch
{
    double sampleRate = 48000.0;
    float amount = 0.5f;
    float laterAmount = 0.8f; // NaN: none (no ramp in flight)
    int blockSize = 64;
    int blocks = 8;
    juce::int64 noiseSeed = 5;
    float level = 1.0f;
    float tolerance = 1.0e-4f;
    juce::int64 effectSeed = 7;
};

// Bad samples, then a steady input that must come out finite, then a reset after which the
// effect must answer exactly as a fresh one.
struct Recovery
{
    float amount = 0.7f;
    std::vector<std::pair<float, float>> badSamples { { notANumber, infinity } };
    bool firstBadSampleGivesFiniteOutput = false;
    float steadyLeft = 0.25f, steadyRight = 0.25f;
    int steadySamples = 1000;
    int settlingSamples = 0; // outputs of the steady input not yet required to be finite
    bool resetRestoresFreshState = true;
    float sineStep = 0.01f, rightConstant = 0.3f, rightSineFactor = 0.0f;
    int comparedSamples = 2000;
    juce::int64 seed = 3, freshSeed = 9;
};

struct EffectCase
{
    std::string name;
    std::function<std::unique_ptr<Fx> (double sampleRate, float amount)> make;
    std::function<void (Fx&, juce::int64)> reseed;  // for effects that draw random numbers
    std::function<float (const Fx&)> ceiling;       // for effects with a ceiling of their own
    Stress stress;
    BlockMatch match;
    Recovery recovery;
};

// Set to the amount, then prepared, as the multieffect does: every ramp starts at its setting.
template <typename Effect>
std::unique_ptr<Fx> preparedAt (double sampleRate, float amount)
{
    auto fx = std::make_unique<Effect>();
    fx->setAmount (amount);
    fx->prepare (sampleRate, 512);
    return fx;
}

// Prepared, then set to the amount (an effect with filters of its own: as its own tests make it).
template <typename Effect>
std::unique_ptr<Fx> setAfterPrepare (double sampleRate, float amount)
{
    auto fx = std::make_unique<Effect>();
    fx->prepare (sampleRate, 512);
    fx->setAmount (amount);
    return fx;
}

template <typename Effect>
EffectCase effectCase (const std::string& name)
{
    EffectCase c;
    c.name = name;
    c.make = preparedAt<Effect>;
    return c;
}

EffectCase asperity()
{
    auto c = effectCase<Asperity> ("Asperity");
    c.reseed = [] (Fx& fx, juce::int64 seed) { static_cast<Asperity&> (fx).setRandomSeed (seed); };
    // Filtered uniform noise stays well inside ±1, so the gain stays below 1 + 13 × 1.25.
    c.ceiling = [] (const Fx&) { return 17.25f; };
    c.stress = { { 1.0f }, 2.0, 1.0f, 0.0, 0.0f };
    return c;
}

EffectCase bbSaturation()
{
    auto c = effectCase<BBSaturation> ("BBSaturation");
    // Its tangent lines grow without bound: above unity gain in a loop it diverges on its own
    // (inside "Bucket" the fold-back bounds it).
    c.stress.loopSeconds = 0.0;
    return c;
}

EffectCase bucketBrigade()
{
    auto c = effectCase<BucketBrigade> ("BucketBrigade");
    c.ceiling = [] (const Fx& fx) {
        return effect_stress::foldbackCeiling (static_cast<const BucketBrigade&> (fx).getFoldback());
    };
    c.stress.blockNoise = 4.0f;
    c.match = { 48000.0, 0.7f, 0.3f, 200, 20, 21, 0.8f, 1.0e-4f };
    c.recovery.amount = 0.8f;
    c.recovery.firstBadSampleGivesFiniteOutput = true;
    c.recovery.steadyLeft = c.recovery.steadyRight = 0.4f;
    c.recovery.steadySamples = 500;
    c.recovery.sineStep = 0.05f;
    c.recovery.rightConstant = -0.2f;
    return c;
}

EffectCase tape()
{
    auto c = effectCase<Tape> ("Tape");
    c.make = setAfterPrepare<Tape>;
    c.reseed = [] (Fx& fx, juce::int64 seed) { static_cast<Tape&> (fx).setRandomSeed (seed); };
    c.ceiling = [] (const Fx& fx) { return effect_stress::tapeCeiling (static_cast<const Tape&> (fx)); };
    c.match = { 48000.0, 0.6f, notANumber, 256, 20, 8, 0.8f, 1.0e-4f };
    return c;
}

EffectCase dynamicLowShelf()
{
    auto c = effectCase<DynamicLowShelf> ("DynamicLowShelf");
    c.make = setAfterPrepare<DynamicLowShelf>;
    c.ceiling = [] (const Fx&) { return 10.0f; }; // a convex mix of inputs never exceeds them
    c.stress = { { 1.0f }, 0.0, 0.0f, 1.0, 0.9f };
    c.recovery.badSamples = { { notANumber, infinity }, { 1.0e30f, -1.0e30f } };
    c.recovery.steadyLeft = 0.3f;
    c.recovery.steadyRight = -0.3f;
    c.recovery.steadySamples = 100;
    c.recovery.sineStep = 0.1f;
    c.recovery.rightConstant = 0.0f;
    c.recovery.rightSineFactor = 0.5f;
    c.recovery.comparedSamples = 1000;
    return c;
}

EffectCase mildOverdrive()
{
    auto c = effectCase<MildOverdrive> ("MildOverdrive");
    c.match = { 44100.0, 0.2f, 0.6f, 64, 8, 3, 1.0f, 1.0e-5f }; // ramps: the first blocks go by sample
    return c;
}

EffectCase overdrive()
{
    auto c = effectCase<Overdrive> ("Overdrive");
    c.match = { 48000.0, 0.3f, notANumber, 64, 1, 7, 1.0f, 1.0e-6f };
    return c;
}

EffectCase spring()
{
    auto c = effectCase<Spring> ("Spring");
    c.match = { 44100.0, 0.4f, notANumber, 128, 4, 11, 1.0f, 1.0e-4f };
    return c;
}

EffectCase tube()
{
    auto c = effectCase<Tube> ("Tube");
    // Switched on to 0.7: the first blocks cover the 5 ms ramp (per-sample fallback), the later
    // ones the steady state.
    c.match = { 48000.0, 0.0f, 0.7f, 64, 8, 7, 1.0f, 1.0e-5f };
    return c;
}

EffectCase downsampler()
{
    auto c = effectCase<Downsampler> ("Downsampler");
    // It holds the sample it took, a bad one too, for at most 99 more samples, also across a reset.
    c.recovery.settlingSamples = 100;
    c.recovery.resetRestoresFreshState = false;
    return c;
}

std::vector<EffectCase> allEffects()
{
    return { asperity(),
             bbSaturation(),
             effectCase<BitCrush> ("BitCrush"),
             bucketBrigade(),
             effectCase<Compander> ("Compander"),
             downsampler(),
             dynamicLowShelf(),
             effectCase<Foldback> ("Foldback"),
             effectCase<LooseCable> ("LooseCable"),
             mildOverdrive(),
             overdrive(),
             effectCase<RFEnvelope> ("RFEnvelope"),
             spring(),
             tape(),
             tube() };
}

void PrintTo (const EffectCase& c, std::ostream* os)
{
    *os << c.name;
}

class EffectPropertiesTest : public ::testing::TestWithParam<EffectCase>
{
protected:
    std::unique_ptr<Fx> make (double sampleRate, float amount, juce::int64 seed) const
    {
        auto fx = GetParam().make (sampleRate, amount);
        if (GetParam().reseed)
            GetParam().reseed (*fx, seed);
        return fx;
    }

    float ceilingOf (const Fx& fx) const
    {
        return GetParam().ceiling ? GetParam().ceiling (fx) : std::numeric_limits<float>::max();
    }
};

TEST_P (EffectPropertiesTest, FiniteAndUnderItsCeilingAtEveryRate)
{
    const auto& stress = GetParam().stress;

    for (const auto rate : effect_stress::allSampleRates())
    {
        for (const auto amount : stress.amounts)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, amount " + juce::String (amount));
            auto fx = make (rate, amount, 42);
            const auto ceiling = ceilingOf (*fx);

            if (stress.blockSeconds > 0.0)
            {
                const auto blocks = effect_stress::runBlocks (*fx, rate, stress.blockSeconds, 512, stress.blockNoise);
                EXPECT_TRUE (blocks.allFinite);
                EXPECT_LT (blocks.peak, ceiling);
            }

            if (stress.loopSeconds > 0.0)
            {
                const auto loop =
                    effect_stress::runFeedbackLoop (*fx, rate, stress.loopSeconds, stress.loopFeedback, 1.0f);
                EXPECT_TRUE (loop.allFinite);
                EXPECT_LT (loop.peak, ceiling);
            }
        }
    }
}

TEST_P (EffectPropertiesTest, BlockPathMatchesSamplePath)
{
    const auto& m = GetParam().match;
    auto byBlock = make (m.sampleRate, m.amount, m.effectSeed);
    auto bySample = make (m.sampleRate, m.amount, m.effectSeed);

    if (! std::isnan (m.laterAmount))
        for (auto* fx : { byBlock.get(), bySample.get() })
            fx->setAmount (m.laterAmount); // both ramp the same way

    EXPECT_LT (
        effect_stress::blockVersusSampleDifference (*byBlock, *bySample, m.blockSize, m.blocks, m.noiseSeed, m.level),
        m.tolerance);
}

TEST_P (EffectPropertiesTest, BadSamplesDoNotStickAndResetRestoresAFreshState)
{
    const auto& rec = GetParam().recovery;
    auto fx = make (44100.0, rec.amount, rec.seed);

    for (size_t k = 0; k < rec.badSamples.size(); ++k)
    {
        auto [l, r] = rec.badSamples[k];
        fx->processSample (&l, &r);
        if (k == 0 && rec.firstBadSampleGivesFiniteOutput)
        {
            EXPECT_TRUE (std::isfinite (l) && std::isfinite (r));
        }
    }

    for (int i = 0; i < rec.steadySamples; ++i)
    {
        auto l = rec.steadyLeft, r = rec.steadyRight;
        fx->processSample (&l, &r);
        if (i >= rec.settlingSamples)
        {
            ASSERT_TRUE (std::isfinite (l) && std::isfinite (r)) << i;
        }
    }

    if (! rec.resetRestoresFreshState)
        return;

    fx->reset();
    if (GetParam().reseed)
        GetParam().reseed (*fx, rec.freshSeed);
    auto fresh = make (44100.0, rec.amount, rec.freshSeed);

    for (int i = 0; i < rec.comparedSamples; ++i)
    {
        const auto x = std::sin (rec.sineStep * (float) i);
        float a[2] = { x, rec.rightConstant + rec.rightSineFactor * x };
        float b[2] = { a[0], a[1] };
        fx->processSample (a, a + 1);
        fresh->processSample (b, b + 1);
        ASSERT_EQ (a[0], b[0]) << i;
        ASSERT_EQ (a[1], b[1]) << i;
    }
}

TEST_P (EffectPropertiesTest, EmptyBlockChangesNothing)
{
    auto fx = make (44100.0, 0.5f, 42);
    EXPECT_TRUE (effect_stress::emptyBlockLeavesBufferAlone (*fx));
}

INSTANTIATE_TEST_SUITE_P (AllEffects, EffectPropertiesTest, ::testing::ValuesIn (allEffects()),
                          [] (const ::testing::TestParamInfo<EffectCase>& row) { return row.param.name; });
} // namespace
