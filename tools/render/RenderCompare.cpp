// Renders the fixed matrix of processor settings to files, and compares the renders of two builds
// bit for bit (a 0 of either sign equals a 0 of the other).
//
//   vandrel_render render <folder> [part of a case name]
//   vandrel_render compare <baseline folder> <candidate folder>
//   vandrel_render list
//
// A case writes <name>.f32 (the main output, left and right interleaved, 32-bit floats) and, when
// it switches the probes on, <name>.probes (their values after every block, 64-bit floats); the
// folder also gets digests.txt, one line per case.
#include <juce_events/juce_events.h>

#include "support/RenderMatrix.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>

namespace
{
// Writes the samples' raw bytes in the machine's own byte order, with no header; false if the
// stream failed at any point, opening included.
template <typename Sample>
bool writeFile (const juce::File& file, const std::vector<Sample>& samples)
{
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary);
    out.write (reinterpret_cast<const char*> (samples.data()), (std::streamsize) (samples.size() * sizeof (Sample)));
    return out.good();
}

// Reads a file back as raw samples; trailing bytes that do not fill a whole sample are dropped, so
// 10 bytes give two floats.
template <typename Sample>
std::vector<Sample> readFile (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    std::vector<Sample> samples (data.getSize() / sizeof (Sample));
    std::memcpy (samples.data(), data.getData(), samples.size() * sizeof (Sample));
    return samples;
}

// Used as an index into compare's counts, so the order of these values matters.
enum class Match
{
    identical,
    signOfZero, // only a 0 of one sign where the other has the other sign
    different
};

template <typename Sample>
Match compareSamples (Sample a, Sample b)
{
    // A byte comparison, so a NaN matches only a NaN with the same bits, and 0 and -0 do not match
    // here.
    if (std::memcmp (&a, &b, sizeof a) == 0)
        return Match::identical;
    // 0 == -0 holds for floating point, so a pair of zeros whose bytes differed lands here.
    return a == 0 && b == 0 ? Match::signOfZero : Match::different;
}

// Prints the first difference and the extent.
template <typename Sample>
Match compareFiles (const juce::File& baseline, const juce::File& candidate, int valuesPerFrame, const char* what)
{
    // Only the candidate can be missing: compare lists the baseline's own files.
    if (! candidate.existsAsFile())
    {
        std::cout << candidate.getFileName() << ": missing\n";
        return Match::different;
    }

    const auto a = readFile<Sample> (baseline);
    const auto b = readFile<Sample> (candidate);

    if (a.size() != b.size())
    {
        std::cout << candidate.getFileName() << ": " << b.size() << " values, baseline " << a.size() << "\n";
        return Match::different;
    }

    // differences counts only values that differ by more than the sign of a zero; first is the
    // index of the first such value.
    size_t differences = 0, zeroSigns = 0, first = 0;
    double largest = 0.0;

    for (size_t i = 0; i < a.size(); ++i)
    {
        const auto match = compareSamples (a[i], b[i]);
        if (match == Match::signOfZero)
            ++zeroSigns;
        if (match != Match::different)
            continue;

        if (differences++ == 0)
            first = i;
        const auto d = std::abs ((double) a[i] - (double) b[i]);
        // A NaN difference is kept, and std::max keeps it afterwards because every comparison with
        // NaN is false, so the report shows nan.
        largest = std::isnan (d) ? d : std::max (largest, d);
    }

    // A file counts as signOfZero only when nothing else differs.
    if (differences == 0)
        return zeroSigns == 0 ? Match::identical : Match::signOfZero;

    std::cout.precision (9);
    // The flat index is split into frame and value: with 2 values per frame, index 7 is frame 3,
    // value 1 (the right channel).
    std::cout << candidate.getFileName() << ": " << differences << " " << what << " differ, the first at frame "
              << first / (size_t) valuesPerFrame << " (value " << first % (size_t) valuesPerFrame << "): " << b[first]
              << " instead of " << a[first] << "; largest difference " << largest << "\n";
    return Match::different;
}

// Renders every case whose name contains the filter (all when it is empty). The first failed write
// returns 2 and leaves digests.txt unwritten.
int render (const juce::File& folder, const juce::String& filter)
{
    folder.createDirectory();
    juce::String digests;
    int count = 0;
    const auto started = std::chrono::steady_clock::now();

    for (const auto& renderCase : RenderMatrix::cases())
    {
        if (filter.isNotEmpty() && ! juce::String (renderCase.name).contains (filter))
            continue;

        // Empty probes mean the case left them off, so no .probes file is written.
        const auto result = RenderMatrix::render (renderCase);
        const auto name = juce::String (renderCase.name);
        if (! writeFile (folder.getChildFile (name + ".f32"), result.audio)
            || (! result.probes.empty() && ! writeFile (folder.getChildFile (name + ".probes"), result.probes)))
        {
            std::cerr << "cannot write into " << folder.getFullPathName() << "\n";
            return 2;
        }

        digests << name << " " << juce::String::toHexString ((juce::int64) RenderMatrix::digest (result)) << "\n";
        ++count;
    }

    // Replaced whole, so digests.txt lists only the cases of this run.
    folder.getChildFile ("digests.txt").replaceWithText (digests);
    const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
    std::cout << count << " cases rendered into " << folder.getFullPathName() << " in " << seconds << " s\n";
    return 0;
}

// Only the baseline's files drive the comparison, so a file that exists only in the candidate
// folder goes unnoticed.
int compare (const juce::File& baseline, const juce::File& candidate)
{
    int counts[3] = {};

    for (const auto& file : baseline.findChildFiles (juce::File::findFiles, false, "*.f32;*.probes"))
    {
        const auto other = candidate.getChildFile (file.getFileName());
        const auto match = file.hasFileExtension ("f32") ? compareFiles<float> (file, other, 2, "samples")
                                                         : compareFiles<double> (file, other, 7, "probe values");
        // The Match value indexes its own count.
        ++counts[(int) match];
    }

    std::cout << counts[(int) Match::identical] << " files identical, " << counts[(int) Match::signOfZero]
              << " identical but for the sign of some zeros, " << counts[(int) Match::different] << " different\n";
    // Returns 1 when a file differs or when nothing was compared, for example for an empty
    // baseline folder.
    return counts[(int) Match::different] == 0 && counts[(int) Match::identical] + counts[(int) Match::signOfZero] > 0
               ? 0
               : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const juce::StringArray args (argv + 1, argc - 1);

    // With only a folder given, args[2] is out of range, and juce::StringArray gives an empty
    // string for it, which keeps every case. Arguments after the filter are ignored.
    if (args.size() >= 2 && args[0] == "render")
        return render (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]), args[2]);

    // compare and list need their exact number of arguments; any other call falls through to the
    // usage text.
    if (args.size() == 3 && args[0] == "compare")
        return compare (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]),
                        juce::File::getCurrentWorkingDirectory().getChildFile (args[2]));

    if (args.size() == 1 && args[0] == "list")
    {
        for (const auto& renderCase : RenderMatrix::cases())
            std::cout << renderCase.name << "\n";
        return 0;
    }

    std::cerr << "usage: vandrel_render render <folder> [part of a case name]\n"
                 "       vandrel_render compare <baseline folder> <candidate folder>\n"
                 "       vandrel_render list\n";
    // 2 for misuse, the same code render returns when it cannot write.
    return 2;
}
