#include "support/DamagedSettings.h"

namespace DamagedSettings
{
namespace
{
const std::string header = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n";

std::string repeated (const std::string& piece, int count)
{
    std::string text;
    text.reserve (piece.size() * (size_t) count);
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

std::string oneValue (const std::string& value)
{
    return header + "<PROPERTIES>\n  <VALUE name=\"filterState\" val=\"" + value + "\"/>\n</PROPERTIES>\n";
}

// Each level refers ten times to the one below. JUCE expands them without limit: two levels take
// gigabytes, three never end.
std::string entities (int levels, const std::string& key)
{
    std::string declarations = "<!ENTITY lol0 \"lol\" >";
    for (int level = 1; level < levels; ++level)
        declarations += " <!ENTITY lol" + std::to_string (level) + " \""
                        + repeated ("&lol" + std::to_string (level - 1) + ";", 10) + "\" >";
    return "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [ " + declarations + " ]><PROPERTIES><VALUE name=\"" + key
           + "\" val=\"&lol" + std::to_string (levels - 1) + ";\"/></PROPERTIES>";
}

// A root start tag that goes on past the block JUCE's first pass reads (8,192 bytes), the block
// ending in the middle of `tail`.
std::string rootTagPastFirstBlock (const std::string& tail)
{
    auto text = header + "<PROPERTIES a=\"";
    text += std::string (8192 - text.size(), 'A');
    text.resize (8192 - tail.size() / 2); // the cut falls inside the tail
    return text + tail + "\">\n  <VALUE name=\"sizeRatio\" val=\"1\"/>\n</PROPERTIES>\n";
}

// Values that hold XML where JUCE writes only text, each with 13 attribute names of its own: JUCE
// parses them again at every save.
std::string valuesOfOwnNames (int values)
{
    std::string text = header + "<PROPERTIES>\n";
    for (int v = 0; v < values; ++v)
    {
        std::string attributes;
        for (int n = 0; n < 13; ++n)
            attributes += " n" + std::to_string (v) + "_" + std::to_string (n) + "=''";
        text += "  <VALUE name=\"v" + std::to_string (v) + "\" val=\"&lt;a" + attributes + "/>\"/>\n";
    }
    return text + "</PROPERTIES>\n";
}

// Values given as elements whose attributes JUCE writes back with a reference per character (é), which
// it parses again at every save.
std::string valuesJuceRewritesWithReferences (int values, int references)
{
    std::string text = header + "<PROPERTIES>\n";
    for (int v = 0; v < values; ++v)
        text += "  <VALUE name=\"v" + std::to_string (v) + "\"><a b=\"" + repeated ("\xc3\xa9", references)
                + "\"/></VALUE>\n";
    return text + "</PROPERTIES>\n";
}

std::string ownElementNames (int count)
{
    std::string elements;
    for (int i = 0; i < count; ++i)
        elements += "<n" + std::to_string (i) + "/>";
    return header + "<PROPERTIES>" + elements + "</PROPERTIES>\n";
}

// What JUCE's standalone holder writes, as far as a crash while writing left it.
std::string cutShort()
{
    const auto whole =
        header
        + "<PROPERTIES>\n  <VALUE name=\"windowX\" val=\"429\"/>\n  <VALUE name=\"windowY\" val=\"249\"/>\n"
          "  <VALUE name=\"shouldMuteInput\" val=\"1\"/>\n  <VALUE name=\"filterState\" val=\"1864."
        + repeated ("VC2!AAAAzHjaxVbbbtswDP0Vw8+", 40) + "\"/>\n</PROPERTIES>\n";
    return whole.substr (0, whole.size() / 2);
}
} // namespace

std::vector<Case> cases()
{
    return {
        { "200,000 nested elements",
          header + "<PROPERTIES>" + repeated ("<a>", 200000) + repeated ("</a>", 200000) + "</PROPERTIES>" },
        { "nested deeper than JUCE writes",
          header + "<PROPERTIES>" + repeated ("<a>", 64) + repeated ("</a>", 64) + "</PROPERTIES>" },
        { "entities taking gigabytes", entities (2, "sizeRatio") },
        { "entities three levels deep", entities (3, "filterState") },
        { "2 MB of character references cut short", oneValue (repeated ("&#", 1000000)) },
        { "a long value with many references", oneValue (repeated ("A", 1400000) + repeated ("&#1114111;", 16384)) },
        { "cut short while writing", cutShort() },
        { "empty after a full disk", "" },
        { "zero bytes after a bad sync", std::string (4096, '\0') },
        { "larger than any settings file", oneValue (repeated ("A", 4 << 20)) },
        // JUCE's parser skips the instruction as white space, rewinds to read the text, and loops.
        { "a processing instruction before text",
          header + "<PROPERTIES>\n  <VALUE name=\"sizeRatio\" val=\"1\"/>\n<?p?>x</PROPERTIES>\n" },
        // The same inside the audio set-up, which JUCE parses again as XML.
        { "an audio set-up JUCE never gets out of",
          header
              + "<PROPERTIES>\n  <VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP deviceType=&quot;ALSA&quot;&gt;"
                "&lt;?p?&gt;x&lt;/DEVICESETUP&gt;\"/>\n</PROPERTIES>\n" },
        { "a root start tag cut inside a character", rootTagPastFirstBlock ("\xc3\xa9") },
        { "a root start tag cut after \"&#x\"", rootTagPastFirstBlock ("&#x41;") },
        { "2,047 element names", ownElementNames (2047) },
        // A device set-up holding text, then an element, given as text: JUCE's device manager keeps it
        // when its device is gone and writes it back on one line at quit, where its writer crashes.
        { "an audio set-up that crashed the program at every quit",
          "<PROPERTIES><VALUE name=\"audioSetup\" val=\"&lt;DEVICESETUP audioOutputDeviceName=&quot;gone&quot;&gt;"
          "x&lt;a&gt;&lt;b/&gt;&lt;/a&gt;&lt;/DEVICESETUP&gt;\"/></PROPERTIES>" },
        // JUCE reads a channel mask shifting the whole number for each digit: a minute at every start.
        { "an audio set-up of 1.8 million input channels",
          header
              + "<PROPERTIES>\n  <VALUE name=\"audioSetup\">\n    <DEVICESETUP deviceType=\"ALSA\" "
                "audioDeviceInChans=\""
              + std::string (1800000, '1') + "\"/>\n  </VALUE>\n</PROPERTIES>\n" },
        // JUCE saves a value that parses as XML as elements, two levels deeper than the file allows.
        { "a value holding XML nested 7 deep", header + "<PROPERTIES>\n  <VALUE name=\"lastStateFile\" val=\""
                                                   + repeated ("&lt;a&gt;", 7) + repeated ("&lt;/a&gt;", 7)
                                                   + "\"/>\n</PROPERTIES>\n" },
        { "2,000 values with 26,000 names between them", valuesOfOwnNames (2000) },
        { "70 values JUCE rewrites with 8,192 references each", valuesJuceRewritesWithReferences (70, 8192) },
    };
}

void write (const juce::File& file, const std::string& text)
{
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    out.write (text.data(), text.size());
}

std::string contentOf (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return "(missing)";
    return { static_cast<const char*> (data.getData()), data.getSize() };
}
} // namespace DamagedSettings
