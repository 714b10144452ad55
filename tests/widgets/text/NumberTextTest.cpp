// Number formats and number reading. The expected texts are written by hand from the format
// rules; where a value's stored binary expansion decides a rounding, its exact decimal expansion
// (computed with mpmath at 400 bits, recorded in the `why` column) is the reference.
#include "widgets/text/NumberText.h"
#include "tests/support/LocaleGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace trelok {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct GeneralCase {
    double value;
    const char* expected;  // UTF-8
    const char* why;
};

// General format, Polish locale (decimal comma).
const GeneralCase kGeneralPolish[] = {
    {0.0, "0", "zero"},
    {-0.0, "0", "negative zero has no sign"},
    {0.1 + 0.2, "0,3", "0.30000000000000004440... rounds to 0.300000000000000"},
    {1.0 / 3, "0,333333333333333", "0.33333333333333331483... to 15 digits"},
    {2.0 / 3, "0,666666666666667", "0.66666666666666662965... rounds up at the 15th digit"},
    {8.771483815959954, "8,77148381595995", "8.7714838159599537448... rounds down at the 15th digit"},
    {-49.99, "-49,99", "negative, 49.990000000000001989..."},
    {1234567.5, "1234567,5", "no group separators in the general format"},
    {999999999999999.0, "999999999999999", "15 integer digits stay fixed"},
    {999999999999999.5, "1E15", "exact half rounds away from zero to 16 integer digits"},
    {1e15, "1E15", "16 integer digits go scientific"},
    {1e20, "1E20", "exponent without '+' or leading zeros"},
    {-1e20, "-1E20", "negative scientific"},
    {1e23, "1E23", "99999999999999991611392 rounds to 1.00000000000000E23"},
    {123456789012345678.0, "1,23456789012346E17", "stored as 123456789012345680"},
    {0.0001, "0,0001", "fixed notation"},
    {0.00001, "0,00001", "smallest magnitude in fixed notation"},
    {0.00005, "0,00005", "between 0.00001 and 0.0001 stays fixed"},
    {9e-6, "9E-6", "below 0.00001 goes scientific"},
    {9.999999999999999e-05, "0,0001",
     "0.0000999999999999999912... rounds to 0.0001 before the layout is chosen"},
    {0.00012345, "0,00012345", "0.000123449999999999992... rounds to 0.000123450000000000"},
    {1e-7, "1E-7", "single-digit mantissa has no separator"},
    {1.5e-7, "1,5E-7", "mantissa with decimals"},
    {1.2345e-7, "1,2345E-7", "1.2345000000000000102...E-7"},
    {1e-300, "1E-300", "1.00000000000000002505...E-300"},
    {5e-324, "4,94065645841247E-324", "smallest subnormal 4.94065645841246544176...E-324 rounds up"},
    {1.7976931348623157e308, "1,79769313486232E308",
     "largest double 1.79769313486231570814...E308 rounds up"},
    {kInf, "INF", "infinity"},
    {-kInf, "-INF", "negative infinity"},
    {kNaN, "NAN", "not a number"},
};

TEST(FloatToStr, GeneralFormatUnderPolishLocale)
{
    LocaleGuard locale(PolishLocale());
    for (const auto& c : kGeneralPolish)
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.expected)) << "value " << c.why;
}

TEST(FloatToStr, GeneralFormatUnderEnglishLocale)
{
    const GeneralCase cases[] = {
        {1.0 / 3, "0.333333333333333", "decimal point"},
        {-49.99, "-49.99", "decimal point, negative"},
        {1234567.5, "1234567.5", "no group separators"},
        {1.5e-7, "1.5E-7", "scientific with decimal point"},
        {123456789012345678.0, "1.23456789012346E17", "large scientific"},
    };
    LocaleGuard locale(UsEnglishLocale());
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromUtf8(c.expected)) << "value " << c.why;
}

TEST(FloatToStr, ExtendedValueIsRoundedFromItsOwnDigits)
{
    LocaleGuard locale(PolishLocale());
    // 1 + 4.998e-15 lies below the 15-digit half-way point 1.000000000000005, its nearest double
    // (1.000000000000005107...) above it: the two round to different 15-digit texts.
    const long double extended = 1.000000000000004998L;
    EXPECT_EQ(FloatToStr(extended), QStringLiteral("1"));
    EXPECT_EQ(FloatToStr(static_cast<double>(extended)), QStringLiteral("1,00000000000001"));
    EXPECT_EQ(FloatToStr(1.0L / 3), QStringLiteral("0,333333333333333"));
    // Integers go through the double form.
    EXPECT_EQ(FloatToStr(1000), QStringLiteral("1000"));
}

struct FormatCase {
    double value;
    FloatFormat format;
    int precision;
    int digits;
    const char* expected;  // UTF-8
    const char* why;
};

