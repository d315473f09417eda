#include "gui/batch_summary.h"

#include "core/batch/export_batch.h"
#include "core/error.h"
#include "core/model/order_sink.h"
#include "core/orders/abo_file_reader.h"
#include "core/text/amount.h"
#include "core/text/amount_hellers.h"
#include "core/text/czech_plural.h"
#include "gui/dialogs.h"
#include "gui/export_refusal.h"
#include "gui/exportabo_f.h"
#include "gui/pdf_file.h"
#include "gui/utils.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <optional>

namespace halvek::gui {

namespace {

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString DatumCesky(const Datum& d) {
    return QStringLiteral("%1. %2. %3").arg(d.den).arg(d.mesic).arg(d.rok);
}

// As the window writes its total.
QString Cislo(std::int64_t halere) {
    return Text(FormatujSoucet(static_cast<double>(halere) / 100));
}

QString Castka(std::int64_t halere) {
    return Cislo(halere) + QStringLiteral(" Kč");
}

QString PocetPrikazu(std::size_t pocet) {
    return Text(PocetSlovy(pocet, "příkaz", "příkazy", "příkazů"));
}

QString Titulek(const PrehledDavky& p) {
    return p.inkaso ? QStringLiteral("Přehled dávky příkazů k inkasu")
                    : QStringLiteral("Přehled dávky příkazů k úhradě");
}

constexpr int Sloupcu = 7;

// The pages of a summary, laid out once to count them and once more to draw them.
class Sazba {
public:
    Sazba(const PrehledDavky& p, QPagedPaintDevice& z) : p_(p), z_(z) {
        const QFont zaklad = QGuiApplication::font();
        auto pismo = [&zaklad](qreal body, bool tucne) {
            QFont f(zaklad.family());
            f.setStyleHint(QFont::SansSerif);
            f.setPointSizeF(body);
            f.setBold(tucne);
            return f;
        };
        titulek_ = pismo(14, true);
        udaje_ = pismo(10, false);
        udajeTucne_ = pismo(10, true);
        bunka_ = pismo(8.5, false);
        bunkaTucne_ = pismo(8.5, true);
        paticka_ = pismo(7.5, false);
        sirka_ = z.width();
        dole_ = z.height() - Mm(9); // the footer's room
        Sloupce();
    }

    // Lays the pages out, and draws those from `od` to `po` when there is a painter; returns
    // their number.
    int Vysazej(QPainter* malir, int stran, int od, int po) {
        malir_ = malir;
        stran_ = stran;
        od_ = od;
        po_ = po;
        strana_ = 1;
        y_ = 0;
        Zahlavi();
        Tabulka();
        Seznam(QStringLiteral("Faktury po splatnosti"), p_.poSplatnosti);
        Seznam(QStringLiteral("Upozornění"), p_.upozorneni);
        Seznam(QStringLiteral("Uloženo do souborů ABO"), p_.soubory);
        Podpisy();
        Paticka();
        return strana_;
    }

private:
    // The painter while on a page that is drawn.
    QPainter* Malir() const { return strana_ >= od_ && strana_ <= po_ ? malir_ : nullptr; }

    qreal Mm(qreal mm) const { return mm * z_.logicalDpiY() / 25.4; }
    QFontMetricsF Miry(const QFont& f) const { return QFontMetricsF(f, &z_); }

    void Pis(const QFont& f, qreal x, qreal nahore, const QString& text) {
        if (QPainter* m = Malir()) {
            m->setFont(f);
            m->drawText(QPointF(x, nahore + Miry(f).ascent()), text);
        }
    }

    void Cara(qreal x1, qreal y1, qreal x2, qreal y2, qreal tloustka) {
        if (QPainter* m = Malir()) {
            m->setPen(QPen(Qt::black, Mm(tloustka)));
            m->drawLine(QPointF(x1, y1), QPointF(x2, y2));
        }
    }

