#pragma once

#include "core/orders/spayd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace halvek {

// Pixels as a front end or the page renderer holds them: a rendered page, a picture from the
// clipboard. `radek` is the bytes from one row to the next (0: the row's pixels, packed).
struct Obrazek {
    enum class Format {
        Sedy, // one byte a pixel
        Rgb,  // three bytes: red, green, blue
        Bgr,
        Rgbx, // four bytes, the fourth unused (QImage::Format_RGBA8888, RGBX8888)
        Bgrx, // QImage::Format_RGB32 and ARGB32 on a little-endian machine, Poppler's ARGB32
    };
    const std::uint8_t* data = nullptr;
    int sirka = 0;
    int vyska = 0;
    Format format = Format::Sedy;
    std::ptrdiff_t radek = 0;
};

// The largest picture searched (80 megapixels); the search takes a few times its bytes.
inline constexpr std::int64_t NejvicePixeluObrazku = std::int64_t{80} << 20;

// The texts of the QR codes in the picture, at any angle, in the order found (one per code, the
// same text found twice kept once). Only the places where finder patterns show codes are searched
// when every pattern seen belongs to a code read there; otherwise all of the picture that is not
// white paper. Throws Chyba for a picture larger than the bound above or whose size and row
// length do not fit together.
std::vector<std::string> QRKodyVObrazku(const Obrazek& obrazek);

// The order of a payment code in a picture (a screenshot of an invoice's QR code pasted): the
// first QR Platba code found, read as CtiQRPlatbu reads it. Throws Chyba beginning with `kdo`
// when there is none ("… nebyl nalezen QR kód platby"), when there are two different ones, or
// when the code is refused.
QRPlatba QRPlatbaZObrazku(const Obrazek& obrazek, const std::string& kdo);

} // namespace halvek