constexpr auto ffGeneral = FloatFormat::ffGeneral;
constexpr auto ffExponent = FloatFormat::ffExponent;
constexpr auto ffFixed = FloatFormat::ffFixed;
constexpr auto ffNumber = FloatFormat::ffNumber;

// Polish locale: decimal comma, no-break space (U+00A0) between digit groups.
const FormatCase kFormatsPolish[] = {
    {12345.678, ffExponent, 4, 0, "1,235E+4", "exponent always signed"},
    {12345.678, ffExponent, 4, 2, "1,235E+04", "exponent padded to two digits"},
    {12345.678, ffExponent, 4, 9, "1,235E+0004", "exponent digits limited to four"},
    {0.00012, ffExponent, 3, 0, "1,20E-4", "trailing zeros kept up to the precision"},
    {-2.5, ffExponent, 2, 0, "-2,5E+0", "negative, exponent zero"},
    {0.0, ffExponent, 4, 0, "0,000E+0", "zero"},

    {49.99, ffFixed, 4, 0, "50", "rounded to a whole number"},
    {30.0, ffFixed, 4, 0, "30", "whole number"},
    {-0.4, ffFixed, 4, 0, "0", "rounds to zero: no sign"},
    {-0.6, ffFixed, 4, 0, "-1", "rounds away from zero"},
    {0.5, ffFixed, 4, 0, "1", "exact half rounds away from zero"},
    {2.5, ffFixed, 4, 0, "3", "exact half rounds away from zero, not to even"},
    {1234.5, ffFixed, 4, 0, "1235", "four integer digits stay fixed"},
    {9999.4, ffFixed, 4, 0, "9999", "9999.3999999999996362..."},
    {9999.5, ffFixed, 4, 0, "1,000E+4", "rounding carries into a fifth integer digit"},
    {12345.6, ffFixed, 4, 0, "1,235E+4", "five integer digits go scientific"},
    {1e300, ffFixed, 4, 0, "1,000E+300", "far beyond four integer digits"},
    {0.123456, ffFixed, 4, 7, "0,1235000", "four significant digits, padded to seven decimals"},
    {2.675, ffFixed, 4, 2, "2,67", "stored as 2.67499999999999982236..., below the half"},
    {0.125, ffFixed, 4, 2, "0,13", "exact half at the second decimal rounds away from zero"},
    {0.00004, ffFixed, 4, 4, "0,0000", "rounds to zero at the fourth decimal"},
    {-0.00004, ffFixed, 4, 4, "0,0000", "negative value rounding to zero has no sign"},
    {0.00006, ffFixed, 4, 4, "0,0001", "rounds up into the fourth decimal"},
    {1234567.0, ffFixed, 7, 1, "1234567,0", "no group separators"},

    {1234.5, ffNumber, 4, 7, "1\u00A0235,0000000", "group separator, seven decimals"},
    {119.2, ffNumber, 4, 7, "119,2000000", "119.20000000000000284..."},
    {0.987654, ffNumber, 4, 7, "0,9877000", "rounded to four significant digits"},
    {0.0, ffNumber, 4, 7, "0,0000000", "zero"},
    {-1234.0, ffNumber, 4, 0, "-1\u00A0234", "negative with group separator"},
    {999.96, ffNumber, 4, 1, "1\u00A0000,0", "rounding carries into a new digit group"},
    {1234567.0, ffNumber, 7, 0, "1\u00A0234\u00A0567", "two group separators"},
    {12345.0, ffNumber, 4, 7, "1,235E+0004", "five integer digits go scientific"},

    {1234.5, ffGeneral, 4, 0, "1235", "general with four digits"},
    {12345.0, ffGeneral, 4, 0, "1,235E4", "general, more integer digits than the precision"},
    {12345.0, ffGeneral, 4, 2, "1,235E04", "general, exponent padded"},

    {kInf, ffFixed, 4, 0, "INF", "infinity"},
    {-kInf, ffNumber, 4, 7, "-INF", "negative infinity"},
    {kNaN, ffExponent, 4, 0, "NAN", "not a number"},
};

TEST(FloatToStrF, FormatsUnderPolishLocale)
{
    LocaleGuard locale(PolishLocale());
    for (const auto& c : kFormatsPolish)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromUtf8(c.expected))
            << c.value << " (" << c.precision << ", " << c.digits << "): " << c.why;
}

TEST(FloatToStrF, FormatsUnderEnglishLocale)
{
    const FormatCase cases[] = {
        {12345.678, ffExponent, 4, 0, "1.235E+4", "decimal point"},
        {49.99, ffFixed, 4, 0, "50", "no separator at all"},
        {0.123456, ffFixed, 4, 7, "0.1235000", "decimal point"},
        {1234.5, ffNumber, 4, 7, "1,235.0000000", "comma between groups"},
        {12345.0, ffNumber, 4, 7, "1.235E+0004", "scientific"},
    };
    LocaleGuard locale(UsEnglishLocale());
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), QString::fromUtf8(c.expected))
            << c.value << " (" << c.precision << ", " << c.digits << "): " << c.why;
}

