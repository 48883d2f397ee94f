// XXH3 is compiled into this one file, inline: the library needs its header
// and nothing at run time.
#include "caselife/case_digest.h"
#include "caselife/journal_format.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include <cstring>

namespace tamarek::caselife {

QString CaseDigest::hex() const {
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), bytes.size()).toHex());
}

CaseDigest CaseDigest::at(const std::uint8_t* stored) {
    CaseDigest d;
    std::memcpy(d.bytes.data(), stored, d.bytes.size());
    return d;
}

CaseDigest digestOf(const RecordView& record) {
    const XXH128_hash_t h = XXH3_128bits(record.data(), kRecordSize);
    CaseDigest d;
    format::put64(d.bytes.data(), h.low64);
    format::put64(d.bytes.data() + 8, h.high64);
    return d;
}

std::uint64_t format::check64(const std::uint8_t* bytes, std::size_t size) { return XXH3_64bits(bytes, size); }

}  // namespace tamarek::caselife
