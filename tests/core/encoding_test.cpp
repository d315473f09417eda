#include "core/text/cp1250.h"
#include "core/text/message_text.h"
#include "core/text/text_decoding.h"
#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

using namespace halvek;
using namespace std::string_literals;

namespace {

// The reference: the system's own converter from code page 1250 to UTF-8.
#ifdef _WIN32
std::string Cp1250PodleSystemu(const std::string& vstup, bool& ok) {
    wchar_t znaky[8];
    const int n = ::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, vstup.data(),
                                        static_cast<int>(vstup.size()), znaky, 8);
    // Windows passes the five bytes the code page leaves free through as C1 controls.
    ok = n > 0 && !(n == 1 && znaky[0] >= 0x80 && znaky[0] <= 0x9F);
    char utf8[32];
    const int m = ok ? ::WideCharToMultiByte(CP_UTF8, 0, znaky, n, utf8, 32, nullptr, nullptr) : 0;
    return std::string(utf8, static_cast<std::size_t>(m));
}
#else
std::string Cp1250PodleSystemu(std::string vstup, bool& ok) {
    iconv_t cd = iconv_open("UTF-8", "CP1250");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ok = false;
        return {};
    }
    std::string vystup(vstup.size() * 4 + 8, '\0');
    char* in = vstup.data();
    std::size_t inLeft = vstup.size();
    char* out = vystup.data();
    std::size_t outLeft = vystup.size();
    ok = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    vystup.resize(vystup.size() - outLeft);
    return vystup;
}
#endif

TEST(Cp1250, EveryByteMatchesTheSystemConverter) {
    for (int b = 0x80; b <= 0xFF; ++b) {
        const std::string bajt(1, static_cast<char>(b));
        bool ok = false;
        const std::string utf8 = Cp1250PodleSystemu(bajt, ok);
        if (!ok) {
            EXPECT_EQ(DekodujCp1250(bajt), "\xEF\xBF\xBD") << "byte " << b;
            continue;
        }
        EXPECT_EQ(DekodujCp1250(bajt), utf8) << "byte " << b;
        EXPECT_EQ(ZakodujCp1250(utf8), bajt) << "byte " << b;
    }
}

TEST(Cp1250, UnrepresentableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(ZakodujCp1250("Nájem"), "N\xE1jem");
    EXPECT_EQ(ZakodujCp1250("Příliš žluťoučký kůň"),
              "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    EXPECT_EQ(ZakodujCp1250("€ 日本 😀"), "\x80 ?? ?");
    EXPECT_EQ(ZakodujCp1250("a\xFF"
                            "b"),
              "a?b"); // a byte that is no UTF-8
    EXPECT_EQ(ZakodujCp1250("\t\x01"), "\t\x01");
}

TEST(DekodujText, ByteOrderMarksAndTheCodePageFallback) {
    const struct {
        std::string bajty;
        std::string text;
    } pripady[] = {
        {"\xFF\xFE\x0C\x01"
         "a\0"s,
         "Ča"},                             // UTF-16 LE
        {"\xFE\xFF\x01\x0C\0a"s, "Ča"},     // UTF-16 BE
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "😀"}, // a surrogate pair
        {"\xFF\xFE\x00\xD8"
         "a\0"s,
         "\xEF\xBF\xBD"
         "a"}, // a lone surrogate
        {"\xEF\xBB\xBF"
         "Čau",
         "Čau"},        // UTF-8 with its mark
        {"Čau", "Čau"}, // UTF-8 without
        {"\xC8"
         "au \x9Alu\x9Do",
         "Čau šluťo"}, // not UTF-8: code page 1250
        {"", ""},
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(DekodujText(p.bajty), p.text);
    }
    // Only the fallback reads the code page; the marked encodings are taken as they are.
    EXPECT_EQ(DekodujPodleBom("\xC8"), "\xC8");
}

TEST(Zakoduj, RoundTripsEachEncoding) {
    const std::string text = "Řádek 😀\r\n";
    for (Kodovani k :
         {Kodovani::Utf8, Kodovani::Utf8Bom, Kodovani::Utf16LeBom, Kodovani::Utf16BeBom}) {
        Kodovani precteno;
        EXPECT_EQ(DekodujPodleBom(Zakoduj(text, k), &precteno), text);
        EXPECT_EQ(precteno, k);
    }
}

TEST(Utf8, CountsAndCutsCharacters) {
    EXPECT_EQ(PocetZnaku("ČÁP"), 3u);
    EXPECT_EQ(PocetZnaku("a\xFF"
                         "b"),
              3u);
    EXPECT_EQ(PrvnichZnaku("žluťoučký", 4), "žluť");
    EXPECT_EQ(PrvnichZnaku("ab", 5), "ab");
    EXPECT_TRUE(JePlatneUtf8("Čau 😀"));
    for (const std::string spatne : {"\xC0\xAF", "\xED\xA0\x80", "\xE2\x82", "\xF5\x80\x80\x80"}) {
        EXPECT_FALSE(JePlatneUtf8(spatne));
    }
}

} // namespace

// Quoted texts show control characters and broken UTF-8 by their codes; a letter, however it is
// led, stays as it is.
TEST(BezRidicichZnaku, CodesOnlyWhatIsNoPrintableCharacter) {
    const struct {
        std::string vstup, vystup;
    } pripady[] = {
        {"Příliš žluťoučký kůň", "Příliš žluťoučký kůň"},
        {"a\x01"
         "b\x7F",
         "a\\x01b\\x7F"},
        {"\xC2\x85", "\\u0085"},                  // NEL: a control character of two bytes
        {"\xC2\xA0\xDF\xBF", "\xC2\xA0\xDF\xBF"}, // no-break space, U+07FF
        {"x\xC3", "x\\xC3"},                      // a letter cut off at the end
        {"\xC3"
         "a\xC4",
         "\\xC3"
         "a\\xC4"},                       // a lead byte without its follower
        {"\xC0\xAF", "\\xC0\\xAF"},       // an overlong "/"
        {"\xE2\x80\xA6", "\xE2\x80\xA6"}, // "…"
    };
    for (const auto& p : pripady) {
        EXPECT_EQ(halvek::BezRidicichZnaku(p.vstup), p.vystup) << p.vstup;
    }
    // Long texts are looked at eight bytes at once: each byte at the edges of the printable
    // ones, at every place of two such words and the byte after them.
    for (std::size_t i = 0; i < 17; ++i) {
        for (const int b : {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xC3, 0xFF}) {
            std::string vstup(17, 'a');
            vstup[i] = static_cast<char>(b);
            char kod[8];
            std::snprintf(kod, sizeof kod, "\\x%02X", b);
            const std::string vystup =
                b >= 0x20 && b < 0x7F ? vstup : vstup.substr(0, i) + kod + vstup.substr(i + 1);
            EXPECT_EQ(halvek::BezRidicichZnaku(vstup), vystup) << i << " " << b;
        }
    }
}
