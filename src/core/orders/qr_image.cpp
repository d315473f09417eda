#include "core/orders/qr_image.h"

#include "core/error.h"

#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace halvek {

namespace {

int BajtuBodu(Obrazek::Format f) {
    switch (f) {
    case Obrazek::Format::Sedy:
        return 1;
    case Obrazek::Format::Rgb:
    case Obrazek::Format::Bgr:
        return 3;
    case Obrazek::Format::Rgbx:
    case Obrazek::Format::Bgrx:
        break;
    }
    return 4;
}

// The picture in grey, a byte a pixel, rows packed: the only layout ZBar searches ("Y800").
std::vector<std::uint8_t> Sedy(const Obrazek& o, std::ptrdiff_t radek) {
    const int bajtu = BajtuBodu(o.format);
    const bool rgb = o.format == Obrazek::Format::Rgb || o.format == Obrazek::Format::Rgbx;
    std::vector<std::uint8_t> sedy(static_cast<std::size_t>(o.sirka) *
                                   static_cast<std::size_t>(o.vyska));
    std::uint8_t* cil = sedy.data();
    for (int y = 0; y < o.vyska; ++y) {
        const std::uint8_t* z = o.data + y * radek;
        if (bajtu == 1) {
            cil = std::copy(z, z + o.sirka, cil);
            continue;
        }
        for (int x = 0; x < o.sirka; ++x, z += bajtu) {
            const unsigned r = rgb ? z[0] : z[2], g = z[1], b = rgb ? z[2] : z[0];
            // Luma by Rec. 601, in integers.
            *cil++ = static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
        }
    }
    return sedy;
}

struct Skener {
    std::unique_ptr<zbar::zbar_image_scanner_t, decltype(&zbar::zbar_image_scanner_destroy)> skener{
        zbar::zbar_image_scanner_create(), zbar::zbar_image_scanner_destroy};

    Skener() {
        if (!skener) {
            throw std::bad_alloc();
        }
        // QR codes only, their bytes as the code holds them: the payment code's reader decides
        // their encoding (UTF-8, or ISO 8859-1), the same on every system whatever its iconv.
        zbar::zbar_image_scanner_set_config(skener.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE,
                                            0);
        zbar::zbar_image_scanner_set_config(skener.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE,
                                            1);
        zbar::zbar_image_scanner_set_config(skener.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_BINARY,
                                            1);
    }