struct ReadCase {
    const char* text;  // UTF-8
    double expected;  // the compiler's correctly rounded literal
};

// Accepted under every locale: '.' and ',' both serve as the decimal separator.
const ReadCase kReadable[] = {
    {"0,01", 0.01},
    {"0.01", 0.01},
    {"0,10", 0.1},
    {"+0,5", 0.5},
    {"-0,5", -0.5},
    {"+0.5", 0.5},
    {"-0.5", -0.5},
    {".5", 0.5},
    {",5", 0.5},
    {"-,5", -0.5},
    {"5.", 5.0},
    {"30", 30.0},
    {"007", 7.0},
    {"1e+4", 10000.0},
    {"1E4", 10000.0},
    {"1e-07", 1e-7},
    {"1,5e3", 1500.0},
    {"  0,01  ", 0.01},
    {"\t2.5\n", 2.5},
    {"8.771483815959954", 8.771483815959954},
    {"0.1", 0.1},
    {"2.2250738585072011e-308", 2.2250738585072011e-308},
    {"4.9406564584124654e-324", 4.9406564584124654e-324},
    {"1.7976931348623157e308", 1.7976931348623157e308},
    {"1e-400", 0.0},
};

TEST(StrToFloat, ReadsNumbersUnderPolishAndEnglishLocales)
{
    for (const QLocale& l : {PolishLocale(), UsEnglishLocale()}) {
        LocaleGuard locale(l);
        for (const auto& c : kReadable) {
            double value = -1;
            EXPECT_NO_THROW(value = StrToFloat(QString::fromUtf8(c.text))) << c.text;
            EXPECT_EQ(value, c.expected) << '"' << c.text << "\" under " << l.name().toStdString();
        }
    }
}

TEST(StrToFloat, UnderflowKeepsTheSign)
{
    LocaleGuard locale(PolishLocale());
    const double value = StrToFloat(QStringLiteral("-1e-400"));
    EXPECT_EQ(value, 0.0);
    EXPECT_TRUE(std::signbit(value));
}

TEST(StrToFloat, RejectsOtherTextsWithTheConversionMessage)
{
    const char* const bad[] = {
        "",      "   ",  "abc",  "+",   "-",     ".",     ",",      "e5",    "1e",           "1e+",
        "1e5.5", "1.5x", "--1",  "+-1", "1,2,3", "1.5.2", "1,5.2",  "1 000", "1\u00A0000",   "1,000.5",
        "0x10",  "inf",  "-inf", "INF", "nan",   "1e400", "-1e400", " 1 2 ", "\u0661\u0662",
    };
    for (const QLocale& l : {PolishLocale(), UsEnglishLocale()}) {
        LocaleGuard locale(l);
        for (const char* text : bad) {
            const QString original = QString::fromUtf8(text);
            try {
                StrToFloat(original);
                ADD_FAILURE() << '"' << text << "\" accepted under " << l.name().toStdString();
            } catch (const ConversionError& e) {
                EXPECT_EQ(std::string(e.what()),
                          "'" + std::string(text) + "' is not a valid floating point value");
                EXPECT_EQ(e.text(), original) << text;
            }
        }
    }
}

TEST(LocalizedNumberText, UsesTheLocaleDecimalSeparatorAndReadsBack)
{
    struct Case {
        const char* stored;
        const char* polish;
        const char* english;
        double value;
    };
    const Case cases[] = {
        {"0,01", "0,01", "0.01", 0.01}, {"0.01", "0,01", "0.01", 0.01},    {"+0,5", "+0,5", "+0.5", 0.5},
        {"-0,5", "-0,5", "-0.5", -0.5}, {"1e+4", "1e+4", "1e+4", 10000.0}, {"1e-07", "1e-07", "1e-07", 1e-7},
        {"30", "30", "30", 30.0},
    };
    for (const auto& c : cases) {
        {
            LocaleGuard locale(PolishLocale());
            const QString shown = LocalizedNumberText(QString::fromUtf8(c.stored));
            EXPECT_EQ(shown, QString::fromUtf8(c.polish)) << c.stored;
            EXPECT_EQ(StrToFloat(shown), c.value) << c.stored;
        }
        {
            LocaleGuard locale(UsEnglishLocale());
            const QString shown = LocalizedNumberText(QString::fromUtf8(c.stored));
            EXPECT_EQ(shown, QString::fromUtf8(c.english)) << c.stored;
            EXPECT_EQ(StrToFloat(shown), c.value) << c.stored;
        }
    }
}

}  // namespace
}  // namespace trelok
