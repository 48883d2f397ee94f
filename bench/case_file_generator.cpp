#include "case_file_generator.h"

#include "store/case_record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamarek::bench {
namespace {

// Encoding a text goes through the code page converter, which is slow next
// to copying bytes; a pool of ready records keeps a million-record file
// quick to make, and stamping serial and date keeps the records distinct.
constexpr std::size_t kPoolSize = 1000;

std::vector<TCaseRecord> makePool() {
    const QStringList family = {QStringLiteral("Kovács"), QStringLiteral("Nagy"),    QStringLiteral("Tóth"),
                                QStringLiteral("Szabó"),  QStringLiteral("Horváth"), QStringLiteral("Varga"),
                                QStringLiteral("Kiss"),   QStringLiteral("Molnár"),  QStringLiteral("Németh"),
                                QStringLiteral("Farkas"), QStringLiteral("Balogh"),  QStringLiteral("Papp")};
    const QStringList given = {QStringLiteral("Anna"),    QStringLiteral("Béla"),     QStringLiteral("Csaba"),
                               QStringLiteral("Dóra"),    QStringLiteral("Erzsébet"), QStringLiteral("Ferenc"),
                               QStringLiteral("Gábor"),   QStringLiteral("Ildikó"),   QStringLiteral("János"),
                               QStringLiteral("Katalin"), QStringLiteral("László")};
    const QStringList faults = {QStringLiteral("Nem kapcsol be."), QStringLiteral("Zörög a motor,\r\nmelegszik."),
                                QStringLiteral("A kijelző villog, a gombok nem reagálnak.\r\nEsés nyoma nincs."),
                                QStringLiteral("Szivárog a víz az aljánál.")};
    std::vector<TCaseRecord> pool(kPoolSize);
    for (std::size_t i = 0; i < kPoolSize; ++i) {
        TCaseRecord& r = pool[i];
        const QString name = i == kPoolSize / 2
                                 ? QString::fromLatin1(kRareName)
                                 : family[i % family.size()] + QLatin1Char(' ') + given[(i / 7) % given.size()];
        r.setText(field::name, name);
        r.setText(field::cim, QStringLiteral("%1 utca %2.").arg(family[(i / 3) % family.size()]).arg(i % 120 + 1));
        r.setText(field::telsz, QStringLiteral("0630%1").arg(1000000 + i * 7919 % 9000000));
        r.setText(field::ar, QStringLiteral("%1 Ft").arg(4990 + (i % 40) * 1000));
        r.setText(field::sku, QStringLiteral("SKU-%1").arg(i, 5, 10, QLatin1Char('0')));
        r.setText(field::megn, i % 2 ? QStringLiteral("Porszívó") : QStringLiteral("Gőzölős vasaló"));
        r.setText(field::hiba, faults[i % faults.size()]);
        r.setText(field::vasarlasido, QStringLiteral("2023. %1. hó").arg(i % 12 + 1));
        r.setText(field::fogyigeny, QString::fromUtf16(kClaimTexts[i % kClaimTexts.size()]));
    }
    return pool;
}

// Writes the records `make(i)` gives for i in [0, records) in large blocks.
template <typename Make>
void writeRecords(const std::filesystem::path& path, std::int64_t records, Make&& make) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path.string());
    std::vector<std::uint8_t> block;
    block.reserve(4096 * kRecordSize);
    for (std::int64_t i = 0; i < records; ++i) {
        const TCaseRecord r = make(i);
        block.insert(block.end(), r.bytes().begin(), r.bytes().end());
        if (block.size() >= 4096 * kRecordSize || i + 1 == records) {
            if (std::fwrite(block.data(), 1, block.size(), f) != block.size()) {
                std::fclose(f);
                throw std::runtime_error("cannot write " + path.string());
            }
            block.clear();
        }
    }
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + path.string());
}

struct Product {
    const char* sku;
    const char* designation;
    std::array<double, 3> claimWeights;  // Csere, Visszavétel, Szervizbe átvétel
};

