#pragma once

// Small PDF invoices for the tests: pages with QR codes drawn as a picture or as rectangles,
// turned and placed anywhere. The codes come from qrencode, an encoder independent of the
// program; attachments and encryption from poppler-utils and qpdf (tools of Linux: the tests
// that need them skip elsewhere).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace halvek::test {

// The modules of the code, a row per line, '#' dark; empty when qrencode cannot run.
inline std::vector<std::string> QRModuly(const std::string& text, const std::string& docasny) {
#ifdef _WIN32
    (void)text;
    (void)docasny;
    return {};
#else
    {
        std::ofstream f(docasny, std::ios::binary | std::ios::trunc);
        f << text;
    }
    const std::string prikaz =
        "qrencode -8 -l M -m 0 -t ASCII -r '" + docasny + "' -o - 2>/dev/null";
    FILE* p = popen(prikaz.c_str(), "r");
    if (!p) {
        return {};
    }
    std::string vystup;
    char buf[4096];
    std::size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) {
        vystup.append(buf, n);
    }
    if (pclose(p) != 0) {
        return {};
    }
    // Each module is two characters wide.
    std::vector<std::string> radky;
    std::istringstream s(vystup);
    for (std::string r; std::getline(s, r);) {
        std::string moduly;
        for (std::size_t i = 0; i < r.size(); i += 2) {
            moduly += r[i] == '#' ? '#' : ' ';
        }
        radky.push_back(moduly);
    }
    return radky;
#endif
}

// A tool of the system, run with the shell; whether it succeeded.
inline bool Spust(const std::string& prikaz) {
#ifdef _WIN32
    (void)prikaz;
    return false;
#else
    return std::system((prikaz + " >/dev/null 2>&1").c_str()) == 0;
#endif
}

struct KodNaStrane {
    std::vector<std::string> moduly;
    double x = 50, y = 50; // the lower left corner, in points from the page's
    double velikost = 113; // the side in points (113 = 4 cm)
    double uhel = 0;       // degrees, anticlockwise about the corner
    bool obrazek = true;   // a picture (an image of one pixel a module), or rectangles
    double seda = 0;       // the dark modules' grey, 0 black to 1 white
};

struct StranaPDF {
    StranaPDF() = default;
    StranaPDF(double s, double v, std::vector<KodNaStrane> k, std::vector<std::string> r = {})
        : sirka(s), vyska(v), kody(std::move(k)), radky(std::move(r)) {}
    double sirka = 595, vyska = 842; // A4
    std::vector<KodNaStrane> kody;
    std::vector<std::string> radky; // text in Helvetica from the top: ASCII, no parentheses
};

// With a point whatever the process's locale (a window's test runs in Czech, with a comma).
inline std::string Cislo(double d) {
    char s[32];
    const auto v = std::to_chars(s, s + sizeof s, d, std::chars_format::fixed, 4);
    return std::string(s, v.ptr);
}

// A PDF 1.4 of the objects (the first the catalog), its cross-reference table exact.
inline std::string PDFZObjektu(const std::vector<std::string>& objekty) {
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> pozice;
    for (std::size_t i = 0; i < objekty.size(); ++i) {
        pozice.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objekty[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objekty.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t p : pozice) {
        char radek[24];
        std::snprintf(radek, sizeof radek, "%010zu 00000 n \n", p);
        pdf += radek;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objekty.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// A PDF of the pages.
inline std::string PDF(const std::vector<StranaPDF>& strany) {
    std::vector<std::string> objekty; // the body of object i+1
    objekty.emplace_back("<< /Type /Catalog /Pages 2 0 R >>");
    objekty.emplace_back(); // the page tree, filled in at the end
    std::string deti;
    for (const StranaPDF& s : strany) {
        std::string obsah, xobjekty;
        int k = 0;
        for (const KodNaStrane& kod : s.kody) {
            const std::size_t n = kod.moduly.size();
            if (n == 0) {
                continue;
            }
            const double r = kod.uhel * 3.14159265358979 / 180;
            obsah += "q " + Cislo(std::cos(r)) + " " + Cislo(std::sin(r)) + " " +
                     Cislo(-std::sin(r)) + " " + Cislo(std::cos(r)) + " " + Cislo(kod.x) + " " +
                     Cislo(kod.y) + " cm\n";
            if (kod.obrazek) {
                std::string pixely;
                for (const std::string& radek : kod.moduly) {
                    for (char m : radek) {
                        pixely +=
                            m == '#' ? static_cast<char>(std::lround(kod.seda * 255)) : '\xFF';
                    }
                }
                objekty.push_back(
                    "<< /Type /XObject /Subtype /Image /Width " + std::to_string(n) + " /Height " +
                    std::to_string(n) + " /ColorSpace /DeviceGray /BitsPerComponent 8 /Length " +
                    std::to_string(pixely.size()) + " >>\nstream\n" + pixely + "\nendstream");
                const std::string jmeno = "/Q" + std::to_string(k++);
                xobjekty += jmeno + " " + std::to_string(objekty.size()) + " 0 R ";
                obsah += Cislo(kod.velikost) + " 0 0 " + Cislo(kod.velikost) + " 0 0 cm " + jmeno +
                         " Do Q\n";
            } else {
                const double m = kod.velikost / static_cast<double>(n);
                obsah += Cislo(kod.seda) + " g\n";
                for (std::size_t i = 0; i < n; ++i) {
                    for (std::size_t j = 0; j < kod.moduly[i].size(); ++j) {
                        if (kod.moduly[i][j] == '#') {
                            obsah += Cislo(static_cast<double>(j) * m) + " " +
                                     Cislo(static_cast<double>(n - 1 - i) * m) + " " + Cislo(m) +
                                     " " + Cislo(m) + " re\n";
                        }
                    }
                }
                obsah += "f Q\n";
            }
        }
        for (std::size_t i = 0; i < s.radky.size(); ++i) {
            obsah += "BT /F1 10 Tf 50 " + Cislo(s.vyska - 60 - 14 * static_cast<double>(i)) +
                     " Td (" + s.radky[i] + ") Tj ET\n";
        }
        objekty.push_back("<< /Length " + std::to_string(obsah.size()) + " >>\nstream\n" + obsah +
                          "endstream");
        const std::size_t obsahCislo = objekty.size();
        objekty.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Cislo(s.sirka) + " " +
                          Cislo(s.vyska) + "] /Contents " + std::to_string(obsahCislo) +
                          " 0 R /Resources << /XObject << " + xobjekty +
                          ">> /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                          "/Encoding /WinAnsiEncoding >> >> >> >>");
        deti += std::to_string(objekty.size()) + " 0 R ";
    }
    objekty[1] =
        "<< /Type /Pages /Kids [" + deti + "] /Count " + std::to_string(strany.size()) + " >>";
    return PDFZObjektu(objekty);
}

} // namespace halvek::test
