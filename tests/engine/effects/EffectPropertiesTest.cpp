// What every effect owes the delay line, whatever it does to the sound: finite output at every
// rate under a ceiling of its own, an amount change that takes its ramp length, a block path that
// gives what the per-sample path gives, no bad sample kept in its state, and an empty block that
// changes nothing. One table row per effect; each states its ramp length and ceiling, and
// otherwise only where its stress or checks differ from the others'.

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
#include "engine/filters/MultiBiquad.h"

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

// A stressed instance and what the run fed it, for a ceiling that follows the input.
struct Stressed
{
    const Fx& fx;
    double sampleRate;
    float amount;
    float inputPeak;
};

struct EffectCase
{
    std::string name;
    int rampLength; // samples an amount change takes at 44.1 kHz; 0: it applies at once
    std::function<float (const Stressed&)> ceiling;
    std::function<std::unique_ptr<Fx> (double sampleRate, float amount)> make;
    std::function<void (Fx&, juce::int64)> reseed; // for effects that draw random numbers
    Stress stress;
    BlockMatch match;
    Recovery recovery;
};

constexpr int fiveMs = 220; // floor (44100 x 0.005)
constexpr int atOnce = 0;
constexpr float halfPi = 1.5707964f;

// Room for float rounding where an output may meet its bound exactly.
constexpr float rounding = 1.0001f;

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
EffectCase effectCase (const std::string& name, int rampLength, std::function<float (const Stressed&)> ceiling)
{
    EffectCase c;
    c.name = name;
    c.rampLength = rampLength;
    c.ceiling = std::move (ceiling);
    c.make = preparedAt<Effect>;
    return c;
}

template <typename Effect>
const Effect& as (const Stressed& s)
{
    return static_cast<const Effect&> (s.fx);
}

// Never louder than the loudest sample it was given.
float loudestInput (const Stressed& s)
{
    return s.inputPeak * rounding;
}

EffectCase asperity()
{
    // Filtered uniform noise stays well inside ±1, so the gain stays below 1 + 13 × 1.25.
    auto c = effectCase<Asperity> ("Asperity", atOnce, [] (const Stressed&) { return 17.25f; });
    c.reseed = [] (Fx& fx, juce::int64 seed) { static_cast<Asperity&> (fx).setRandomSeed (seed); };
    c.stress = { { 1.0f }, 2.0, 1.0f, 0.0, 0.0f };
    return c;
}

EffectCase bbSaturation()
{
    // Inside ±1 the polynomial stays under 1 + q + c; outside, its tangent lines rise with a slope
    // under 1 + 2q + 3c from an offset under q + 2c.
    auto c = effectCase<BBSaturation> ("BBSaturation", fiveMs, [] (const Stressed& s) {
        const auto q = std::abs (as<BBSaturation> (s).getQuadraticTarget());
        const auto k = std::abs (as<BBSaturation> (s).getCubicTarget());
        return ((1.0f + 2.0f * q + 3.0f * k) * std::max (s.inputPeak, 1.0f) + q + 2.0f * k) * rounding;
    });
    // Its tangent lines grow without bound: above unity gain in a loop it diverges on its own
    // (inside "Bucket" the fold-back bounds it).
    c.stress.loopSeconds = 0.0;
    return c;
}

EffectCase bitCrush()
{
    // Rounding moves a sample by half a step at most.
    return effectCase<BitCrush> ("BitCrush", fiveMs, [] (const Stressed& s) {
        return (s.inputPeak + 1.0f / as<BitCrush> (s).getLevelsTarget()) * rounding;
    });
}

