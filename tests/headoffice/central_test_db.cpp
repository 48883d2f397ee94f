#include "central_test_db.h"

#include "headoffice/case_copy_encoder.h"
#include "headoffice/central_schema.h"
#include "store/case_record.h"

#include <QFile>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tamarek::testing {

std::string suiteServerFolder() {
    const char* folder = std::getenv("TAMAREK_TEST_PG");
    if (!folder || !*folder)
        throw std::runtime_error(
            "TAMAREK_TEST_PG is not set: run these tests through ctest, whose fixture "
            "starts the server");
    return folder;
}

std::string serverConninfo(const std::string& folder) {
    std::ifstream in(folder + "/conninfo");
    std::string line;
    if (!std::getline(in, line)) throw std::runtime_error("no server in " + folder + " (pg_server.sh start it)");
    return line;
}

OwnServer::OwnServer(const QString& folder, int tlsPort) : folder_(folder.toStdString()) {
    // A port another program holds makes the start fail: the next is tried.
    for (int attempt = 0; attempt < (tlsPort ? 5 : 1); ++attempt) {
        const std::string tls = tlsPort ? " --tls " + std::to_string(tlsPort + attempt) : std::string();
        if (std::system(("sh '" TAMAREK_PG_SERVER "' start '" + folder_ + "'" + tls).c_str()) == 0) return;
    }
    throw std::runtime_error("pg_server.sh could not start a server in " + folder_);
}

int OwnServer::script(const std::string& command) {
    return std::system(("sh '" TAMAREK_PG_SERVER "' " + command + " '" + folder_ + "'").c_str());
}

std::string OwnServer::certificate() const {
    std::ifstream in(folder_ + "/cluster");
    std::string cluster;
    std::getline(in, cluster);
    return cluster + "/data/server.crt";
}

TestDatabase::TestDatabase(const std::string& folder)
    : server_(serverConninfo(folder.empty() ? suiteServerFolder() : folder)) {
    static std::atomic<int> counter{0};
    // Through a stream: GCC 12's optimizer warns of a false overlap when a
    // short literal is copied into a string here.
    std::ostringstream name;
    name << 't' << ::getpid() << '_' << counter++;
    name_ = name.str();
    headoffice::DatabaseConnection admin(server_);
    admin.run(("CREATE DATABASE " + name_).c_str());
    conninfo_ = server_ + " dbname=" + name_;
}

TestDatabase::~TestDatabase() {
    db_.reset();
    try {
        headoffice::DatabaseConnection admin(server_);
        admin.run(("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)").c_str());
        for (auto role = roles_.rbegin(); role != roles_.rend(); ++role)
            admin.run(("DROP ROLE IF EXISTS " + *role).c_str());
    } catch (const std::exception&) {
        // A server a test stopped takes its databases with it.
    }
}

headoffice::DatabaseConnection& TestDatabase::db() {
    if (!db_) db_ = std::make_unique<headoffice::DatabaseConnection>(conninfo_);
    return *db_;
}

std::vector<std::string> TestDatabase::records(const std::string& desk) {
    // The primary key makes positions unique; a gap would make this false.
    const auto dense = db().exec("SELECT count(*) = coalesce(max(position) + 1, 0) FROM cases WHERE desk = $1",
                                 {{desk}});
    if (dense.text(0, 0) != "t") return {"positions with gaps"};
    const auto r = db().exec("SELECT record FROM cases WHERE desk = $1 ORDER BY position", {{desk}}, true);
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.emplace_back(r.bytes(i, 0));
    return out;
}

std::int64_t TestDatabase::rowCount(const std::string& desk) {
    return db().exec("SELECT count(*) FROM cases WHERE desk = $1", {{desk}}).integer(0, 0);
}

std::int64_t TestDatabase::sent(const std::string& desk) {
    // A sync killed before its first commit leaves no tables at all.
    if (db().exec("SELECT to_regclass('desks') IS NULL").text(0, 0) == "t") return -1;
    const auto r = db().exec("SELECT sent FROM desks WHERE desk = $1", {{desk}});
    return r.rows() == 0 ? -1 : r.integer(0, 0);
}