    // Every n-th row and column scanned.
    void Hustota(int n) const {
        zbar::zbar_image_scanner_set_config(skener.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_X_DENSITY,
                                            n);
        zbar::zbar_image_scanner_set_config(skener.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_Y_DENSITY,
                                            n);
    }
};

// The texts ZBar finds in the grey picture (rows packed), added to `texty` when new; whether it
// found any.
bool Hledej(const Skener& s, const std::uint8_t* sedy, int sirka, int vyska,
            std::vector<std::string>& texty) {
    std::unique_ptr<zbar::zbar_image_t, decltype(&zbar::zbar_image_destroy)> obrazek(
        zbar::zbar_image_create(), zbar::zbar_image_destroy);
    if (!obrazek) {
        throw std::bad_alloc();
    }
    zbar::zbar_image_set_format(obrazek.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(obrazek.get(), static_cast<unsigned>(sirka),
                              static_cast<unsigned>(vyska));
    zbar::zbar_image_set_data(obrazek.get(), sedy,
                              static_cast<unsigned long>(sirka) * static_cast<unsigned>(vyska),
                              nullptr);
    if (zbar::zbar_scan_image(s.skener.get(), obrazek.get()) < 0) {
        throw std::bad_alloc();
    }
    bool nasel = false;
    for (const zbar::zbar_symbol_t* k = zbar::zbar_image_first_symbol(obrazek.get()); k;
         k = zbar::zbar_symbol_next(k)) {
        if (zbar::zbar_symbol_get_type(k) != zbar::ZBAR_QRCODE) {
            continue;
        }
        nasel = true;
        std::string text(zbar::zbar_symbol_get_data(k), zbar::zbar_symbol_get_data_length(k));
        if (std::find(texty.begin(), texty.end(), text) == texty.end()) {
            texty.push_back(std::move(text));
        }
    }
    return nasel;
}

// The centre of a QR code's finder pattern (the square of 7 × 7 modules in three corners).
struct Stred {
    double x, y;
    double modul;  // pixels a module
    int radku = 1; // the rows that showed it
};

// Darker than this is dark: a rendered page is black on white, anti-aliased at the edges.
constexpr std::uint8_t Prah = 0x80;
// Anything but near white is dark: where a code drawn in grey shows its finder patterns, which
// the first would pass over.
constexpr std::uint8_t PrahSvetly = 0xE0;

// Whether five runs, dark, light, dark, light, dark, are a finder pattern's cross-section:
// 1:1:3:1:1 with half a module's tolerance, as it is at any angle through its centre.
bool Vzor(const int (&b)[5]) {
    const int celkem = b[0] + b[1] + b[2] + b[3] + b[4];
    if (celkem < 7) {
        return false;
    }
    const double m = celkem / 7.0, odchylka = m / 2 + 0.5;
    return std::abs(b[0] - m) < odchylka && std::abs(b[1] - m) < odchylka &&
           std::abs(b[2] - 3 * m) < 3 * odchylka && std::abs(b[3] - m) < odchylka &&
           std::abs(b[4] - m) < odchylka;
}

// The finder pattern's vertical cross-section through (x, y), which lies in its centre square:
// its centre's row and its height, or nothing when the column does not show the pattern. Each
// run is followed no further than `nejvic` pixels, the cross-section's width: a page may hold
// many such rows, and long dark columns.
template <std::uint8_t Prah>
std::optional<std::pair<double, int>> Svisle(const std::uint8_t* g, int sirka, int vyska, int x,
                                             int y, int nejvic) {
    auto tmavy = [&](int r) { return g[static_cast<std::ptrdiff_t>(r) * sirka + x] < Prah; };
    int b[5] = {};
    int r = y;
    // Up: the centre's upper half, then light, then dark.
    for (; r >= 0 && tmavy(r) && b[2] <= nejvic; --r) {
        ++b[2];
    }
    for (; r >= 0 && !tmavy(r) && b[1] <= nejvic; --r) {
        ++b[1];
    }
    for (; r >= 0 && tmavy(r) && b[0] <= nejvic; --r) {
        ++b[0];
    }
    const int horni = r + 1;
    for (r = y + 1; r < vyska && tmavy(r) && b[2] <= nejvic; ++r) {
        ++b[2];
    }
    for (; r < vyska && !tmavy(r) && b[3] <= nejvic; ++r) {
        ++b[3];
    }
    for (; r < vyska && tmavy(r) && b[4] <= nejvic; ++r) {
        ++b[4];
    }
    if (!Vzor(b)) {
        return std::nullopt;
    }
    const int celkem = b[0] + b[1] + b[2] + b[3] + b[4];
    return std::pair{horni + b[0] + b[1] + b[2] / 2.0, celkem};
}

// Where the run of pixels as dark or light as the one at `x` ends. Most of a page is light paper,
// passed over eight pixels at a time (a light pixel has the threshold's top bits set).
template <std::uint8_t Prah> int KonecBehu(const std::uint8_t* radek, int x, int sirka) {
    static_assert(((Prah - 1) | Prah) == 0xFF && (Prah & 0x80) != 0, "the top bits alone");
    constexpr std::uint64_t Maska = 0x0101010101010101u * Prah;
    const bool tmavy = radek[x] < Prah;
    if (!tmavy) {
        for (std::uint64_t w = 0; x + 8 <= sirka; x += 8) {
            std::memcpy(&w, radek + x, 8);
            if ((w & Maska) != Maska) {
                break;
            }
        }
    }
    while (x < sirka && (radek[x] < Prah) == tmavy) {
        ++x;
    }
    return x;
}

// The centres of the finder patterns on every other row, each confirmed down its column. Nothing
// when there are more than a page of codes could have: the search is then the whole picture's.
template <std::uint8_t Prah>
std::optional<std::vector<Stred>> StredyVzoru(const std::uint8_t* g, int sirka, int vyska) {
    constexpr std::size_t NejviceStredu = 60;
    std::vector<Stred> stredy;
    for (int y = 0; y < vyska; y += 2) {
        const std::uint8_t* radek = g + static_cast<std::ptrdiff_t>(y) * sirka;
        int b[5] = {}; // the last five runs, the newest last
        int behu = 0;
        for (int x = 0; x < sirka;) {
            const bool tmava = radek[x] < Prah;
            const int konec = KonecBehu<Prah>(radek, x, sirka);
            std::copy(b + 1, b + 5, b);
            b[4] = konec - x;
            x = konec;
            if (++behu < 5 || !tmava || !Vzor(b)) {
                continue;
            }
            const int celkem = b[0] + b[1] + b[2] + b[3] + b[4];
            const int cx = x - b[4] - b[3] - (b[2] + 1) / 2;
            const auto v = Svisle<Prah>(g, sirka, vyska, cx, y, celkem);
            if (!v || 5 * std::abs(v->second - celkem) >= 2 * celkem) {
                continue;
            }
            const double modul = (celkem + v->second) / 14.0;
            const double sx = x - b[4] - b[3] - b[2] / 2.0;
            const auto stejny = std::find_if(stredy.begin(), stredy.end(), [&](const Stred& s) {
                return std::abs(s.x - sx) < 2 * modul && std::abs(s.y - v->first) < 2 * modul;
            });
            if (stejny != stredy.end()) {
                ++stejny->radku;
            } else if (stredy.size() == NejviceStredu) {
                return std::nullopt;
            } else {
                stredy.push_back({sx, v->first, modul});
            }
        }
    }
    return stredy;
}

struct Oblast {
    int x0, y0, x1, y1; // pixels, the last ones excluded
};

// Whether the centre lies in one of the places, or was seen on one row only (a finder pattern's
// centre square is three modules; a letter may show the pattern on one).
bool VMistech(const Stred& s, const std::vector<Oblast>& mista) {
    return s.radku < 2 || std::any_of(mista.begin(), mista.end(), [&](const Oblast& o) {
               return s.x >= o.x0 && s.x < o.x1 && s.y >= o.y0 && s.y < o.y1;
           });
}

// The places of QR codes: three finder patterns of one size in a right angle, two sides alike
// and as long as a code of versions 1 to 40 has them; the largest first, since the data of a
// code may show the pattern too; each the code's box with a margin wide enough for any angle
// and the quiet zone. `vsechny`: whether every other centre seen on two rows or more (a finder
// pattern's centre square is three modules; a letter may show the pattern on one) lies in one
// of the places.
std::vector<Oblast> MistaKodu(const std::vector<Stred>& s, int sirka, int vyska, bool& vsechny) {
    std::vector<bool> pouzity(s.size(), false);
    std::vector<Oblast> mista;
    for (;;) {
        double nejdelsi = 0;
        std::size_t ka = 0, kb = 0, kc = 0;
        for (std::size_t a = 0; a < s.size(); ++a) {
            for (std::size_t b = 0; b < s.size(); ++b) {
                for (std::size_t c = b + 1; c < s.size(); ++c) {
                    if (pouzity[a] || pouzity[b] || pouzity[c] || a == b || a == c) {
                        continue;
                    }
                    const double m = (s[a].modul + s[b].modul + s[c].modul) / 3;
                    const auto podobny = [m](double x) { return x > m / 1.5 && x < m * 1.5; };
                    if (!podobny(s[a].modul) || !podobny(s[b].modul) || !podobny(s[c].modul)) {
                        continue;
                    }
                    const double bx = s[b].x - s[a].x, by = s[b].y - s[a].y;
                    const double cx = s[c].x - s[a].x, cy = s[c].y - s[a].y;
                    const double db = std::hypot(bx, by), dc = std::hypot(cx, cy);
                    const double d = (db + dc) / 2, kosinus = (bx * cx + by * cy) / (db * dc);
                    // Finder centres are 4 × version + 10 modules apart.
                    if (std::abs(db - dc) <= 0.15 * d && std::abs(kosinus) <= 0.15 && d >= 12 * m &&
                        d <= 180 * m && d > nejdelsi) {
                        nejdelsi = d;
                        ka = a, kb = b, kc = c;
                    }
                }
            }
        }
        if (nejdelsi == 0) {
            break;
        }
        const Stred &a = s[ka], &b = s[kb], &c = s[kc];
        const double m = (a.modul + b.modul + c.modul) / 3;
        // The centres in the code itself, its corners 3.5 modules beyond its finders' centres.
        const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - a.x, vy = c.y - a.y;
        const double det = ux * vy - uy * vx, presah = 3.5 * m / nejdelsi;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const double px = s[i].x - a.x, py = s[i].y - a.y;
            const double u = (px * vy - py * vx) / det, v = (ux * py - uy * px) / det;
            pouzity[i] =
                pouzity[i] || (u >= -presah && u <= 1 + presah && v >= -presah && v <= 1 + presah);
        }
        pouzity[ka] = pouzity[kb] = pouzity[kc] = true;
        const double xs[] = {a.x, b.x, c.x, b.x + c.x - a.x};
        const double ys[] = {a.y, b.y, c.y, b.y + c.y - a.y};
        const double okraj = 8 * m;
        const auto [x0, x1] = std::minmax_element(std::begin(xs), std::end(xs));
        const auto [y0, y1] = std::minmax_element(std::begin(ys), std::end(ys));
        mista.push_back({std::max(0, static_cast<int>(*x0 - okraj)),
                         std::max(0, static_cast<int>(*y0 - okraj)),
                         std::min(sirka, static_cast<int>(*x1 + okraj) + 1),
                         std::min(vyska, static_cast<int>(*y1 + okraj) + 1)});
    }
    vsechny = true;
    for (std::size_t i = 0; i < s.size(); ++i) {
        vsechny = vsechny && (pouzity[i] || VMistech(s[i], mista));
    }
    return mista;
}

// ZBar on a box of the picture, copied to packed rows unless it is whole rows.
bool HledejV(const Skener& s, const std::uint8_t* g, int sirka, const Oblast& o,
             std::vector<std::uint8_t>& vyrez, std::vector<std::string>& texty) {
    const int w = o.x1 - o.x0, h = o.y1 - o.y0;
    if (w == sirka) {
        return Hledej(s, g + static_cast<std::ptrdiff_t>(o.y0) * sirka, w, h, texty);
    }
    vyrez.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* z = g + static_cast<std::ptrdiff_t>(o.y0 + y) * sirka + o.x0;
        std::copy(z, z + w, vyrez.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    return Hledej(s, vyrez.data(), w, h, texty);
}

// The codes in the places where finder patterns show them, each place searched alone: a code
// covers a small part of a page, and ZBar's cost is the pixels it sees. Nothing unless every
// finder pattern found belongs to a code read there, also one drawn in grey; the whole picture
// is then searched.
std::vector<std::string> KodyNaMistech(const Skener& s, const std::uint8_t* g, int sirka, int vyska,
                                       std::vector<std::uint8_t>& vyrez) {
    const auto stredy = StredyVzoru<Prah>(g, sirka, vyska);
    if (!stredy) {
        return {};
    }
    bool vsechny = false;
    const std::vector<Oblast> mista = MistaKodu(*stredy, sirka, vyska, vsechny);
    if (mista.empty() || !vsechny) {
        return {};
    }
    // A second payment code in light grey beside a black one must not go unseen: it would make
    // the page's code ambiguous, which the whole picture's search finds.
    const auto svetle = StredyVzoru<PrahSvetly>(g, sirka, vyska);
    if (!svetle || !std::all_of(svetle->begin(), svetle->end(),
                                [&](const Stred& z) { return VMistech(z, mista); })) {
        return {};
    }
    std::vector<std::string> texty;
    for (const Oblast& o : mista) {
        s.Hustota(2);
        const bool nasel = HledejV(s, g, sirka, o, vyrez, texty);
        s.Hustota(1);
        if (!nasel && !HledejV(s, g, sirka, o, vyrez, texty)) {
            return {};
        }
    }
    return texty;
}

// The box of all that is not white paper (255), with a margin: beyond it ZBar would pass over
// nothing but white. Empty for a blank picture.
Oblast Obsah(const std::uint8_t* g, int sirka, int vyska) {
    constexpr int Okraj = 32;
    Oblast o{sirka, vyska, 0, 0};
    for (int y = 0; y < vyska; ++y) {
        const std::uint8_t* radek = g + static_cast<std::ptrdiff_t>(y) * sirka;
        int x = 0;
        for (std::uint64_t w = 0; x + 8 <= sirka; x += 8) {
            std::memcpy(&w, radek + x, 8);
            if (w != ~std::uint64_t{0}) {
                break;
            }
        }
        while (x < sirka && radek[x] == 255) {
            ++x;
        }
        if (x == sirka) {
            continue;
        }
        int konec = sirka;
        while (konec > x && radek[konec - 1] == 255) {
            --konec;
        }
        o = {std::min(o.x0, x), std::min(o.y0, y), std::max(o.x1, konec), y + 1};
    }
    if (o.x1 <= o.x0) {
        return {0, 0, 0, 0};
    }
    return {std::max(0, o.x0 - Okraj), std::max(0, o.y0 - Okraj), std::min(sirka, o.x1 + Okraj),
            std::min(vyska, o.y1 + Okraj)};
}

} // namespace

std::vector<std::string> QRKodyVObrazku(const Obrazek& o) {
    const int bajtu = BajtuBodu(o.format);
    if (o.sirka <= 0 || o.vyska <= 0 || !o.data) {
        return {};
    }
    if (std::int64_t{o.sirka} * o.vyska > NejvicePixeluObrazku) {
        throw Chyba("Obrázek " + std::to_string(o.sirka) + " × " + std::to_string(o.vyska) +
                    " bodů je větší, než program prohledá (" +
                    std::to_string(NejvicePixeluObrazku >> 20) + " megapixelů).");
    }
    const std::ptrdiff_t radek = o.radek == 0 ? std::ptrdiff_t{o.sirka} * bajtu : o.radek;
    if (radek < std::ptrdiff_t{o.sirka} * bajtu || radek > INT32_MAX) {
        throw Chyba("Obrázek má řádek kratší, než jeho šířka žádá.");
    }
    const Skener s;
    std::vector<std::uint8_t> kopie;
    const std::uint8_t* sedy = o.data;
    if (o.format != Obrazek::Format::Sedy || radek != o.sirka) {
        kopie = Sedy(o, radek);
        sedy = kopie.data();
    }
    std::vector<std::uint8_t> vyrez;
    std::vector<std::string> texty = KodyNaMistech(s, sedy, o.sirka, o.vyska, vyrez);
    if (texty.empty()) {
        if (const Oblast obsah = Obsah(sedy, o.sirka, o.vyska); obsah.x1 > 0) {
            HledejV(s, sedy, o.sirka, obsah, vyrez, texty);
        }
    }
    return texty;
}

QRPlatba QRPlatbaZObrazku(const Obrazek& obrazek, const std::string& kdo) {
    std::vector<std::string> platby;
    for (std::string& t : QRKodyVObrazku(obrazek)) {
        if (JeQRPlatba(t)) {
            platby.push_back(std::move(t));
        }
    }
    if (platby.empty()) {
        throw Chyba(kdo + ": nebyl nalezen QR kód platby.");
    }
    if (platby.size() > 1) {
        throw Chyba(kdo + ": obsahuje " + std::to_string(platby.size()) +
                    " různé QR kódy platby; převést lze obrázek s jedním.");
    }
    return CtiQRPlatbu(platby.front(), kdo);
}

} // namespace halvek
