#include "core/abo/stream_export.h"

#include "core/abo/file_parts.h"
#include "core/error.h"
#include "core/files/files.h"
#include "core/files/interrupt.h"
#include "core/files/spill_file.h"

#include <algorithm>
#include <utility>

namespace halvek {

namespace {

// Written to the file in pieces of this size.
constexpr std::size_t VelikostKusu = std::size_t{256} << 10;

} // namespace

OdkladaneRadky::~OdkladaneRadky() {
    Vycisti();
}

void OdkladaneRadky::Vycisti() {
    if (soubor_) {
        std::fclose(soubor_);
        soubor_ = nullptr;
    }
    pamet_.clear();
    pocet_ = 0;
    bezSouboru_ = false;
}

void OdkladaneRadky::Pridej(std::string_view radek) {
    pamet_ += radek;
    pamet_ += '\n';
    ++pocet_;
    if (pamet_.size() < NejvyseVPameti || bezSouboru_) {
        return;
    }
    if (!soubor_) {
        soubor_ = OtevriOdkladaciSoubor();
    }
    if (!soubor_ || std::fwrite(pamet_.data(), 1, pamet_.size(), soubor_) != pamet_.size()) {
        // No room on disk either: memory it is, as it was always going to be otherwise.
        bezSouboru_ = true;
        return;
    }
    pamet_.clear();
}

void OdkladaneRadky::ProKazdy(const std::function<void(std::string_view)>& f) {
    std::string kus;
    auto rozdel = [&f](std::string& text, bool vse) {
        std::size_t od = 0;
        for (std::size_t konec; (konec = text.find('\n', od)) != std::string::npos;) {
            f(std::string_view(text).substr(od, konec - od));
            od = konec + 1;
        }
        text.erase(0, od);
        if (vse && !text.empty()) {
            f(text);
        }
    };
    if (soubor_ && std::fflush(soubor_) == 0 && std::fseek(soubor_, 0, SEEK_SET) == 0) {
        char buf[1 << 16];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, soubor_)) > 0;) {
            kus.append(buf, n);
            rozdel(kus, false);
        }
        if (std::ferror(soubor_)) {
            throw Chyba("Upozornění nelze vypsat: dočasný soubor se nepodařilo přečíst.");
        }
    }
    kus += pamet_;
    rozdel(kus, true);
}

PrubeznyExport::PrubeznyExport(const Nastaveni& nastaveni, const Datum& datum,
                               const SeznamBank& banky, const std::string& cesta,
                               std::size_t rozdelitPo)
    : nastaveni_(nastaveni), datum_(datum), banky_(banky), cesta_(cesta),
      rozdelitPo_(cesta.empty() ? 0 : rozdelitPo) {
    Otevri();
}

void PrubeznyExport::Znovu() {
    if (sledovani_) {
        sledovani_->Znovu();
    }
    zapis_.reset(); // the temporary files go
    pripravene_.clear();
    cisloCasti_ = 1;
    vCasti_ = 0;
    celkemCasti_ = 0;
    bajty_.clear();
    delkaHlavicky_ = 0;
    kontrola_ = KontrolaExportu();
    prvni_.reset();
    upozorneni_.Vycisti();
    vynechano_ = 0;
    Otevri();
}

void PrubeznyExport::Otevri() {
    if (!cesta_.empty()) {
        zapis_ =
            std::make_unique<AtomickyZapis>(rozdelitPo_ ? CestaCasti(cesta_, cisloCasti_) : cesta_);
    }
}

PrubeznyExport::~PrubeznyExport() = default;

void PrubeznyExport::Radek(const PohledRadku& r) {
    VysledekRadku v;
    const bool sTexty = upozorneni_.Pocet() < nejvyseUpozorneni_;
    if (!kontrola_.Radek(r, banky_, nalezy_, v, sTexty)) {
        return; // refused: nothing more is written
    }
    if (sledovani_) {
        sledovani_->Radek(r, v);
    }
    for (const Nalez& n : nalezy_) {
        if (upozorneni_.Pocet() < nejvyseUpozorneni_) {
            upozorneni_.Pridej(PopisNalezu(n));
        } else {
            ++vynechano_;
        }
    }
    if (rozdelitPo_ && vCasti_ == rozdelitPo_) {
        DalsiCast();
    }
    ++vCasti_;
    celkemCasti_ += v.halere;
    if (vCasti_ == 1) {
        prvni_.emplace();
        for (std::size_t i = 0; i < r.size(); ++i) {
            (*prvni_)[i] = r[i];
        }
        prvniCteni_ = v;
        return;
    }
    if (prvni_) {
        // The header's length is known before the total: it is written now and again at the end.
        const std::string hlavicka = RamecABO(nastaveni_, datum_, 0, true);
        delkaHlavicky_ = hlavicka.size();
        bajty_ += hlavicka;
        ZapisPolozku(Pohled(*prvni_), prvniCteni_);
        prvni_.reset();
    }
    ZapisPolozku(r, v);
}

