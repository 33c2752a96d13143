/*
 * Builds the shared read-only tables and names: the tempo-sync divisions with their lengths, the
 * choice lists, lists taken column by column from TimeUnits::rows(), and the folder paths under
 * the user's documents folder. The lists are namespace-level constants set up at static
 * initialisation. The folders are worked out only when a getter is first called, and all five
 * getters read one cached set.
 */
#include "engine/PluginConstants.h"
#include "engine/TimeUnits.h"
#include "engine/platform/PlatformFolders.h"

// Each key is a sync choice's index, and each length is in whole notes. A triplet is two thirds of
// the plain value (1/8t is 1/12), and a dotted value is half again as long (1/8d is 3/16).
const std::map<int, std::pair<juce::String, double>> syncDivisions {
    { 0, { "1/64t", 1.0 / 96.0 } }, { 1, { "1/64", 1.0 / 64.0 } }, { 2, { "1/64d", 3.0 / 128.0 } },
    { 3, { "1/32t", 1.0 / 48.0 } }, { 4, { "1/32", 1.0 / 32.0 } }, { 5, { "1/32d", 3.0 / 64.0 } },
    { 6, { "1/16t", 1.0 / 24.0 } }, { 7, { "1/16", 1.0 / 16.0 } }, { 8, { "1/16d", 3.0 / 32.0 } },
    { 9, { "1/8t ", 1.0 / 12.0 } }, { 10, { "1/8", 1.0 / 8.0 } },  { 11, { "1/8d ", 3.0 / 16.0 } },
    { 12, { "1/4t", 1.0 / 6.0 } },  { 13, { "1/4", 1.0 / 4.0 } },  { 14, { "1/4d", 3.0 / 8.0 } },
    { 15, { "1/2t", 1.0 / 3.0 } },  { 16, { "1/2", 1.0 / 2.0 } },  { 17, { "1/2d", 3.0 / 4.0 } },
    { 18, { "1t", 2.0 / 3.0 } },    { 19, { "1", 1.0 } },          { 20, { "1d", 3.0 / 2.0 } },
    { 21, { "2t", 4.0 / 3.0 } },    { 22, { "2", 2.0 } },          { 23, { "2d", 3.0 } },
    { 24, { "4t", 8.0 / 3.0 } },    { 25, { "4", 4.0 } },          { 26, { "4d", 6.0 } },
    { 27, { "8t", 16.0 / 3.0 } },   { 28, { "8", 8.0 } },          { 29, { "8d", 12.0 } },
};

// std::map walks its keys in ascending order, so name i here belongs to the division with key i,
// which keeps a choice index and its table key the same.
static juce::StringArray namesOf (const std::map<int, std::pair<juce::String, double>>& divisions)
{
    juce::StringArray names;
    for (const auto& entry : divisions)
        names.add (entry.second.first);
    return names;
}

const juce::StringArray syncDivisionNames = namesOf (syncDivisions);

const juce::StringArray lfoWaveformNames { "Sine",    "Triangle", "Square",   "Saw +",    "Saw -", "Exp +",    "Exp -",
                                           "Stair +", "Stair -",  "S&H smth", "S&H shrp", "S&H",   "Sidechain" };

// Takes one text field from every TimeUnits row, in row order, so the names and the suffixes line
// up by index.
static juce::StringArray timeUnitColumn (const char* TimeUnits::Row::*column)
{
    juce::StringArray texts;
    for (const auto& row : TimeUnits::rows())
        texts.add (row.*column);
    return texts;
}

const juce::StringArray timeUnitNames = timeUnitColumn (&TimeUnits::Row::name);
const juce::StringArray timeUnitSuffixes = timeUnitColumn (&TimeUnits::Row::suffix);
const juce::StringArray fxRoutingNames { "Before", "Feedback", "Fbk+Out", "After" };
const juce::StringArray fxTypeNames { "Tape",     "Bucket", "Tube",     "Diode",   "Spring",
                                      "Softclip", "Gate",   "Quantize", "Decimate" };
const juce::StringArray polarityNames { "None", "Left", "Right", "Both" };
const juce::StringArray interpolationNames { "None", "Linear", "Allpass" };

const juce::String makerName { "Ostrand" };
const juce::String productName { "Vandrel" };
const juce::String userFolderName { "User" };
const juce::String manualFileName { "Vandrel User Manual.pdf" };

namespace
{
struct Folders
{
    juce::File documents, maker, product, userPresets, manual;
};

const Folders& folders()
{
    // Initialised once, on the first call, through C++'s thread-safe static setup; each path is
    // built from the one before it.
    static const Folders built = [] {
        Folders f;
        f.documents = PlatformFolders::userDocumentsFolder();
        f.maker = f.documents.getChildFile (makerName);
        f.product = f.maker.getChildFile (productName);
        f.userPresets = f.product.getChildFile (userFolderName);
        f.manual = f.product.getChildFile (manualFileName);
        return f;
    }();
    return built;
}
} // namespace

const juce::File& documentsPath()
{
    return folders().documents;
}
const juce::File& makerFolder()
{
    return folders().maker;
}
const juce::File& productFolder()
{
    return folders().product;
}
const juce::File& userPresetsFolder()
{
    return folders().userPresets;
}
const juce::File& manualFile()
{
    return folders().manual;
}