    // The text's lines within the width: broken between words, inside a word only when it is
    // longer than the width.
    QStringList Zalom(const QString& text, const QFont& f, qreal sirka) const {
        if (text.isEmpty()) {
            return {QString()};
        }
        QTextLayout sazba(text, f, &z_);
        QTextOption volby;
        volby.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        sazba.setTextOption(volby);
        QStringList radky;
        sazba.beginLayout();
        for (QTextLine r = sazba.createLine(); r.isValid(); r = sazba.createLine()) {
            r.setLineWidth(sirka);
            QString kus = text.mid(r.textStart(), r.textLength());
            while (kus.endsWith(QLatin1Char(' '))) {
                kus.chop(1);
            }
            radky << kus;
        }
        sazba.endLayout();
        return radky;
    }

    void NovaStrana() {
        if (Malir()) {
            Paticka();
            if (strana_ < po_) {
                z_.newPage();
            }
        }
        ++strana_;
        y_ = 0;
    }

    // Goes to a new page unless `vyska` fits below; true when it did.
    bool Misto(qreal vyska) {
        if (y_ > 0 && y_ + vyska > dole_) {
            NovaStrana();
            return true;
        }
        return false;
    }

    // Each page says whose batch it is part of, so a loose page is known.
    void Paticka() {
        if (!Malir()) {
            return;
        }
        const qreal nahore = dole_ + Mm(3);
        Cara(0, nahore - Mm(1), sirka_, nahore - Mm(1), 0.1);
        const QFontMetricsF m = Miry(paticka_);
        const QString strana = QStringLiteral("Strana %1 z %2").arg(strana_).arg(stran_);
        const qreal sirkaStrany = m.horizontalAdvance(strana);
        Pis(paticka_, sirka_ - sirkaStrany, nahore, strana);
        const QString kdo = QStringLiteral("%1, splatnost %2, %3, celkem %4")
                                .arg(p_.klient, DatumCesky(p_.splatnost),
                                     PocetPrikazu(p_.prikazy.PocetRadku()), Castka(p_.celkem));
        Pis(paticka_, 0, nahore, m.elidedText(kdo, Qt::ElideRight, sirka_ - sirkaStrany - Mm(5)));
    }

    void Zahlavi() {
        Pis(titulek_, 0, y_, Titulek(p_));
        y_ += Miry(titulek_).lineSpacing() + Mm(3);
        QString klient = p_.klient;
        if (!p_.cisloKlienta.isEmpty()) {
            klient += QStringLiteral(", číslo klienta ") + p_.cisloKlienta;
        }
        const std::pair<QString, QString> udaje[] = {
            {QStringLiteral("Klient:"), klient},
            {QStringLiteral("Účet klienta:"), p_.ucet},
            {QStringLiteral("Splatnost:"), DatumCesky(p_.splatnost)},
            {QStringLiteral("Počet příkazů:"), QString::number(p_.prikazy.PocetRadku())},
            {QStringLiteral("Celkem:"), Castka(p_.celkem)},
            {QStringLiteral("Sestaveno:"), DatumCesky(p_.sestaveno)},
        };
        qreal odsazeni = 0;
        for (const auto& [popis, hodnota] : udaje) {
            odsazeni = std::max(odsazeni, Miry(udaje_).horizontalAdvance(popis));
        }
        odsazeni += Mm(3);
        for (const auto& [popis, hodnota] : udaje) {
            const bool celkem = popis == udaje[4].first;
            Pis(udaje_, 0, y_, popis);
            Pis(celkem ? udajeTucne_ : udaje_, odsazeni, y_, hodnota);
            y_ += Miry(udaje_).lineSpacing() + Mm(0.6);
        }
        y_ += Mm(4);
    }

    std::array<QString, Sloupcu> Bunky(std::size_t i) const {
        const TabulkaPrikazu& t = p_.prikazy;
        QString ucet = Text(t.Pole(i, PoleCisloUctu));
        if (!t.Pole(i, PoleSmerovyKod).empty()) {
            ucet += QLatin1Char('/') + Text(t.Pole(i, PoleSmerovyKod));
        }
        // The file carries the constant symbol as ten digits; on paper it has its usual four.
        QString ks = Text(t.Pole(i, PoleKonstantniSymbol));
        if (!ks.isEmpty() && ks.size() < 4) {
            ks = ks.rightJustified(4, QLatin1Char('0'));
        }
        return {QString::number(i + 1),
                ucet,
                Cislo(HalereCastky(t.Pole(i, PoleCastka)).value_or(0)),
                Text(t.Pole(i, PoleVariabilniSymbol)),
                ks,
                Text(t.Pole(i, PoleSpecifickySymbol)),
                Text(t.Pole(i, PoleZprava))};
    }