EffectCase bucketBrigade()
{
    auto c = effectCase<BucketBrigade> ("BucketBrigade", fiveMs, [] (const Stressed& s) {
        return effect_stress::foldbackCeiling (as<BucketBrigade> (s).getFoldback());
    });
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

EffectCase compander()
{
    // The gain (3.548 × envelope)^p, with the envelope between its floor and the loudest input.
    return effectCase<Compander> ("Compander", atOnce, [] (const Stressed& s) {
        const auto exponent = as<Compander> (s).getExponent();
        const auto envelope =
            exponent < 0.0f ? RFEnvelope::outputFloor : std::max (s.inputPeak, RFEnvelope::outputFloor);
        return s.inputPeak * std::pow (Compander::unityScale * envelope, exponent) * rounding;
    });
}

EffectCase tape()
{
    auto c =
        effectCase<Tape> ("Tape", fiveMs, [] (const Stressed& s) { return effect_stress::tapeCeiling (as<Tape> (s)); });
    c.make = setAfterPrepare<Tape>;
    c.reseed = [] (Fx& fx, juce::int64 seed) { static_cast<Tape&> (fx).setRandomSeed (seed); };
    c.match = { 48000.0, 0.6f, notANumber, 256, 20, 8, 0.8f, 1.0e-4f };
    return c;
}

EffectCase dynamicLowShelf()
{
    // A convex mix of inputs never exceeds them.
    auto c = effectCase<DynamicLowShelf> ("DynamicLowShelf", atOnce, [] (const Stressed&) { return 10.0f; });
    c.make = setAfterPrepare<DynamicLowShelf>;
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

EffectCase foldback()
{
    return effectCase<Foldback> ("Foldback", fiveMs,
                                 [] (const Stressed& s) { return effect_stress::foldbackCeiling (as<Foldback> (s)); });
}

EffectCase mildOverdrive()
{
    auto c = effectCase<MildOverdrive> ("MildOverdrive", fiveMs, [] (const Stressed& s) {
        return halfPi * as<MildOverdrive> (s).getMakeupTarget() * rounding;
    });
    c.match = { 44100.0, 0.2f, 0.6f, 64, 8, 3, 1.0f, 1.0e-5f }; // ramps: the first blocks go by sample
    return c;
}

EffectCase overdrive()
{
    auto c = effectCase<Overdrive> ("Overdrive", fiveMs, [] (const Stressed& s) {
        return halfPi * as<Overdrive> (s).getMakeupTarget() * rounding;
    });
    c.match = { 48000.0, 0.3f, notANumber, 64, 1, 7, 1.0f, 1.0e-6f };
    return c;
}

EffectCase rfEnvelope()
{
    // A weighted mean of the rectified input, floored.
    return effectCase<RFEnvelope> ("RFEnvelope", atOnce, [] (const Stressed& s) {
        return std::max (s.inputPeak, RFEnvelope::outputFloor) * rounding;
    });
}

// The chain's stages computed in double from their design, without the effect's own code: the
// absolute sum of the chain's impulse response bounds its gain for any input.
float springGain (const Spring& spring, double sampleRate)
{
    const auto design =
        MultiBiquad::design (MultiBiquad::allPass, sampleRate, (double) spring.getFrequency(), (double) 0.3333f);
    const auto* k = design.coefficients; // b0, b1, b2, a1, a2

    std::vector<double> response ((size_t) (sampleRate * 0.5), 0.0);
    response[0] = 1.0;
    for (int stage = 0; stage < spring.getActiveStages(); ++stage)
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        for (auto& v : response)
        {
            const auto y = k[0] * v + k[1] * x1 + k[2] * x2 - k[3] * y1 - k[4] * y2;
            x2 = x1;
            x1 = v;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }

    double sum = 0.0;
    for (const auto v : response)
        sum += std::abs (v);
    return (float) sum;
}

EffectCase spring()
{
    auto c = effectCase<Spring> ("Spring", atOnce, [] (const Stressed& s) {
        return s.inputPeak * springGain (as<Spring> (s), s.sampleRate) * rounding;
    });
    c.match = { 44100.0, 0.4f, notANumber, 128, 4, 11, 1.0f, 1.0e-4f };
    return c;
}

EffectCase tube()
{
    // The arctangent stage's limit, through the 30 Hz high-pass, whose impulse response sums to
    // less than 2.5 in absolute value.
    auto c = effectCase<Tube> ("Tube", fiveMs, [] (const Stressed& s) {
        return halfPi * as<Tube> (s).getOverdrive().getMakeupTarget() * 2.5f;
    });
    // Switched on to 0.7: the first blocks cover the 5 ms ramp (per-sample fallback), the later
    // ones the steady state.
    c.match = { 48000.0, 0.0f, 0.7f, 64, 8, 7, 1.0f, 1.0e-5f };
    return c;
}

EffectCase downsampler()
{
    auto c = effectCase<Downsampler> ("Downsampler", atOnce, loudestInput);
    // It holds the sample it took, a bad one too, for at most 99 more samples, also across a reset.
    c.recovery.settlingSamples = 100;
    c.recovery.resetRestoresFreshState = false;
    return c;
}

EffectCase looseCable()
{
    return effectCase<LooseCable> ("LooseCable", atOnce, loudestInput);
}

std::vector<EffectCase> allEffects()
{
    return { asperity(),    bbSaturation(),    bitCrush(), bucketBrigade(), compander(),
             downsampler(), dynamicLowShelf(), foldback(), looseCable(),    mildOverdrive(),
             overdrive(),   rfEnvelope(),      spring(),   tape(),          tube() };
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

            // An effect may still hold what an earlier run fed it.
            float fedPeak = 0.0f;
            const auto ceiling = [&] (const effect_stress::Extremes& run) {
                fedPeak = std::max (fedPeak, run.inputPeak);
                return GetParam().ceiling ({ *fx, rate, amount, fedPeak });
            };

            if (stress.blockSeconds > 0.0)
            {
                const auto blocks = effect_stress::runBlocks (*fx, rate, stress.blockSeconds, 512, stress.blockNoise);
                EXPECT_TRUE (blocks.allFinite);
                EXPECT_LT (blocks.peak, ceiling (blocks));
            }

            if (stress.loopSeconds > 0.0)
            {
                const auto loop =
                    effect_stress::runFeedbackLoop (*fx, rate, stress.loopSeconds, stress.loopFeedback, 1.0f);
                EXPECT_TRUE (loop.allFinite);
                EXPECT_LT (loop.peak, ceiling (loop));
            }
        }
    }
}

