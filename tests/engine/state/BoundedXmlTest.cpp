/*
 * Checks BoundedXml::prepare, which either refuses XML text or returns it ready for JUCE's parser,
 * and BoundedXml::parse, which gives the root element or null. The tests cover text that must pass
 * and then parse, text that must be refused, each limit met exactly and passed by one, long values
 * being cut, and the spaces left after the text.
 */
#include <gtest/gtest.h>

#include "engine/state/BoundedXml.h"

namespace
{
// Small limits, so that each is seen held exactly and passed by one.
BoundedXml::Limits smallLimits()
{
    BoundedXml::Limits limits;
    // "<a x=\"" plus 191 bytes of value plus "\"/>" is exactly 200 bytes, and one more byte is
    // refused.
    limits.maxBytes = 200;
    limits.maxDepth = 3;
    limits.maxElements = 4;
    // Counts attributes in total, not per name: attributes (4, 2) repeats n0 and n1 and still
    // passes.
    limits.maxAttributes = 4;
    // Distinct names are counted over the whole text: n0 to n2 on one element and n3 on another
    // make four, which is refused.
    limits.maxAttributeNames = 3;
    limits.maxReferences = 4;
    // Zero leaves values uncut: with it, the bytes case passes a value of 191 bytes whole.
    limits.maxValueLength = 0;
    // Applies only to values holding a reference: "&amp;1234567" reads as 8 characters and passes,
    // "12345678&amp;" reads as 9 and is refused, while 100 plain z's pass.
    limits.maxReferencedValueLength = 8;
    return limits;
}

std::optional<std::string> prepare (const std::string& text, const BoundedXml::Limits& limits = smallLimits())
{
    return BoundedXml::prepare (text.data(), text.size(), limits);
}

// What reaches JUCE's parser, without the room after it.
std::string parsedText (const std::optional<std::string>& prepared)
{
    if (! prepared)
        return "(refused)";
    // Drops the trailing spaces that prepare appends. Text made only of spaces gives npos + 1,
    // which wraps to 0, so the result is empty.
    return prepared->substr (0, prepared->find_last_not_of (' ') + 1);
}

TEST (BoundedXml, AcceptsWhatTheProgramWritesAndWhatJuceWouldReadTheSame)
{
    const char* accepted[] = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <a x=\"1\" y='2'><b z=\"&amp;&lt;&gt;&quot;&apos;\"/></a>",
        "<?xml version=\"1.0\"?>\n\n<a>\n  <b x=\"&#233;&#x10FFFF;&#1114111;&AMP;\"/>\n</a>\n",
        "<!-- before --><a><!-- inside --><?pi x?><![CDATA[<not> & markup]]>text &#10; more</a >",
        "\xef\xbb\xbf<a x=\"caf\xc3\xa9 \xf0\x9d\x84\x9e\"/>",
        "<a:b.c-d_e f:g=\"\"></a:b.c-d_e>",
    };
    auto limits = smallLimits();
    // The second text holds five entity references in one attribute, one more than smallLimits
    // allows.
    limits.maxReferences = 8;
    for (const auto* text : accepted)
    {
        SCOPED_TRACE (text);
        const auto prepared = prepare (text, limits);
        ASSERT_TRUE (prepared.has_value());
        // Passing prepare is not enough on its own; JUCE must also build a root element from the
        // prepared text.
        EXPECT_NE (juce::parseXML (juce::String::fromUTF8 (prepared->data(), (int) prepared->size())), nullptr);
    }
}

TEST (BoundedXml, RefusesWhatJuceWouldParseBadlyOrAtAnyCost)
{
    const struct
    {
        const char* name;
        std::string text;
    } refused[] = {
        { "empty", "" },
        { "no root", "<?xml version=\"1.0\"?>  " },
        { "text before the root", "x<a/>" },
        { "a DTD", "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>" },
        { "a declaration inside", "<a><!ENTITY e \"x\"></a>" },
        { "an unknown entity", "<a x=\"&e;\"/>" },
        { "an entity without its semicolon", "<a x=\"&amp\"/>" },
        { "a lone ampersand", "<a x=\"a & b\"/>" },
        { "\"&#\"", "<a x=\"&#\"/>" },
        { "\"&#x\" at the end of the text", "<a x=\"&#x" },
        { "a reference without digits", "<a x=\"&#x;\"/>" },
        { "a reference to 0", "<a x=\"&#0;\"/>" },
        { "a reference to a surrogate", "<a x=\"&#xD800;\"/>" },
        { "a reference past U+10FFFF", "<a x=\"&#x110000;\"/>" },
        { "a reference with too many digits", "<a x=\"&#00000065;\"/>" },
        { "an unterminated value", "<a x=\"abc" },
        { "an unquoted value", "<a x=1/>" },
        { "an attribute without a value", "<a x/>" },
        { "an unterminated root", "<a><b/>" },
        { "a mismatched end tag", "<a></b>" },
        { "an end tag first", "</a>" },
        { "an unterminated comment", "<a><!-- x</a>" },
        { "an unterminated CDATA section", "<a><![CDATA[x</a>" },
        { "a zero byte inside", std::string ("<a>x\0y</a>", 10) },
        { "malformed UTF-8 in a value", "<a x=\"\xc0\xbc\"/>" },
        { "malformed UTF-8 in a comment", "<a><!-- \xf0 --></a>" },
        { "UTF-8 cut short at the end", "<a>\xe2\x98" },
        { "a UTF-16 byte order mark", std::string ("\xff\xfe<\0a\0/\0>\0", 10) },
        { "a non-ASCII name", "<\xc3\xa9/>" },
        // Failing until the walk refuses them: JUCE's parser never returns.
        { "an instruction, then text, inside an element", "<a><?p?>x</a>" },
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (prepare (c.text).has_value());
    }
}

