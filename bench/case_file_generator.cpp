#include "case_file_generator.h"

#include "store/case_record.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <stdexcept>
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
    const QStringList given = {QStringLiteral("Anna"),  QStringLiteral("Béla"),   QStringLiteral("Csaba"),
                               QStringLiteral("Dóra"),  QStringLiteral("Erzsébet"), QStringLiteral("Ferenc"),
                               QStringLiteral("Gábor"), QStringLiteral("Ildikó"), QStringLiteral("János"),
                               QStringLiteral("Katalin"), QStringLiteral("László")};
    const QStringList faults = {QStringLiteral("Nem kapcsol be."),
                                QStringLiteral("Zörög a motor,\r\nmelegszik."),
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

}  // namespace

void writeCaseFile(const std::filesystem::path& path, std::int64_t records) {
    static const std::vector<TCaseRecord> pool = makePool();
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) throw std::runtime_error("cannot create " + path.string());
    std::vector<std::uint8_t> block;
    block.reserve(4096 * kRecordSize);
    for (std::int64_t i = 0; i < records; ++i) {
        TCaseRecord r = pool[static_cast<std::size_t>(i) % kPoolSize];
        r.setSorszam(static_cast<std::int32_t>(i));
        r.setDatum(44000.0 + static_cast<double>(i % 2000));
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

}  // namespace tamarek::bench
