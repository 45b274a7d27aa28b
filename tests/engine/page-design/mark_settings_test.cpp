// The settings texts of page marks: what is written, what reads back, and that a text
// written, read and written again is the same bytes.
#include <gtest/gtest.h>

#include <optional>

#include "support/decimal_comma_locale.h"

#include <clocale>

#include "page-design/background_settings.h"
#include "page-design/header_footer_settings.h"
#include "page-design/watermark_settings.h"

namespace {

// Writes the settings, reads that text into a default-made object and writes again. Callers
// compare the result with the first text. What FromXml returns is not looked at, so a refused read
// shows up as a different text, not as an error here.
template <typename Settings>
std::string RoundTrip(const Settings& settings) {
    Settings read;
    const std::string xml = settings.ToXml();
    read.FromXml(xml.data(), xml.size());
    return read.ToXml();
}

// Starts from default settings, so whatever the text leaves out comes back as the default. The
// result of FromXml is dropped; tests that care about refusal call it directly.
template <typename Settings>
Settings Read(const std::string& xml) {
    Settings settings;
    settings.FromXml(xml.data(), xml.size());
    return settings;
}

TEST(BackgroundSettingsXml, NewSettingsWriteTheDefaultText) {
    // The whole text is compared, so attribute order (b before r and g) and the space before the
    // end of PageRange are part of the expected format.
    EXPECT_EQ(BackgroundSettings().ToXml(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?><BackgroundSettings version=\"8.0\">"
              "<Scale value=\"-1.00\"/><Rotation value=\"0.00\"/><Opacity value=\"1.00\"/>"
              "<Location ontop=\"1\"/><Color b=\"1.000000\" r=\"1.000000\" g=\"1.000000\"/>"
              "<Alignment unit=\"0\" horizvalue=\"0.000000\" vertvalue=\"0.000000\" horizalign=\"1\" vertalign=\"1\"/>"
              "<Appearance onscreen=\"1\" onprint=\"1\"/>"
              "<PageRange end=\"-1\" start=\"-1\" even=\"1\" odd=\"1\" /></BackgroundSettings>");
}

TEST(BackgroundSettingsXml, VersionBelowEightIsRefused) {
    BackgroundSettings settings;
    const std::string old = "<BackgroundSettings version=\"7.9\"><Scale value=\"3\"/></BackgroundSettings>";
    EXPECT_EQ(settings.FromXml(old.data(), old.size()), 0);
    // A refused text must leave the object untouched: the scale is still the default -1, not the 3
    // in the text.
    EXPECT_EQ(settings.scale, -1.0f);
    // The bound is a number, not a spelling: "8" without a fraction passes, and so does a later
    // version. The root element is called X here, so its name must not decide acceptance.
    for (const char* version : {"8", "9.0"}) {
        const std::string text = std::string("<X version=\"") + version + "\"><Scale value=\"3\"/></X>";
        EXPECT_EQ(settings.FromXml(text.data(), text.size()), 1) << version;
    }
    // The length covers exactly the seven characters of the unfinished tag; text that does not
    // parse returns 0 like an old version does.
    EXPECT_EQ(settings.FromXml("<broken", 7), 0);
}

TEST(BackgroundSettingsXml, AlignmentOffsetsAreWrittenAsSignedMovesAndReadBack) {
    BackgroundSettings settings;
    settings.alignment.horizontal = MarkAlignment::kFar;
    settings.alignment.horizontalOffset = -12.5f;
    settings.alignment.vertical = MarkAlignment::kNear;
    const std::string xml = settings.ToXml();
    // The sign is turned on writing: -12.5 from the far edge is stored as 12.5, and the untouched
    // zero offset at the near edge becomes -0.000000. The reader has to turn it back, or a mark
    // would jump to the other side of its edge after each save.
    EXPECT_NE(xml.find("horizvalue=\"12.500000\" vertvalue=\"-0.000000\" horizalign=\"2\" vertalign=\"0\""),
              std::string::npos);
    const auto read = Read<BackgroundSettings>(xml);
    EXPECT_EQ(read.alignment.horizontalOffset, -12.5f);
    EXPECT_EQ(read.alignment, settings.alignment);
}

// A source file named in a document is a label: its base name, escaped, never a path to
// open; and one case-insensitive rule tells a PDF name.
TEST(BackgroundSettingsXml, SourceFilesAreStoredAsEscapedBaseNames) {
    BackgroundSettings settings;
    settings.source.path = u"/home/someone/private/a\"b&c.PDF";
    settings.source.kind = MarkSource::kPdf;
    const std::string xml = settings.ToXml();
    EXPECT_NE(xml.find("<SourceFile name=\"a&quot;b&amp;c.PDF\" type=\"\"/>"), std::string::npos) << xml;
    EXPECT_EQ(xml.find("private"), std::string::npos);

    const auto read = Read<BackgroundSettings>(xml);
    EXPECT_EQ(read.source.path, u"a\"b&c.PDF");
    EXPECT_EQ(read.source.kind, MarkSource::kPdf);
    EXPECT_TRUE(read.source.labelOnly);
    // Reading leaves only the base name in the path, and the base name of a base name is itself,
    // so the second writing gives the same element.
    EXPECT_EQ(RoundTrip(settings), xml);
}

// The name needs both the dot and something before it: ".pdf" alone and "apdf" count as images.
TEST(MarkSourceNames, PdfNamesAreToldApartWithoutLetterCase) {
    const struct {
        const char16_t* name;
        int kind;
    } cases[] = {{u"a.pdf", MarkSource::kPdf},  {u"a.PDF", MarkSource::kPdf},   {u"a.Pdf", MarkSource::kPdf},
                 {u".pdf", MarkSource::kImage}, {u"a.png", MarkSource::kImage}, {u"apdf", MarkSource::kImage}};
    for (const auto& c : cases)
        EXPECT_EQ(MarkSource::KindOfName(c.name), c.kind);
}

// Colour components are written as fractions of 255 and must come back as the same byte:
// truncating 2/255*255 gave 1, and every save darkened the colour.
TEST(MarkColourXml, EveryByteReadsBackUnchanged) {
    for (uint32_t byte = 0; byte < 256; ++byte) {
        HeaderFooterSettings settings;
        // Red and green rise while blue falls, so a mix-up of blue with another component shows
        // too. For byte 2 the colour is 0xFD0202, with red in the lowest byte.
        settings.colour = byte | (byte << 8) | ((255 - byte) << 16);
        const auto read = Read<HeaderFooterSettings>(settings.ToXml());
        ASSERT_EQ(read.colour, settings.colour) << byte;
    }
    // Fractions outside 0 to 1 are clamped and the rest rounded: 1.7 gives 0xFF, -0.5 gives 0, and
    // 0.5 * 255 = 127.5 gives 0x80, together 0x8000FF.
    const auto spilled = Read<BackgroundSettings>("<B version=\"8\"><Color r=\"1.7\" g=\"-0.5\" b=\"0.5\"/></B>");
    EXPECT_EQ(spilled.colour, 0x8000FFu);
}

TEST(HeaderFooterSettingsXml, MarginsKeepTheirFraction) {
    HeaderFooterSettings settings;
    settings.topMargin = 36.5f;
    settings.leftMargin = 72.25f;
    const auto read = Read<HeaderFooterSettings>(settings.ToXml());
    EXPECT_EQ(read.topMargin, 36.5f);
    EXPECT_EQ(RoundTrip(read), read.ToXml());
}

TEST(HeaderFooterSettingsXml, FontNamesAreEscaped) {
    HeaderFooterSettings settings;
    settings.fontName = u"Odd \"Font\" <&>";
    const std::string xml = settings.ToXml();
    // The space before the equals sign of Embed belongs to the expected text.
    EXPECT_NE(
        xml.find("<Font name=\"Odd &quot;Font&quot; &lt;&amp;&gt;\" size=\"11.0\" charset=\"0\" Embed =\"true\"/>"),
        std::string::npos)
        << xml;
    EXPECT_EQ(Read<HeaderFooterSettings>(xml).fontName, settings.fontName);
}

// Fills the settings with values for the round-trip and partial-read tests. The texts mix macros
// in double angle brackets with plain single brackets, an ampersand and a line break, so the
// writer has to tell macros from characters it must escape.
HeaderFooterSettings FullHeaderFooter() {
    HeaderFooterSettings settings;
    settings.fontName = u"Sans";
    settings.fontSize = 10.5f;
    settings.underline = 1;
    settings.colour = 0x123456;
    settings.opacity = 0.3f;
    settings.leftMargin = 50.5f;
    settings.shrink = 1;
    settings.fixedPrint = 0;
    settings.rangeStart = 2;
    settings.rangeEnd = 9;
    settings.even = 0;
    settings.pageNumberOffset = 4;
    settings.pageNumberFormat = 4;
    settings.dateFormat = 20;
    settings.texts[kHeaderLeft] = u"Draft <<yyyy-mm-dd>> & <notes>";
    settings.texts[kHeaderCentre] = u"first line\r\nsecond line";
    settings.texts[kFooterCentre] = u"<<Page 1 of n>>";
    settings.texts[kFooterRight] = u"<<Bates Number#6#1#AB#CD>> tail";
    return settings;
}

TEST(HeaderFooterSettingsXml, FullSettingsRoundTripByteForByte) {
    const HeaderFooterSettings settings = FullHeaderFooter();
    const std::string xml = settings.ToXml();
    EXPECT_EQ(RoundTrip(settings), xml);
    // Equal bytes alone would not reveal a field that is never written, since both texts would
    // lack it. Comparing the read object with the original does.
    const auto read = Read<HeaderFooterSettings>(xml);
    EXPECT_EQ(read.IsEqual(settings), 1);
    EXPECT_EQ(read.texts, settings.texts);
    // The date macro becomes elements whose format is the number of letters (yyyy gives 4, mm
    // gives 2), with the dashes kept as text between them, while the single brackets around notes
    // are only escaped.
    EXPECT_NE(xml.find("<Left>Draft <Date><Year format=\"4\" />-<Month format=\"2\" />-<Day format=\"2\" /></Date>"
                       " &amp; &lt;notes&gt;</Left>"),
              std::string::npos)
        << xml;
}

TEST(HeaderFooterSettingsXml, ReadingKeepsWhatTheTextDoesNotMention) {
    HeaderFooterSettings settings = FullHeaderFooter();
    const std::string partial =
        "<HeaderFooterSettings version=\"10.0\"><Opacity x=\"1\" opacity=\"0.9\"/>"
        "<Font underline=\"false\"/><Header><Center>only</Center></Header></HeaderFooterSettings>";
    EXPECT_EQ(settings.FromXml(partial.data(), partial.size()), 1);
    // The opacity attribute after an unknown one does not count as a value here, so the earlier
    // 0.3 stays; likewise underline="false" below leaves underline at 1.
    EXPECT_EQ(settings.opacity, 0.3f);
    EXPECT_EQ(settings.underline, 1);
    EXPECT_EQ(settings.texts[kHeaderCentre], u"only");
    // A Header element replaces only the positions it contains: Center is new, while the left text
    // set before survives.
    EXPECT_EQ(settings.texts[kHeaderLeft], FullHeaderFooter().texts[kHeaderLeft]);
}

TEST(WatermarkSettingsXml, TextWatermarkRoundTripsByteForByte) {
    WatermarkSettings settings;
    settings.source.kind = MarkSource::kColourOrText;
    settings.text = u"A&B\r\n<second>";
    settings.fontName = u"Serif";
    settings.rotation = 45;
    settings.colour = 0x0000FF;
    const std::string xml = settings.ToXml();
    // The text stands as bare character data between Font and Scale. The carriage return goes out
    // as a character reference because an XML parser turns a literal CR LF into a single LF, and
    // the text would then read back shorter.
    EXPECT_NE(xml.find("version = \"8.0\"><Font name=\"Serif\" type=\"\" charset=\"0\"  size=\"12.000000\"/>"
                       "A&amp;B&#13;\n&lt;second&gt;<Scale"),
              std::string::npos)
        << xml;
    const auto read = Read<WatermarkSettings>(xml);
    EXPECT_EQ(read.text, settings.text);
    EXPECT_EQ(read.IsEqual(settings), 1);
    EXPECT_EQ(RoundTrip(settings), xml);
}

// Layout white space between the elements of an image watermark's text must not turn it
// into a text watermark.
TEST(WatermarkSettingsXml, WhiteSpaceBetweenElementsIsNoText) {
    const auto read = Read<WatermarkSettings>(
        "<WatermarkSettings version=\"8.0\">\n  <SourceFile name=\"logo.png\" type=\"\"/>\n  "
        "<Scale value=\"1.00\"/>\n</WatermarkSettings>");
    EXPECT_EQ(read.source.kind, MarkSource::kImage);
    EXPECT_TRUE(read.text.empty());
    EXPECT_EQ(read.scale, 1.0f);
}

TEST(WatermarkSettingsXml, ImageWatermarkRoundTripsByteForByte) {
    WatermarkSettings settings;
    settings.source.path = u"/tmp/stamp image.png";
    settings.source.kind = MarkSource::kImage;
    settings.onTop = 0;
    settings.fixedPrint = 1;
    // The values are matched to the members of the alignment by position, so reordering those
    // members changes what this case tests.
    settings.alignment = {1, 0, 2, 0.25f, 0.1f};
    settings.rangeStart = 1;
    const std::string xml = settings.ToXml();
    EXPECT_EQ(RoundTrip(settings), xml);
    // Goes through one more read and write than the line above, which would catch a value that
    // drifts a little with each save.
    EXPECT_EQ(RoundTrip(Read<WatermarkSettings>(xml)), xml);
}

// A decimal comma in the process locale changes nothing that is written or read.
TEST(MarkSettingsLocale, NumbersIgnoreTheProcessLocale) {
    HeaderFooterSettings settings;
    settings.topMargin = 36.5f;
    settings.opacity = 0.25f;
    const std::string expected = settings.ToXml();
    // Held in an optional so that it can be ended in the middle of the test. The expected text is
    // made before it exists, and the writing and reading happen while it is active.
    std::optional<pelcaro_test::DecimalCommaLocale> german(std::in_place);
    ASSERT_TRUE(german->Active()) << german->Problem();
    const std::string written = settings.ToXml();
    const auto read = Read<HeaderFooterSettings>(written);
    german.reset();
    EXPECT_EQ(written, expected);
    // Checks the decimal point itself: comparing the two texts would also pass if both had been
    // written with a comma.
    EXPECT_NE(written.find("top=\"36.5\""), std::string::npos);
    EXPECT_EQ(read.topMargin, 36.5f);
    EXPECT_EQ(read.opacity, 0.25f);
}

}  // namespace
