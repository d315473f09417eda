#include "stream_export.h"

#include "error.h"
#include "files.h"

#include <utility>

namespace halvek {

namespace {

// Written to the file in pieces of this size.
constexpr std::size_t VelikostKusu = std::size_t{256} << 10;

} // namespace

PrubeznyExport::PrubeznyExport(const Nastaveni& nastaveni, const Datum& datum,
                               const SeznamBank& banky, const std::string& cesta)
    : nastaveni_(nastaveni), datum_(datum), banky_(banky), cesta_(cesta) {
    Otevri();
}

void PrubeznyExport::Znovu() {
    zapis_.reset(); // the temporary file goes
    bajty_.clear();
    delkaHlavicky_ = 0;
    kontrola_ = KontrolaExportu();
    prvni_.reset();
    upozorneni_.clear();
    konceUpozorneni_.clear();
    duplicity_ = HledaniDuplicit();
    Otevri();
}

void PrubeznyExport::Otevri() {
    if (!cesta_.empty()) {
        zapis_ = std::make_unique<AtomickyZapis>(cesta_);
    }
}

PrubeznyExport::~PrubeznyExport() = default;

void PrubeznyExport::Radek(RadekPrikazu& r) {
    std::int64_t halere = 0;
    if (!kontrola_.Radek(r, halere)) {
        return; // refused: nothing more is written
    }
    const std::size_t zaznam = kontrola_.PocetRadku();
    nalezy_.clear();
    duplicity_.Pridej(UpozorneniRadku(r, zaznam, banky_, nalezy_), halere, zaznam);
    if (!nalezy_.empty()) {
        for (const Nalez& n : nalezy_) {
            upozorneni_ += PopisNalezu(n);
            upozorneni_ += '\n';
        }
        konceUpozorneni_.emplace_back(zaznam, upozorneni_.size());
    }
    if (zaznam == 1) {
        prvni_ = r;
        return;
    }
    if (prvni_) {
        // The header's length is known before the total: it is written now and again at the end.
        const std::string hlavicka = RamecABO(nastaveni_, datum_, 0, true);
        delkaHlavicky_ = hlavicka.size();
        bajty_ += hlavicka;
        ZapisPolozku(*prvni_);
        prvni_.reset();
    }
    ZapisPolozku(r);
}

void PrubeznyExport::ZapisPolozku(const RadekPrikazu& r) {
    PridejPolozkuABO(bajty_, nastaveni_, r);
    if (zapis_ && bajty_.size() >= VelikostKusu) {
        Vyprazdni();
    }
}

void PrubeznyExport::Vyprazdni() {
    zapis_->Pridej(bajty_);
    bajty_.clear();
}

std::optional<ChybaExportu> PrubeznyExport::Odmitnuti() const {
    return kontrola_.Odmitnuti(nastaveni_, datum_);
}

std::string PrubeznyExport::Upozorneni(const Datum& dnes, std::size_t& pocet) {
    // Each row's own warnings, then its duplicate; the batch's last.
    std::string text;
    pocet = 0;
    const auto dvojice = duplicity_.Duplicity();
    auto pridej = [&text, &pocet](const Nalez& n) {
        text += PopisNalezu(n);
        text += '\n';
        ++pocet;
    };
    std::size_t od = 0;
    auto d = dvojice.begin();
    for (const auto& [zaznam, konec] : konceUpozorneni_) {
        for (; d != dvojice.end() && d->first < zaznam; ++d) {
            pridej(NalezDuplicity(d->first, d->second));
        }
        for (std::size_t i = od; i < konec; ++i) {
            pocet += upozorneni_[i] == '\n';
        }
        text.append(upozorneni_, od, konec - od);
        od = konec;
        if (d != dvojice.end() && d->first == zaznam) {
            pridej(NalezDuplicity(d->first, d->second));
            ++d;
        }
    }
    for (; d != dvojice.end(); ++d) {
        pridej(NalezDuplicity(d->first, d->second));
    }
    for (const auto& davka :
         {UpozorneniNastaveni(nastaveni_), UpozorneniSplatnosti(datum_, dnes)}) {
        for (const Nalez& n : davka) {
            pridej(n);
        }
    }
    return text;
}

std::string PrubeznyExport::Dokonci() {
    std::string vse;
    std::string hlavicka;
    if (prvni_) {
        TabulkaPrikazu jedna;
        RadkyDoTabulky(jedna).Radek(*prvni_);
        vse = BajtyABO(jedna, nastaveni_, datum_);
    } else {
        vse = std::move(bajty_);
        vse += RamecABO(nastaveni_, datum_, kontrola_.Celkem(), false);
        hlavicka = RamecABO(nastaveni_, datum_, kontrola_.Celkem(), true);
        if (hlavicka.size() != delkaHlavicky_) {
            throw Chyba("Soubor „" + cesta_ +
                        "“ se nezapsal: hlavička souboru vyšla jinak dlouhá, než se čekalo. Nic "
                        "se nezměnilo; nahlaste prosím chybu.");
        }
    }
    bajty_.clear();
    if (!zapis_) {
        vse.replace(0, hlavicka.size(), hlavicka);
        return vse;
    }
    zapis_->Pridej(vse);
    if (!hlavicka.empty()) {
        zapis_->PrepisZacatek(hlavicka);
    }
    zapis_->Dokonci();
    return {};
}

} // namespace halvek
