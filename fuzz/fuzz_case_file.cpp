// A whole case file from arbitrary bytes, as a shop's disk might hand it to
// the desk: start-up's count and scan, reading every record one by one, both
// searches as the clerk runs them, and `tamarek-cases check` and `list`.
//
// Input: the file's bytes. The first byte of the file also picks the record
// whose serial and name the searches look for.
#include "cli/cases_command.h"
#include "fake_desk.h"
#include "store/errors.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

using namespace tamarek;
using tamarek::testing::DeskHarness;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

std::uint8_t fold(std::uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 32) : b; }

// The name search as the clerk understands it, straight on the stored bytes.
bool nameHolds(const RecordView& r, const QByteArray& needle) {
    if (needle.isEmpty()) return false;
    const auto name = r.rawText(field::name);
    std::string hay(name.begin(), name.end()), nd(needle.begin(), needle.end());
    for (auto& c : hay) c = static_cast<char>(fold(static_cast<std::uint8_t>(c)));
    for (auto& c : nd) c = static_cast<char>(fold(static_cast<std::uint8_t>(c)));
    return hay.find(nd) != std::string::npos;
}

// What the form shows after a search: the last match's name, or nothing.
QString expectedName(const std::uint8_t* data, std::int64_t count, const std::function<bool(const RecordView&)>& m) {
    QString shown;
    for (std::int64_t i = 0; i < count; ++i) {
        const RecordView r(data + i * static_cast<std::int64_t>(kRecordSize));
        if (m(r)) shown = r.text(field::name);
    }
    return shown;
}

bool errorShown(const DeskHarness& h) {
    for (const QString& s : h.dialogs.seen)
        if (s.startsWith(QStringLiteral("error: "))) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DeskHarness h;
    {
        QFile f(h.casePath());
        require(f.open(QIODevice::WriteOnly));
        require(f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) == static_cast<qint64>(size));
    }
    const std::int64_t count = static_cast<std::int64_t>(size / kRecordSize);

    // Start-up proposes the record count, whatever the records hold.
    h.desk.FormCreate();
    require(h.dialogs.seen.isEmpty());
    require(h.form.text(Input::editid) == QString::number(count));
    require(!h.store.file.isOpen());

    // Reading one record at a time gives the file's own bytes and stops at the count.
    CaseFile& file = h.store.file;
    file.open();
    require(file.count() == count);
    for (std::int64_t i = count; i-- > 0;) {
        file.seek(i);
        file.read(h.store.buffer);
        require(std::memcmp(h.store.buffer.bytes().data(), data + i * static_cast<std::int64_t>(kRecordSize),
                            kRecordSize) == 0);
    }
    file.seek(count);
    require(file.atEnd());
    try {
        file.read(h.store.buffer);
        require(false);
    } catch (const IoError& e) {
        require(e.text() == QStringLiteral("Read beyond end of file"));
    }
    file.close();

    // The searches, for the serial and part of the name of a record picked by the input.
    const std::int64_t pick = count > 0 ? data[0] % count : 0;
    const RecordView picked(count > 0 ? data + pick * static_cast<std::int64_t>(kRecordSize) : nullptr);
    const QString serialText = count > 0 ? QString::number(picked.sorszam()) : QStringLiteral("0");
    QByteArray nameBytes;
    if (count > 0) {
        const auto raw = picked.rawText(field::name);
        const std::size_t from = raw.empty() ? 0 : (size > 1 ? data[1] % raw.size() : 0);
        const std::size_t len = std::min<std::size_t>(raw.size() - from, size > 2 ? 1 + data[2] % 4 : 2);
        nameBytes = QByteArray(reinterpret_cast<const char*>(raw.data() + from), static_cast<qsizetype>(len));
    }
    const QString nameText = decodeText(
        {reinterpret_cast<const std::uint8_t*>(nameBytes.constData()), static_cast<std::size_t>(nameBytes.size())});

    h.dialogs.inputAnswers = {serialText};
    runGuarded(h.dialogs, [&] { h.desk.keresClick(); });
    if (!errorShown(h)) {
        const QString want = expectedName(
            data, count, [&](const RecordView& r) { return QString::number(r.sorszam()) == serialText; });
        require(h.form.text(Input::Editn) == want);
        require(h.dialogs.seen.last().startsWith(want.isEmpty() ? "notice: " : "input: "));
    }
    require(!h.form.saveVisible);

    h.dialogs.seen.clear();
    h.dialogs.inputAnswers = {nameText};
    runGuarded(h.dialogs, [&] { h.desk.Mvkeresse1Click(); });
    if (!errorShown(h) && !nameText.contains(QChar(0xFFFD))) {
        const QString want = expectedName(data, count, [&](const RecordView& r) { return nameHolds(r, nameBytes); });
        require(h.form.text(Input::Editn) == want);
    }

    // The command-line companion reads the same file without failing.
    const std::string path = h.casePath().toLocal8Bit().toStdString();
    std::ostringstream out, err;
    const int checked = cli::run({"check", path}, out, err);
    require(checked == cli::kExitOk || checked == cli::kExitFindings);
    require(out.str().find("whole records: " + std::to_string(count) + "\n") != std::string::npos);
    require((size % kRecordSize != 0) <= (checked == cli::kExitFindings));
    std::ostringstream listed, listErr;
    require(cli::run({"list", path}, listed, listErr) == cli::kExitOk);
    return 0;
}