    // Each column as wide as its widest cell; the message takes what is left.
    void Sloupce() {
        static const char* const titulky[Sloupcu] = {
            "Č.", "Účet / kód banky", "Částka", "VS", "KS", "SS", "Zpráva"};
        const QFontMetricsF m = Miry(bunka_);
        const QFontMetricsF mt = Miry(bunkaTucne_);
        okraj_ = Mm(1.2);
        for (int s = 0; s < Sloupcu; ++s) {
            titulky_[s] = QString::fromUtf8(titulky[s]);
            sirky_[s] = mt.horizontalAdvance(titulky_[s]);
        }
        for (std::size_t i = 0; i < p_.prikazy.PocetRadku(); ++i) {
            const auto bunky = Bunky(i);
            for (int s = 0; s + 1 < Sloupcu; ++s) {
                sirky_[s] = std::max(sirky_[s], m.horizontalAdvance(bunky[s]));
            }
        }
        sirky_[2] = std::max(sirky_[2], mt.horizontalAdvance(Cislo(p_.celkem)));
        qreal zbyva = sirka_;
        for (int s = 0; s + 1 < Sloupcu; ++s) {
            sirky_[s] += 2 * okraj_;
            zbyva -= sirky_[s];
        }
        sirky_[Sloupcu - 1] = std::max(zbyva, Mm(25));
    }

    qreal X(int sloupec) const {
        qreal x = 0;
        for (int s = 0; s < sloupec; ++s) {
            x += sirky_[s];
        }
        return x;
    }

    // The number, the amount and the symbols right-aligned, as figures are compared.
    static bool Vpravo(int sloupec) { return sloupec == 0 || sloupec == 2; }

    void Radek(const std::array<QString, Sloupcu>& bunky, const QFont& f, qreal nahore) {
        const QFontMetricsF m = Miry(f);
        for (int s = 0; s + 1 < Sloupcu; ++s) {
            const qreal x =
                Vpravo(s) ? X(s + 1) - okraj_ - m.horizontalAdvance(bunky[s]) : X(s) + okraj_;
            Pis(f, x, nahore, bunky[s]);
        }
    }

    qreal VyskaRadku(int radku) const { return radku * Miry(bunka_).lineSpacing() + Mm(1.2); }

    void ZahlaviTabulky() {
        const qreal h = VyskaRadku(1);
        if (QPainter* m = Malir()) {
            m->fillRect(QRectF(0, y_, sirka_, h), QColor(0xE4, 0xE4, 0xE4));
        }
        Cara(0, y_, sirka_, y_, 0.3);
        std::array<QString, Sloupcu> t;
        std::copy(std::begin(titulky_), std::end(titulky_), t.begin());
        Radek(t, bunkaTucne_, y_ + Mm(0.6));
        Pis(bunkaTucne_, X(Sloupcu - 1) + okraj_, y_ + Mm(0.6), titulky_[Sloupcu - 1]);
        y_ += h;
        Cara(0, y_, sirka_, y_, 0.3);
    }