const std::vector<Product>& catalogue() {
    static const std::vector<Product> products = [] {
        std::vector<Product> p = {
            {"KAV-110", "Kávéfőző Espresso 1100", {2, 1, 5}},
            {"PSZ-2000", "Porszívó Turbó 2000", {3, 1, 4}},
            {"VAS-20", "Gőzölős vasaló", {5, 2, 1}},
            {"MOS-7", "Mosógép 7 kg", {1, 1, 8}},
            {"HAJ-3", "Hajszárító", {6, 3, 1}},
            {"KEN-5", "Kenyérpirító", {5, 4, 1}},
            {"MIX-2", "Turmixgép", {4, 2, 2}},
            {"TV-43", "LED TV 43\"", {1, 2, 6}},
            {"MIK-25", "Mikrohullámú sütő", {2, 1, 5}},
            {"VIZ-1", "Vízforraló 1,7 l", {6, 3, 1}},
            {"FUR-4", "Fürdőszobamérleg", {5, 5, 0}},
            {"RAD-9", "Rádiós ébresztőóra", {4, 4, 1}},
        };
        const char* kinds[] = {"Ventilátor",    "Hősugárzó",     "Robotgép",    "Kávédaráló",
                               "Szendvicssütő", "Gofrisütő",     "Borotva",     "Fejhallgató",
                               "Hangszóró",     "Páramentesítő", "Légtisztító", "Vasalóállvány"};
        static std::vector<std::string> names;  // the catalogue points into these for the whole run
        names.reserve(2 * 48);
        for (int i = 0; i < 48; ++i) {
            names.push_back("ART-" + std::to_string(300 + i));
            names.push_back(std::string(kinds[i % 12]) + " " + std::to_string(1 + i / 12));
        }
        for (int i = 0; i < 48; ++i) p.push_back({names[2 * i].c_str(), names[2 * i + 1].c_str(), {3, 2, 2}});
        return p;
    }();
    return products;
}

// Writes a phone field straight as ASCII: the generator makes a million.
void setAsciiText(TCaseRecord& r, TextField f, const std::string& text) {
    const std::size_t n = std::min(text.size(), f.capacity());
    r.bytes()[f.offset] = static_cast<std::uint8_t>(n);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n), r.bytes().begin() + f.offset + 1);
    std::fill(r.bytes().begin() + f.offset + 1 + n, r.bytes().begin() + f.offset + f.size, 0);
}

}  // namespace

void writeCaseFile(const std::filesystem::path& path, std::int64_t records) {
    static const std::vector<TCaseRecord> pool = makePool();
    writeRecords(path, records, [](std::int64_t i) {
        TCaseRecord r = pool[static_cast<std::size_t>(i) % kPoolSize];
        r.setSorszam(static_cast<std::int32_t>(i));
        r.setDatum(44000.0 + static_cast<double>(i % 2000));
        return r;
    });
}

void writeShopCaseFile(const std::filesystem::path& path, std::int64_t records, int days) {
    static const std::vector<TCaseRecord> pool = makePool();
    const std::vector<Product>& products = catalogue();
    // Encoded once: copying bytes is what keeps a million records quick.
    std::vector<TCaseRecord> productRecords(products.size());
    std::vector<std::discrete_distribution<int>> claimOf;
    std::vector<double> popularity;
    for (std::size_t p = 0; p < products.size(); ++p) {
        productRecords[p].setText(field::sku, QString::fromUtf8(products[p].sku));
        productRecords[p].setText(field::megn, QString::fromUtf8(products[p].designation));
        claimOf.emplace_back(products[p].claimWeights.begin(), products[p].claimWeights.end());
        popularity.push_back(1.0 / std::pow(static_cast<double>(p + 1), 0.9));
    }
    std::discrete_distribution<int> productOf(popularity.begin(), popularity.end());
    std::array<TCaseRecord, 3> claims;
    for (std::size_t k = 0; k < claims.size(); ++k)
        claims[k].setText(field::fogyigeny, QString::fromUtf16(kClaimTexts[k]));
    const double firstDay = 45658;  // 1 January 2025
    std::mt19937_64 random(20250101);
    std::vector<std::uint32_t> customers;  // the phone number of each customer so far
    customers.reserve(static_cast<std::size_t>(records));
    writeRecords(path, records, [&](std::int64_t i) {
        TCaseRecord r = pool[static_cast<std::size_t>(random() % kPoolSize)];
        const std::size_t p = static_cast<std::size_t>(productOf(random));
        for (TextField f : {field::sku, field::megn})
            std::copy_n(productRecords[p].bytes().begin() + f.offset, f.size, r.bytes().begin() + f.offset);
        const auto k = static_cast<std::size_t>(claimOf[p](random));
        std::copy_n(claims[k].bytes().begin() + field::fogyigeny.offset, field::fogyigeny.size,
                    r.bytes().begin() + field::fogyigeny.offset);
        const bool again = !customers.empty() && random() % 4 == 0;
        const std::uint32_t phone = again ? customers[random() % customers.size()]
                                          : static_cast<std::uint32_t>(1000000 + random() % 9000000);
        if (!again) customers.push_back(phone);
        const std::string digits = std::to_string(phone);
        const char* prefixes[] = {"0630", "06 30 ", "+36 30"};  // 13 characters at most, as the field holds
        setAsciiText(r, field::telsz, prefixes[random() % 3] + digits);
        // Serials and days rise together, as at the desk; the square root
        // makes the later days busier.
        r.setDatum(firstDay + std::floor(std::sqrt(static_cast<double>(i) / static_cast<double>(records)) * days));
        r.setSorszam(static_cast<std::int32_t>(i + 1));
        return r;
    });
}

}  // namespace tamarek::bench