// After k silent samples an amount change has run k steps of its ramp (silence leaves every
// effect's state as a fresh one's); a probe then shows whether the effect answers as one set to
// the new amount from the start.
TEST_P (EffectPropertiesTest, AnAmountChangeTakesItsRampLength)
{
    const auto arrivedAfter = [this] (int silentSamples) {
        auto moving = make (44100.0, 0.3f, 5);
        moving->setAmount (0.8f);
        auto settled = make (44100.0, 0.8f, 5);

        for (auto* fx : { moving.get(), settled.get() })
            for (int i = 0; i < silentSamples; ++i)
            {
                float left = 0.0f, right = 0.0f;
                fx->processSample (&left, &right);
            }

        for (int i = 0; i < 64; ++i)
        {
            const auto x = 0.8f * std::sin (0.3f * (float) i + 0.5f);
            float a[2] = { x, -0.5f * x };
            float b[2] = { a[0], a[1] };
            moving->processSample (a, a + 1);
            settled->processSample (b, b + 1);
            if (a[0] != b[0] || a[1] != b[1])
                return false;
        }
        return true;
    };

    const auto length = GetParam().rampLength;
    if (length == atOnce)
    {
        EXPECT_TRUE (arrivedAfter (0));
        return;
    }

    EXPECT_FALSE (arrivedAfter (length - 2)) << "one step before the end of the ramp";
    EXPECT_TRUE (arrivedAfter (length - 1)) << "at the last step of the ramp";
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