    void Tabulka() {
        const qreal sirkaZpravy = sirky_[Sloupcu - 1] - 2 * okraj_;
        const qreal radek = Miry(bunka_).lineSpacing();
        Misto(VyskaRadku(3));
        ZahlaviTabulky();
        for (std::size_t i = 0; i < p_.prikazy.PocetRadku(); ++i) {
            const auto bunky = Bunky(i);
            const QStringList zprava = Zalom(bunky[Sloupcu - 1], bunka_, sirkaZpravy);
            const qreal h = VyskaRadku(static_cast<int>(zprava.size()));
            if (Misto(h)) {
                ZahlaviTabulky();
            }
            if (QPainter* m = Malir(); m && i % 2 == 1) {
                m->fillRect(QRectF(0, y_, sirka_, h), QColor(0xF3, 0xF3, 0xF3));
            }
            Radek(bunky, bunka_, y_ + Mm(0.6));
            for (qsizetype r = 0; r < zprava.size(); ++r) {
                Pis(bunka_, X(Sloupcu - 1) + okraj_, y_ + Mm(0.6) + r * radek, zprava[r]);
            }
            y_ += h;
        }
        // The sum under the amounts, as the file's group line carries it.
        const qreal h = VyskaRadku(1);
        Misto(h);
        Cara(0, y_, sirka_, y_, 0.3);
        std::array<QString, Sloupcu> soucet;
        soucet[1] = QStringLiteral("Celkem");
        soucet[2] = Cislo(p_.celkem);
        Radek(soucet, bunkaTucne_, y_ + Mm(0.6));
        y_ += h;
    }

    // A titled list of lines, each with its bullet, wrapped to the page.
    void Seznam(const QString& nadpis, const QStringList& polozky) {
        if (polozky.isEmpty()) {
            return;
        }
        const qreal radek = Miry(bunka_).lineSpacing();
        const qreal odrazka = Mm(4);
        y_ += Mm(5);
        Misto(Miry(udajeTucne_).lineSpacing() + radek);
        Pis(udajeTucne_, 0, y_, nadpis);
        y_ += Miry(udajeTucne_).lineSpacing() + Mm(1);
        for (const QString& u : polozky) {
            const QStringList radky = Zalom(u, bunka_, sirka_ - odrazka);
            for (qsizetype r = 0; r < radky.size(); ++r) {
                Misto(radek);
                if (r == 0) {
                    Pis(bunka_, Mm(1), y_, QStringLiteral("•"));
                }
                Pis(bunka_, odrazka, y_, radky[r]);
                y_ += radek;
            }
            y_ += Mm(0.8);
        }
    }

    // Who made the batch and who approved it, with the day and a signature each, on one page.
    void Podpisy() {
        const qreal radek = Mm(13);
        y_ += Mm(8);
        Misto(2 * radek);
        const QFontMetricsF m = Miry(udaje_);
        const QString vyhotovil = QStringLiteral("Vyhotovil:");
        const QString schvalil = QStringLiteral("Schválil:");
        const QString datum = QStringLiteral("Datum:");
        const QString podpis = QStringLiteral("Podpis:");
        const qreal jmenoOd =
            std::max(m.horizontalAdvance(vyhotovil), m.horizontalAdvance(schvalil)) + Mm(2);
        const qreal zbyva = sirka_ - jmenoOd;
        const qreal datumOd = jmenoOd + zbyva * 0.42;
        const qreal podpisOd = jmenoOd + zbyva * 0.68;
        for (const QString& kdo : {vyhotovil, schvalil}) {
            const qreal cara = y_ + radek - Mm(4);
            const qreal text = cara - m.ascent();
            Pis(udaje_, 0, text, kdo);
            Cara(jmenoOd, cara, datumOd - Mm(4), cara, 0.15);
            Pis(udaje_, datumOd, text, datum);
            Cara(datumOd + m.horizontalAdvance(datum) + Mm(2), cara, podpisOd - Mm(4), cara, 0.15);
            Pis(udaje_, podpisOd, text, podpis);
            Cara(podpisOd + m.horizontalAdvance(podpis) + Mm(2), cara, sirka_, cara, 0.15);
            y_ += radek;
        }
    }

    const PrehledDavky& p_;
    QPagedPaintDevice& z_;
    QPainter* malir_ = nullptr;
    QFont titulek_, udaje_, udajeTucne_, bunka_, bunkaTucne_, paticka_;
    qreal sirka_ = 0;
    qreal dole_ = 0;
    qreal okraj_ = 0;
    std::array<qreal, Sloupcu> sirky_{};
    std::array<QString, Sloupcu> titulky_;
    int strana_ = 1;
    int stran_ = 1;
    int od_ = 1;
    int po_ = 1;
    qreal y_ = 0;
};

// A4 upright with margins for a binder's holes.
QPageLayout Stranka() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 12, 12, 10),
                       QPageLayout::Millimeter);
}