void TestDatabase::holdAsVersion1(const std::string& desk, const QString& caseFile) {
    if (db().exec("SELECT to_regclass('tamarek_schema') IS NULL").text(0, 0) == "t")
        db().run(headoffice::createSchemaSql().c_str());
    // The encoder's rows end with phone_key, which version 1 has not: a
    // column for the COPY, dropped after it.
    db().run("ALTER TABLE cases ADD COLUMN phone_key text");
    const auto onFile = fileRecords(caseFile);
    headoffice::CaseCopyEncoder rows(desk);
    for (std::size_t i = 0; i < onFile.size(); ++i)
        rows.addRow(static_cast<std::int64_t>(i), RecordView(reinterpret_cast<const std::uint8_t*>(onFile[i].data())));
    rows.finish();
    db().copyBegin(headoffice::copyCasesSql().c_str());
    db().copyData(rows.data().data(), rows.pending());
    db().copyEnd();
    db().run("ALTER TABLE cases DROP COLUMN phone_key");
    const std::string count = std::to_string(onFile.size());
    db().exec("INSERT INTO desks (desk, sent, last_digest) VALUES ($1, $2, sha256($3))",
              {{desk}, {count}, headoffice::Param::bytes(onFile.back())});
}

void TestDatabase::createShopRoles() {
    const std::string desks = "desks_" + name_;
    const std::string office = "office_" + name_;
    roles_.push_back(desks);
    roles_.push_back(office);
    // As in docs/head-office.md, with the names of this database.
    db().run(("CREATE ROLE " + desks + " NOLOGIN; CREATE ROLE " + office +
              " NOLOGIN;"
              "GRANT CONNECT, TEMPORARY ON DATABASE " +
              name_ + " TO " + desks + ", " + office +
              ";"
              "GRANT USAGE ON SCHEMA public TO " +
              desks + ", " + office +
              ";"
              "GRANT SELECT ON tamarek_schema, desks TO " +
              desks +
              ";"
              "GRANT INSERT ON cases, case_events, case_deadlines TO " +
              desks +
              ";"
              "GRANT EXECUTE ON FUNCTION tamarek_begin_sync(text), tamarek_end_sync(text) TO " +
              desks +
              ";"
              "GRANT SELECT ON tamarek_schema, desks, cases, case_events, case_deadlines, case_state, case_summary,"
              " case_counts TO " +
              office + ";")
                 .c_str());
}

std::string TestDatabase::deskLogin(const std::string& desk) {
    const std::string login = "desk" + std::to_string(roles_.size()) + "_" + name_;
    roles_.push_back(login);
    db().run(("CREATE ROLE " + login + " LOGIN IN ROLE desks_" + name_).c_str());
    if (!desk.empty())
        db().exec("INSERT INTO tamarek_logins (login, kind, desk) VALUES ($1, 'desk', $2)", {{login}, {desk}});
    return conninfo_ + " user=" + login;
}

std::string TestDatabase::officeLogin() {
    const std::string login = "office" + std::to_string(roles_.size()) + "_" + name_;
    roles_.push_back(login);
    db().run(("CREATE ROLE " + login + " LOGIN IN ROLE office_" + name_).c_str());
    db().exec("INSERT INTO tamarek_logins (login, kind) VALUES ($1, 'office')", {{login}});
    return conninfo_ + " user=" + login;
}

std::vector<std::string> fileRecords(const QString& path) {
    QFile f(path);
    std::vector<std::string> out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    const QByteArray all = f.readAll();
    for (qsizetype at = 0; at + static_cast<qsizetype>(kRecordSize) <= all.size(); at += kRecordSize)
        out.emplace_back(all.constData() + at, kRecordSize);
    return out;
}

}  // namespace tamarek::testing