void PrubeznyExport::ZapisPolozku(const PohledRadku& r, const VysledekRadku& v) {
    PridejPolozkuABO(bajty_, nastaveni_, r, v);
    if (zapis_ && bajty_.size() >= VelikostKusu) {
        Vyprazdni();
    }
}

void PrubeznyExport::Vyprazdni() {
    zapis_->Pridej(bajty_);
    bajty_.clear();
}

std::optional<ChybaExportu> PrubeznyExport::Odmitnuti() const {
    if (chybaPredem_ && kontrola_.PocetRadku() > 0) {
        return chybaPredem_;
    }
    return kontrola_.Odmitnuti(nastaveni_, datum_);
}

std::size_t PrubeznyExport::Upozorneni(const Datum& dnes,
                                       const std::function<void(std::string_view)>& radek,
                                       const std::vector<Nalez>& dalsiRadku) {
    upozorneni_.ProKazdy(radek);
    std::size_t pocet = upozorneni_.Pocet() + vynechano_;
    upozorneni_.Vycisti();
    for (const Nalez& n : dalsiRadku) {
        radek(n.veta.empty() ? PopisNalezu(n) : n.veta);
        ++pocet;
    }
    // Split, no file holds more than the limit: the largest is what a bank's limit meets.
    const std::size_t nejvetsiSoubor =
        rozdelitPo_ ? std::min(kontrola_.PocetRadku(), rozdelitPo_) : kontrola_.PocetRadku();
    for (const Nalez& n : UpozorneniDavky(nastaveni_, datum_, dnes, nejvetsiSoubor)) {
        radek(PopisNalezu(n));
        ++pocet;
    }
    return pocet;
}

std::string PrubeznyExport::DopisCast() {
    std::string vse;
    std::string hlavicka;
    if (prvni_) {
        vse = BajtyJednohoPrikazu(nastaveni_, datum_, Pohled(*prvni_));
        prvni_.reset();
    } else {
        vse = std::move(bajty_);
        vse += RamecABO(nastaveni_, datum_, celkemCasti_, false);
        hlavicka = RamecABO(nastaveni_, datum_, celkemCasti_, true);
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
    return {};
}

void PrubeznyExport::DalsiCast() {
    DopisCast();
    zapis_->Priprav();
    pripravene_.push_back(std::move(zapis_));
    ++cisloCasti_;
    vCasti_ = 0;
    celkemCasti_ = 0;
    delkaHlavicky_ = 0;
    Otevri();
}

std::string PrubeznyExport::Dokonci() {
    std::string vse = DopisCast();
    if (!zapis_) {
        return vse;
    }
    if (pripravene_.empty()) {
        zapis_->Dokonci();
        return {};
    }
    zapis_->Priprav();
    pripravene_.push_back(std::move(zapis_));
    // Each file replaced keeps the one it replaces until all are in place, so that a failure
    // puts every earlier one back as it was; a signal waits until then.
    BezPreruseni bezPreruseni;
    const std::size_t pocet = pripravene_.size();
    auto rozsah = [this](std::size_t od, std::size_t po) {
        return od == po ? "„" + CestaCasti(cesta_, od) + "“"
                        : "„" + CestaCasti(cesta_, od) + "“ až „" + CestaCasti(cesta_, po) + "“";
    };
    std::size_t i = 0;
    try {
        for (; i < pocet; ++i) {
            pripravene_[i]->DokonciSeZalohou();
        }
    } catch (const Chyba& e) {
        std::string zprava = e.what();
        std::string nevraceno;
        for (std::size_t j = 0; j < i; ++j) {
            std::string proc;
            if (!pripravene_[j]->VratPuvodni(proc)) {
                nevraceno += " Soubor „" + CestaCasti(cesta_, j + 1) +
                             "“ se do původního stavu vrátit nepodařilo (" + proc +
                             "): smažte ho, ať ho banka nedostane.";
            }
        }
        if (i > 0) {
            zprava += zprava.empty() || zprava.back() == '.' ? "" : ".";
            zprava +=
                (i == 1 ? " Soubor " + rozsah(1, 1) + ", který se už zapsal, je vrácený"
                        : " Soubory " + rozsah(1, i) + ", které se už zapsaly, jsou vrácené") +
                " do stavu před zápisem, aby banka nedostala jen část dávky." + nevraceno;
        }
        pripravene_.clear(); // the rest of the temporary files go
        bezPreruseni.Konec("soubory dávky se nezapsaly. " + zprava);
        throw Chyba(zprava);
    }
    for (const auto& p : pripravene_) {
        p->ZahodPuvodni();
    }
    pripravene_.clear();
    bezPreruseni.Konec("dávka je zapsaná celá, soubory " + rozsah(1, pocet) + ".");
    return {};
}

} // namespace halvek