QString NazevDokumentu(const PrehledDavky& p) {
    return Titulek(p) + QStringLiteral(", splatnost ") + DatumCesky(p.splatnost);
}

// The summary, or the export's refusal shown as the export shows it.
std::optional<PrehledDavky> Priprav(QWidget* rodic, const PodkladPrehledu& podklad) {
    std::variant<PrehledDavky, ChybaExportu> vysledek;
    {
        CekaciKurzor kurzor;
        vysledek = SestavPrehled(podklad, Dnes());
    }
    if (auto* chyba = std::get_if<ChybaExportu>(&vysledek)) {
        UkazOdmitnuti(rodic, *chyba, podklad.otevritNastaveni);
        return std::nullopt;
    }
    return std::get<PrehledDavky>(std::move(vysledek));
}

} // namespace

std::variant<PrehledDavky, ChybaExportu> SestavPrehled(const PodkladPrehledu& podklad,
                                                       const Datum& dnes) {
    const PodkladExportu& davka = podklad.davka;
    const TabulkaPrikazu& tabulka = davka.tabulka;
    VolbyExportu volby;
    volby.nejvyseUpozorneni = NejvyseVypsanychUpozorneni;
    volby.souborABO = davka.souborABO;
    VysledekExportu vysledek = ExportujDavku(RadkyTabulky(tabulka), davka.nastaveni,
                                             davka.splatnost, dnes, davka.banky, volby);
    if (vysledek.odmitnuti) {
        return *vysledek.odmitnuti;
    }
    PrehledDavky prehled;
    // As the preview lists them: the first rows' warnings, how many more, the batch's.
    const std::size_t vynechano = vysledek.vynechano;
    const QString dalsi =
        QStringLiteral("… a %1 dalších upozornění u záznamů; v tabulce jsou jejich buňky "
                       "označené barvou.")
            .arg(vynechano);
    for (std::size_t i = 0; i < vysledek.upozorneni.size(); ++i) {
        if (i == vysledek.radkovych && vynechano > 0) {
            prehled.upozorneni << dalsi;
        }
        prehled.upozorneni << Text(vysledek.upozorneni[i]);
    }
    if (vynechano > 0 && vysledek.upozorneni.size() == vysledek.radkovych) {
        prehled.upozorneni << dalsi;
    }

    // What the bank gets, read back: the lines of the summary are the file's.
    const std::string& bajty = vysledek.bajty;
    RadkyDoTabulky prijemce(prehled.prikazy);
    const SouborABO soubor = CtiABOZTextu(prijemce, bajty, "Soubor ABO dávky");
    for (const SouborABO::Zjisteni& z : soubor.zjisteni) {
        if (z.zavaznost == Zavaznost::Chyba) {
            throw Chyba("Přehled dávky nelze sestavit: soubor ABO dávky se nepřečetl tak, jak se "
                        "zapsal (" +
                        PopisZjisteni(z) + "). Nahlaste prosím chybu.");
        }
    }
    if (prehled.prikazy.PocetRadku() != tabulka.PocetRadku()) {
        throw Chyba("Přehled dávky nelze sestavit: soubor ABO dávky má jiný počet příkazů než "
                    "tabulka. Nahlaste prosím chybu.");
    }
    // A bank file's amounts have at most 12 digits: their sum always fits.
    prehled.celkem = SoucetTabulky(prehled.prikazy).Halere().value_or(0);
    const Nastaveni& n = davka.nastaveni;
    prehled.klient = Text(n.NazevKlienta);
    prehled.cisloKlienta = Text(n.CisloKlienta);
    prehled.ucet = Text(soubor.ucetKlienta) + QLatin1Char('/') +
                   Text(soubor.kodBankyKlienta.empty() ? n.SmerovyKod : soubor.kodBankyKlienta);
    prehled.splatnost = soubor.splatnost.value_or(davka.splatnost);
    prehled.inkaso = soubor.druhDat == 1;
    prehled.sestaveno = dnes;
    prehled.poSplatnosti = podklad.poSplatnosti;
    prehled.soubory = podklad.soubory;
    return prehled;
}