TEST (BoundedXml, EachLimitHoldsExactly)
{
    const auto limits = smallLimits();
    const auto repeated = [] (const std::string& piece, int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += piece;
        return text;
    };
    // The loop cycles through the names with i % names, so the attribute count and the number of
    // distinct names can be set apart: (5, 2) gives n0 n1 n0 n1 n0.
    const auto attributes = [] (int count, int names) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " n" + std::to_string (i % names) + "=\"\"";
        return text;
    };
    const struct
    {
        const char* name;
        std::string atLimit;
        std::string pastLimit;
    } cases[] = {
        { "bytes", "<a x=\"" + repeated ("y", 191) + "\"/>", "<a x=\"" + repeated ("y", 192) + "\"/>" },
        { "depth", "<a><b><c/></b></a>", "<a><b><c><d/></c></b></a>" },
        { "elements", "<a><b/><b/><b/></a>", "<a><b/><b/><b/><b/></a>" },
        { "attributes", "<a" + attributes (4, 2) + "/>", "<a" + attributes (5, 2) + "/>" },
        { "distinct attribute names", "<a" + attributes (3, 3) + "/>",
          "<a><b" + attributes (3, 3) + "/><b n3=\"\"/></a>" },
        { "references", "<a x=\"" + repeated ("&#65;", 3) + "\">&lt;</a>",
          "<a x=\"" + repeated ("&#65;", 3) + "\">&lt;&gt;</a>" },
        { "length of a value with a reference", "<a x=\"&amp;1234567\" y=\"" + repeated ("z", 100) + "\"/>",
          "<a x=\"12345678&amp;\"/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (prepare (c.atLimit, limits).has_value());
        EXPECT_FALSE (prepare (c.pastLimit, limits).has_value());
    }
}

TEST (BoundedXml, LongValuesAreCutAndTheirRestIsNeitherCountedNorParsed)
{
    auto limits = smallLimits();
    // A limit of 3 cuts each value after three characters, where a reference counts as one
    // character.
    limits.maxValueLength = 3;

    const struct
    {
        std::string text;
        std::string parsed;
    } cases[] = {
        { "<a x=\"abc\"/>", "<a x=\"abc\"/>" },
        { "<a x=\"abcd\" y='&amp;&#233;\xc3\xa9&lt;' z=\"\"/>", "<a x=\"abc\" y='&amp;&#233;\xc3\xa9' z=\"\"/>" },
        // References past the cut do not count against the limit, whatever they are.
        { "<a x=\"abc&#65;&#65;&#65;&#65;&#65;&bogus;\"><b y=\"&lt;\"/></a>", "<a x=\"abc\"><b y=\"&lt;\"/></a>" },
        // Nothing after the root element reaches the parser.
        { "<a/> trailing <b>", "<a/>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (parsedText (prepare (c.text, limits)), c.parsed);
    }

    // A value cut open at the end of the text is still refused.
    EXPECT_FALSE (prepare ("<a x=\"abcdef", limits).has_value());
}

TEST (BoundedXml, LeavesRoomAfterTheText)
{
    // The four bytes of "<a/>" must be followed by at least eight bytes, and all of them spaces.
    const auto prepared = prepare ("<a/>");
    ASSERT_TRUE (prepared.has_value());
    ASSERT_GE (prepared->size(), 4u + 8u);
    EXPECT_EQ (prepared->find_first_not_of (' ', 4), std::string::npos);
}

TEST (BoundedXml, ParseGivesTheRootOrNothing)
{
    const std::string good = "<a x=\"&#233;\"><b/></a>";
    const auto xml = BoundedXml::parse (good.data(), good.size(), smallLimits());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "a");
    // The attribute comes back decoded: "&#233;" becomes the character é.
    EXPECT_EQ (xml->getStringAttribute ("x"), juce::String (juce::CharPointer_UTF8 ("\xc3\xa9")));
    EXPECT_EQ (xml->getNumChildElements(), 1);

    const std::string bad = "<a x=\"&e;\"/>";
    EXPECT_EQ (BoundedXml::parse (bad.data(), bad.size(), smallLimits()), nullptr);
    // A null pointer with zero length gives no element rather than failing.
    EXPECT_EQ (BoundedXml::parse (nullptr, 0, smallLimits()), nullptr);
}
} // namespace