int PocetStran(const PrehledDavky& prehled, QPagedPaintDevice& zarizeni) {
    return Sazba(prehled, zarizeni).Vysazej(nullptr, 1, 1, 0);
}

bool VykresliPrehled(const PrehledDavky& prehled, QPagedPaintDevice& zarizeni, int od, int po) {
    Sazba sazba(prehled, zarizeni);
    const int stran = sazba.Vysazej(nullptr, 1, 1, 0);
    QPainter malir;
    if (!malir.begin(&zarizeni)) {
        return false;
    }
    sazba.Vysazej(&malir, stran, std::max(od, 1), std::min(po, stran));
    return malir.end();
}

void TiskniPrehled(QWidget* rodic, const PodkladPrehledu& podklad) {
    const std::optional<PrehledDavky> prehled = Priprav(rodic, podklad);
    if (!prehled) {
        return;
    }
    QPrinter tiskarna(QPrinter::HighResolution);
    tiskarna.setPageLayout(Stranka());
    tiskarna.setDocName(NazevDokumentu(*prehled));
    tiskarna.setFromTo(1, PocetStran(*prehled, tiskarna));
    if (!dialogy().Tisk(rodic, tiskarna)) {
        return;
    }
    // Counted again: the dialog may have chosen another paper.
    const int stran = PocetStran(*prehled, tiskarna);
    int od = 1;
    int po = stran;
    if (tiskarna.printRange() == QPrinter::PageRange) {
        od = std::max(tiskarna.fromPage(), 1);
        po = tiskarna.toPage() > 0 ? std::min(tiskarna.toPage(), stran) : stran;
    }
    const auto strany = [](int pocet) {
        return Text(PocetSlovy(static_cast<std::uint64_t>(pocet), "stranu", "strany", "stran"));
    };
    if (od > po) {
        dialogy().Zprava(rodic, QStringLiteral("Přehled dávky má jen %1; vybrané strany v něm "
                                               "nejsou. Nic se nevytisklo.")
                                    .arg(strany(stran)));
        return;
    }
    // A batch of thousands of orders is rarely meant to go on paper whole.
    constexpr int StranBezOtazky = 50;
    if (po - od + 1 > StranBezOtazky &&
        dialogy().Otazka(
            rodic,
            QStringLiteral("Přehled dávky se vytiskne na %1. Vytisknout?").arg(strany(po - od + 1)),
            {QStringLiteral("Vytisknout"), QStringLiteral("Zrušit")}) != 0) {
        return;
    }
    bool vytisknuto = false;
    {
        CekaciKurzor kurzor;
        vytisknuto = VykresliPrehled(*prehled, tiskarna, od, po);
    }
    if (!vytisknuto) {
        dialogy().Zprava(rodic, QStringLiteral("Přehled dávky se nevytiskl: tiskárna ho "
                                               "nepřijala. Zkontrolujte ji a zkuste to znovu."));
    }
}

QString UlozPrehledPDF(QWidget* rodic, const PodkladPrehledu& podklad) {
    const std::optional<PrehledDavky> prehled = Priprav(rodic, podklad);
    if (!prehled) {
        return {};
    }
    const auto cesta = VyberPDFKUlozeni(
        rodic, QStringLiteral("Uložit přehled dávky do PDF"),
        QStringLiteral("prehled-") + Text(DatumIso(prehled->splatnost)) + QStringLiteral(".pdf"),
        podklad.ctene);
    const bool ulozeno = cesta && UlozPDF(
                                      rodic, *cesta, Stranka(), NazevDokumentu(*prehled),
                                      [&](QPdfWriter& zapis) {
                                          zapis.setResolution(600);
                                          if (!VykresliPrehled(*prehled, zapis)) {
                                              throw Chyba("Přehled dávky se nepodařilo vytvořit.");
                                          }
                                      },
                                      QStringLiteral("Přehled dávky se neuložil."));
    return ulozeno ? *cesta : QString();
}

} // namespace halvek::gui
