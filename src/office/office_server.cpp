/*
 * Serves the head office's pages over HTTP or HTTPS: lists, search, a case's page, CSV and
 * workbook downloads, login and a live event stream. OfficeServer passes bind, run and stop on to
 * Impl, whose constructor builds the pools, the sessions and the HTTP server and registers the
 * routes. A page request goes through viewerPage, which finds the session, borrows a connection,
 * opens a transaction as the viewer and runs the handler's body; the body turns query rows into a
 * template context, CSV text or a workbook. Handlers run side by side on the server's threads, so
 * what belongs to one request stays in locals.
 */
#include "office/office_server.h"

#include "casetext/phone_key.h"
#include "headoffice/database_connection.h"
#include "office/connection_pool.h"
#include "office/sessions.h"
#include "office/sync_notices.h"
#include "office/templates.h"
#include "store/case_record.h"
#include "workbook/case_workbook.h"
#include "workbook/table_workbook.h"

#include <httplib.h>
#include <mstch/mstch.hpp>

#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tamarek::office {
namespace {

using headoffice::DatabaseConnection;
using headoffice::QueryResult;

constexpr const char* kCookie = "tamarek_office";
// Before a login: the login form's own token, which its POST must carry both
// in this cookie and in the form.
constexpr const char* kLoginCookie = "tamarek_login";
constexpr int kPageSize = 50;

// A database NULL becomes an empty string here, so a caller that must tell the two apart asks
// isNull itself first, as overviewPart does for the median.
std::string str(const QueryResult& r, int row, int column) {
    return r.isNull(row, column) ? std::string() : std::string(r.text(row, column));
}

// A value for a URL's query, every byte but the unreserved ones as %XX.
std::string urlEncode(std::string_view text) {
    // Works byte by byte on the UTF-8 text, so a letter outside ASCII becomes several escapes: "é"
    // is the bytes C3 A9 and comes out as %C3%A9. The loop variable must be unsigned: as a signed
    // char such a byte would be negative, and c >> 4 would index outside kHex.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Guards the conversions of query parameters to numbers: the text must be nonempty, digits without
// sign or space, and at most `most` long. Callers pick `most` so that the number fits its type: 6
// for a page, 9 for an int, 18 for a bigint.
bool allDigits(const std::string& s, std::size_t most) {
    return !s.empty() && s.size() <= most &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The Hungarian words of case_state's values.
std::string stateWord(std::string_view state) {
    // A value without a word here is returned as it came, so a new state in the database would
    // appear untranslated rather than blank.
    if (state == "open") return "nyitott";
    if (state == "at service") return "szerviznél";
    if (state == "ready to collect") return "átvehető";
    if (state == "closed") return "lezárt";
    return std::string(state);
}

// The words match those eventWord gives for the detail of a closing step, so the two lists must
// change together.
std::string settlementWord(std::string_view s) {
    if (s == "repaired") return "javítva";
    if (s == "replaced") return "kicserélve";
    if (s == "price reduced") return "árleszállítás";
    if (s == "refunded") return "visszatérítve";
    if (s == "rejected") return "elutasítva";
    return std::string(s);
}

// Unlike the two functions above, this one has a catch-all: a value other than the two named reads
// as within the deadline, so a new urgency needs its own line here before it can show differently.
std::string urgencyWord(std::string_view u) {
    if (u == "overdue") return "lejárt határidő";
    if (u == "due today") return "ma esedékes";
    return "határidőn belül";
}

// The state filter's choices, in the order the form gets them. The chosen one comes back as the
// `state` parameter and is compared with s.state in SQL, so these must be the database's own
// values; stateWord supplies the labels.
constexpr const char* kStates[] = {"open", "at service", "ready to collect", "closed"};

// One CSV field as RFC 4180 has it.
void csvField(std::string& out, std::string_view text, bool last) {
    // Quotes go on only when the field holds a comma, a quote or a line break, and a quote inside
    // is doubled: a"b,c is written as "a""b,c". What follows the field is a comma or, after the
    // last one, the CRLF that ends the row.
    if (text.find_first_of(",\"\r\n") != std::string_view::npos) {
        out += '"';
        for (char c : text) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    } else {
        out += text;
    }
    out += last ? "\r\n" : ",";
}

// The line end comes from the last field, so an empty list of fields writes nothing at all.
void csvRow(std::string& out, const std::vector<std::string>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) csvField(out, fields[i], i + 1 == fields.size());
}

// The partials are copied once, on the first call, and shared by the later ones; C++ makes other
// threads wait while one initialises them. at() throws for an unknown template name, which inside
// viewerPage ends as its 503 page.
std::string render(const std::string& name, const mstch::map& context) {
    static const std::map<std::string, std::string> partials = templates();
    return mstch::render(templates().at(name), context, partials);
}

mstch::array options(const std::vector<std::string>& values, const std::string& selected) {
    mstch::array out;
    for (const auto& v : values) out.push_back(mstch::map{{"value", v}, {"selected", v == selected}});
    return out;
}

// The query's value of a parameter, "" when it has none.
std::string param(const httplib::Request& req, const char* name) {
    return req.has_param(name) ? req.get_param_value(name) : std::string();
}

// Walks the Cookie header pair by pair and returns the value of the first pair whose name matches.
// The key includes the "=", so a cookie whose name merely begins with `name` does not match. From
// "a=1; tamarek_office=xy" the first step fails and jumps to the semicolon at 3; the second starts
// at 5 and returns "xy". A missing cookie and an empty one both give an empty string.
std::string cookieValue(const httplib::Request& req, const char* name = kCookie) {
    const std::string header = req.get_header_value("Cookie");
    const std::string key = std::string(name) + "=";
    std::size_t at = 0;
    while (at < header.size()) {
        while (at < header.size() && (header[at] == ' ' || header[at] == ';')) ++at;
        const std::size_t end = std::min(header.find(';', at), header.size());
        if (header.compare(at, key.size(), key) == 0) return header.substr(at + key.size(), end - at - key.size());
        at = end;
    }
    return {};
}

// Only the desk is escaped: the position is the text of a query's position column, and casePage
// takes it back only when it is all digits.
std::string caseHref(const std::string& desk, const std::string& position) {
    return "/ugy?desk=" + urlEncode(desk) + "&pos=" + position;
}

}  // namespace

// The state all handlers share. The order of the members matters: `config` comes first because the
// initialisers of the pools, the sessions and the notices read it, and `primary` comes before
// `sessions`, which is built on it and must be destroyed before it.
struct OfficeServer::Impl {
    OfficeConfig config;
    std::unique_ptr<httplib::Server> http;
    ConnectionPool primary;
    std::unique_ptr<ConnectionPool> replica;
    SessionStore sessions;
    SyncNotices notices;

    // The initialisers read `config`, not `c`, which has been moved from by then. Without a
    // replica in the settings the pointer stays null and pages() falls back to the primary pool.
    explicit Impl(OfficeConfig c)
        : config(std::move(c)), primary(config.database, config.connections),
          replica(config.replica.empty() ? nullptr
                                         : std::make_unique<ConnectionPool>(config.replica, config.connections)),
          sessions(primary, config.idle), notices(config.database) {
        // With a certificate the server speaks HTTPS alone, without one plain HTTP. A certificate
        // or key that cannot be loaded does not stop the constructor; bind() finds it out through
        // is_valid().
        if (!config.tlsCertificate.empty())
            http = std::make_unique<httplib::SSLServer>(config.tlsCertificate.c_str(), config.tlsKey.c_str());
        else
            http = std::make_unique<httplib::Server>();
        // Copied so that the lambda needs no access to `this`. An open /esemenyek stream keeps one
        // of these threads for as long as it lasts, so the number limits streams and page requests
        // together.
        const int threads = config.threads;
        http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
        routes();
    }

    // Where the page queries run. Looking up a session, login and logout do not go through here:
    // `sessions` was built on the primary pool.
    ConnectionPool& pages() { return replica ? *replica : primary; }
    bool tls() const { return !config.tlsCertificate.empty(); }

    // The policy admits scripts, styles, images and connections from this server alone, with no
    // exception for inline code: a browser ignores an inline script or a style attribute in a
    // template, so such things belong in the static files. connect-src 'self' is what lets a
    // script open /esemenyek or fetch the overview's fragment.
    static void security(httplib::Response& res) {
        res.set_header("Content-Security-Policy",
                       "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
                       "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Referrer-Policy", "same-origin");
        res.set_header("X-Frame-Options", "DENY");
    }

    // no-store tells the browser and any proxy on the way to keep no copy, as these pages may hold
    // customers' names and phone numbers.
    void html(httplib::Response& res, const std::string& body, int status = 200) {
        res.status = status;
        res.set_header("Cache-Control", "no-store");
        res.set_content(body, "text/html; charset=utf-8");
    }

    // With a session the context gets the viewer and the token, as ordinary pages do through
    // pageContext. Without one both keys are absent, which the template has to cope with.
    void errorPage(httplib::Response& res, int status, const std::string& message,
                   const std::optional<Session>& session = std::nullopt) {
        mstch::map c{{"title", std::string(status == 404 ? "Nincs ilyen oldal" : "Hiba")}, {"message", message}};
        if (session) {
            c["viewer"] = session->viewer;
            c["token"] = session->token;
        }
        html(res, render("error", c), status);
    }

    // `file` goes into the header as it is, between quotes. The callers pass fixed ASCII names
    // such as lejart.csv; a name built from a request would first need its quotes and line breaks
    // removed.
    void download(httplib::Response& res, std::string body, const std::string& type, const std::string& file) {
        res.set_header("Cache-Control", "no-store");
        res.set_header("Content-Disposition", "attachment; filename=\"" + file + "\"");
        res.set_content(std::move(body), type);
    }

    // A page for the viewer logged in: runs `body` in a transaction as that
    // viewer; without a session the browser goes to the login page (or gets
    // 401, for the parts the script fetches).
    using Body = std::function<void(const Session&, DatabaseConnection&, httplib::Response&)>;
    // A standard exception from the session lookup, the pool, the queries or the body ends in the
    // 503 page, so a body reports failure by throwing. A body that wants another status writes its
    // response and returns, as casePage does with 404. The connection stays lent until the body is
    // done, so building a large workbook holds it all that time.
    void viewerPage(const httplib::Request& req, httplib::Response& res, const Body& body, bool redirect = true) {
        // Declared outside the try so that the error page can still show who is logged in when the
        // failure comes after the lookup.
        std::optional<Session> session;
        try {
            session = sessions.find(cookieValue(req));
            if (!session) {
                if (redirect) {
                    res.set_redirect("/belepes", 303);
                } else {
                    res.status = 401;
                    res.set_content("", "text/plain");
                }
                return;
            }
            // borrow waits while all connections are lent. `as` is declared after `db` and so
            // destroyed first: the transaction is rolled back, and the viewer's role ends with it,
            // before the lease hands the connection to the next request.
            auto db = pages().borrow();
            ViewerTransaction as(*db, session->viewer);
            body(*session, *db, res);
        } catch (const std::exception&) {
            errorPage(res, 503, "Az adatbázis most nem érhető el. Próbálja újra néhány perc múlva.", session);
        }
    }

    // The keys a full page starts from. `token` is the session's own, which logout expects back
    // from the form.
    mstch::map pageContext(const Session& s, const std::string& title) {
        return mstch::map{{"title", title}, {"viewer", s.viewer}, {"token", s.token}};
    }

    static std::vector<std::string> deskList(DatabaseConnection& db) {
        const auto r = db.exec("SELECT desk FROM desks ORDER BY desk");
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(str(r, i, 0));
        return out;
    }

    // --- Áttekintés -------------------------------------------------------

    // From the counts the sync keeps (case_counts), summed with today's date:
    // a few dozen rows a desk, however many cases it holds. Overdue are the
    // cases with a deadline but those due from today on, which are few
    // where the overdue may be most of the desk. The median days from
    // drop-off to close is percentile_cont's, taken from the histogram: the
    // mean of the two middle values (one, for an odd count).
    static QueryResult overviewNumbers(DatabaseConnection& db) {
        // Overdue is a subtraction: 40 cases with a deadline, 12 of them due today or later, give
        // 28. The median takes the ranks around the middle from running sums: two cases closed in
        // 3 days and two in 8 give sums 2 and 4, so ranks 2 and 3 fall on 3 and 8 and the median
        // is 5.5. The chain's row has a NULL desk, which is why the medians are joined by IS NOT
        // DISTINCT FROM: a plain = would lose the chain's median.
        return db.exec(
            "WITH numbers AS ("
            "  SELECT desk, grouping(desk) AS total,"
            "   coalesce(sum(n) FILTER (WHERE measure = 'state'), 0) AS all_cases,"
            "   coalesce(sum(n) FILTER (WHERE measure = 'state' AND state <> 'closed'), 0) AS open,"
            "   coalesce(sum(n) FILTER (WHERE measure = 'with deadline'), 0)"
            "    - coalesce(sum(n) FILTER (WHERE measure = 'due'), 0) AS overdue,"
            "   coalesce(sum(n) FILTER (WHERE measure = 'due' AND day = current_date), 0) AS today,"
            "   coalesce(sum(n) FILTER (WHERE measure = 'closed on'), 0) AS closed"
            "  FROM case_counts WHERE measure IN ('state', 'with deadline')"
            "   OR (measure = 'due' AND day >= current_date)"
            "   OR (measure = 'closed on' AND day >= date_trunc('month', current_date)::date)"
            "  GROUP BY GROUPING SETS ((desk), ())),"
            " histogram AS ("
            "  SELECT desk, grouping(desk) AS total, days, sum(n) AS n FROM case_counts"
            "  WHERE measure = 'days to close' GROUP BY GROUPING SETS ((desk, days), (days))),"
            " ranked AS ("
            "  SELECT desk, total, days, sum(n) OVER (PARTITION BY total, desk ORDER BY days) AS upto,"
            "   sum(n) OVER (PARTITION BY total, desk) AS closed FROM histogram),"
            " medians AS ("
            "  SELECT desk, total,"
            "   round((min(days) FILTER (WHERE upto >= floor((closed - 1) / 2.0) + 1)"
            "    + min(days) FILTER (WHERE upto >= ceil((closed - 1) / 2.0) + 1)) / 2.0, 1) AS median"
            "  FROM ranked GROUP BY desk, total)"
            " SELECT n.desk, n.all_cases, n.open, n.overdue, n.today, n.closed, m.median, n.total"
            " FROM numbers n LEFT JOIN medians m ON m.total = n.total AND m.desk IS NOT DISTINCT FROM n.desk"
            " ORDER BY n.total, n.desk");
    }

    // Reads overviewNumbers by position: 0 the desk, 1 to 5 the counts, 6 the median, 7 the flag
    // from grouping(desk), which is 1 on the chain's row and 0 on a desk's. `chartDesk` narrows
    // the chart alone; the table keeps all the rows. The full page and the fragment both use this,
    // so they get the same keys.
    mstch::map overviewPart(DatabaseConnection& db, const std::string& chartDesk) {
        const auto r = overviewNumbers(db);
        mstch::array desks;
        // Stands in until the row with flag 1 replaces the whole map in the loop.
        mstch::map total{{"all", std::string("0")},   {"open", std::string("0")},   {"overdue", std::string("0")},
                         {"today", std::string("0")}, {"closed", std::string("0")}, {"median", std::string("–")}};
        for (int i = 0; i < r.rows(); ++i) {
            // Where no case has been closed there is no histogram, so the join leaves the median
            // NULL. It is shown as a dash, since 0 would read as closed on the day of drop-off.
            const std::string median = r.isNull(i, 6) ? "–" : str(r, i, 6);
            mstch::map row{{"desk", str(r, i, 0)},    {"deskQuery", urlEncode(str(r, i, 0))},
                           {"all", str(r, i, 1)},     {"open", str(r, i, 2)},
                           {"overdue", str(r, i, 3)}, {"today", str(r, i, 4)},
                           {"closed", str(r, i, 5)},  {"median", median}};
            if (str(r, i, 7) == "1")
                total = row;
            else
                desks.push_back(row);
        }
        // `version` is the same counter that events() sends, so a page can be compared with what
        // the stream reports.
        mstch::map c{{"desks", desks}, {"total", total}, {"version", std::to_string(notices.count())}};
        chart(db, chartDesk, c);
        return c;
    }

    // Claims per month by kind over the last twelve months, as stacked bars.
    static void chart(DatabaseConnection& db, const std::string& desk, mstch::map& c) {
        // generate_series yields the current month and the eleven before it whether or not they
        // had claims; the LEFT JOIN keeps an empty month as one row with a NULL claim. An empty $1
        // takes the desks together. The loop below relies on the order by month: a month is new
        // when it differs from the last one stored.
        const auto r = db.exec(
            "SELECT to_char(m, 'YYYY-MM'), k.fogyigeny, k.n FROM"
            " generate_series(date_trunc('month', current_date) - interval '11 months',"
            "                 date_trunc('month', current_date), interval '1 month') m"
            " LEFT JOIN (SELECT day AS month, claim AS fogyigeny, sum(n) AS n FROM case_counts"
            "  WHERE measure = 'claims' AND day >= date_trunc('month', current_date) - interval '11 months'"
            "   AND ($1 = '' OR desk = $1) GROUP BY 1, 2) k ON k.month = m::date"
            " ORDER BY 1, 2",
            {{desk}});
        std::vector<std::string> months;
        std::vector<std::string> kinds;
        struct Cell {
            std::size_t month;
            std::string claim;
            long long n;
        };
        std::vector<Cell> cells;
        for (int i = 0; i < r.rows(); ++i) {
            const std::string month = str(r, i, 0);
            if (months.empty() || months.back() != month) months.push_back(month);
            // An empty month has got its place on the axis already; its NULL must not turn into a
            // claim with an empty name.
            if (r.isNull(i, 1)) continue;
            const std::string claim = str(r, i, 1);
            if (std::find(kinds.begin(), kinds.end(), claim) == kinds.end()) kinds.push_back(claim);
            cells.push_back({months.size() - 1, claim, r.integer(i, 2)});
        }
        // The desk's three claims first, in the manager's report's order and
        // colours, then any other text a file holds.
        static const std::array<std::string, 3> kClaims = {"Csere", "Visszavétel", "Szervizbe átvétel"};
        // For a claim outside the list find returns the end, so its rank is 3. Sorting by rank and
        // then by text puts such claims after the known ones, in a fixed order.
        const auto rank = [](const std::string& claim) {
            return static_cast<std::size_t>(std::find(kClaims.begin(), kClaims.end(), claim) - kClaims.begin());
        };
        std::sort(kinds.begin(), kinds.end(), [&](const std::string& a, const std::string& b) {
            return std::pair(rank(a), a) < std::pair(rank(b), b);
        });
        // Ties a bar to its legend entry. A known claim has class 0, 1 or 2 even when another is
        // missing from the period, so its look does not change. The others take 3, 4 and 5 in turn
        // by their place in `kinds`: after the three known ones, at places 3, 4, 5 and 6, they get
        // 3, 4, 5 and 3 again.
        const auto kindClass = [&](std::size_t k) {
            const std::size_t r = rank(kinds[k]);
            return r < kClaims.size() ? std::to_string(r) : std::to_string(3 + k % 3);
        };
        std::vector<long long> totals(months.size(), 0);
        for (const auto& cell : cells) totals[cell.month] += cell.n;
        // Starting at 1 keeps scaleTop at 1 or more, so yOf does not divide by zero when twelve
        // months had no claim.
        long long top = 1;
        for (long long t : totals) top = std::max(top, t);
        // A round top for the scale: 1, 2 or 5 times a power of ten.
        long long step = 1;
        while (step * 5 < top) step *= (std::to_string(step)[0] == '2') ? 5 : 2;
        // Rounds the highest month up to whole steps. For top = 37 the step goes 1, 2, 10 and
        // stops, as 10 * 5 covers 37; scaleTop is then (37 + 9) / 10 * 10 = 40. Because the loop
        // ends with step * 5 >= top, there are at most six gridlines, the one at 0 included.
        const long long scaleTop = (top + step - 1) / step * step;
        constexpr int kWidth = 760, kHeight = 260, kLeft = 40, kBottom = 230, kTopY = 10;
        // For twelve months a slot is (760 - 40) / 12 = 60 wide; the bar starts 9 into it and is
        // 42 wide, which leaves 9 on the right.
        const double slot = static_cast<double>(kWidth - kLeft) /
                            static_cast<double>(std::max<std::size_t>(months.size(), 1));
        // Turns a count into a vertical position, which grows downwards: 0 lies at 230 and
        // scaleTop at 10. With scaleTop 40, a count of 10 lies at 230 - 10 * 220 / 40 = 175.
        auto yOf = [&](long long v) {
            return kBottom - static_cast<double>(v) * (kBottom - kTopY) / static_cast<double>(scaleTop);
        };
        auto num = [](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1f", v);
            return std::string(buf);
        };
        mstch::array bars;
        // How far each month's column is filled. The loop over the kinds is the outer one, so each
        // column is stacked in the legend's order from the bottom up. A bar runs from the old sum
        // to the new one: on a scale to 40, claims of 10 and then 5 give bars 55 and 27.5 high,
        // the second with its top at 147.5.
        std::vector<long long> stacked(months.size(), 0);
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            for (const auto& cell : cells) {
                if (cell.claim != kinds[k]) continue;
                const double y0 = yOf(stacked[cell.month]);
                stacked[cell.month] += cell.n;
                const double y1 = yOf(stacked[cell.month]);
                bars.push_back(mstch::map{{"x", num(kLeft + slot * static_cast<double>(cell.month) + slot * 0.15)},
                                          {"y", num(y1)},
                                          {"w", num(slot * 0.7)},
                                          {"h", num(y0 - y1)},
                                          {"kind", kindClass(k)},
                                          {"month", months[cell.month]},
                                          {"claim", cell.claim},
                                          {"count", std::to_string(cell.n)}});
            }
        }
        // A label stands at the middle of its slot, which is also the middle of the bar: 0.15 +
        // 0.7 / 2 = 0.5.
        mstch::array monthLabels;
        for (std::size_t m = 0; m < months.size(); ++m)
            monthLabels.push_back(mstch::map{{"x", num(kLeft + slot * (static_cast<double>(m) + 0.5))},
                                             {"y", std::to_string(kBottom + 18)},
                                             {"label", months[m]}});
        mstch::array grid;
        for (long long v = 0; v <= scaleTop; v += step)
            grid.push_back(mstch::map{{"y", num(yOf(v))}, {"value", std::to_string(v)}});
        mstch::array legend;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            legend.push_back(mstch::map{{"kind", kindClass(k)}, {"claim", kinds[k]}});
        c["bars"] = bars;
        c["months"] = monthLabels;
        c["gridlines"] = grid;
        c["kinds"] = legend;
        c["width"] = std::to_string(kWidth);
        c["height"] = std::to_string(kHeight);
        // Left out for the whole chain, so the template can tell the two charts apart by whether
        // the key is there.
        if (!desk.empty()) c["chartDesk"] = desk;
    }

    // --- Lejárt ügyek ------------------------------------------------------

    struct OverdueFilter {
        std::string desk, claim, state;
        // The filter as a query string, so that links can carry on the same choice; overdueFilter
        // reads it back. An empty value stays in as "desk=", which reads back as no filter.
        std::string query() const {
            return "desk=" + urlEncode(desk) + "&claim=" + urlEncode(claim) + "&state=" + urlEncode(state);
        }
    };

    static OverdueFilter overdueFilter(const httplib::Request& req) {
        OverdueFilter f{param(req, "desk"), param(req, "claim"), param(req, "state")};
        return f;
    }

    // The cases whose next deadline is past, from the summary the sync keeps,
    // through its index by next deadline; how many there are, from its counts.
    static constexpr const char* kOverdueSql =
        "SELECT s.desk, s.position, c.sorszam, c.name, c.telsz, c.megn, c.fogyigeny, s.state, s.next_due::text,"
        " (current_date - s.next_due)::text"
        " FROM case_summary s JOIN cases c USING (desk, position)"
        " WHERE s.next_due < current_date AND ($1 = '' OR s.desk = $1) AND ($2 = '' OR s.claim = $2)"
        "  AND ($3 = '' OR s.state = $3)"
        " ORDER BY s.next_due, s.desk, s.position LIMIT $4 OFFSET $5";

    static QueryResult overdueRows(DatabaseConnection& db, const OverdueFilter& f, long long limit, long long offset) {
        // Ties on the due date are broken by desk and position, so that consecutive pages neither
        // repeat nor skip a case while the data stands still.
        return db.exec(kOverdueSql,
                       {{f.desk}, {f.claim}, {f.state}, {std::to_string(limit)}, {std::to_string(offset)}});
    }

    // Repeats the conditions of overdueRows on the counts: the three filters and a day before
    // today. If one of the two changes without the other, the number of pages no longer fits the
    // rows.
    static long long overdueCount(DatabaseConnection& db, const OverdueFilter& f) {
        return db
            .exec(
                "SELECT coalesce(sum(n), 0)::bigint FROM case_counts"
                " WHERE measure = 'due by kind' AND day < current_date AND ($1 = '' OR desk = $1)"
                "  AND ($2 = '' OR claim = $2) AND ($3 = '' OR state = $3)",
                {{f.desk}, {f.claim}, {f.state}})
            .integer(0, 0);
    }

    // Both queries must deliver their first seven columns in one order: desk, position, sorszam,
    // name, telsz, megn, claim. After that they differ: the overdue list has the state, the due
    // date and the days late, a search has `datum`. kOverdueSql and kSearchColumns have to keep to
    // this, as nothing here checks it.
    static mstch::array caseRows(const QueryResult& r, bool overdue) {
        mstch::array rows;
        for (int i = 0; i < r.rows(); ++i) {
            mstch::map row{{"desk", str(r, i, 0)},    {"href", caseHref(str(r, i, 0), str(r, i, 1))},
                           {"sorszam", str(r, i, 2)}, {"name", str(r, i, 3)},
                           {"telsz", str(r, i, 4)},   {"megn", str(r, i, 5)},
                           {"claim", str(r, i, 6)}};
            if (overdue) {
                row["state"] = stateWord(r.text(i, 7));
                row["due"] = str(r, i, 8);
                row["late"] = str(r, i, 9);
            } else {
                row["datum"] = str(r, i, 7);
            }
            rows.push_back(row);
        }
        return rows;
    }

    static std::vector<std::string> claimList(DatabaseConnection& db) {
        // From the counts: every case counts in a row of measure 'state', and
        // a desk has a dozen of them, where it may have millions of cases.
        const auto r = db.exec("SELECT DISTINCT claim FROM case_counts WHERE measure = 'state' ORDER BY 1");
        std::vector<std::string> out;
        for (int i = 0; i < r.rows(); ++i) out.push_back(str(r, i, 0));
        return out;
    }

    void overduePage(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session& s, DatabaseConnection& db, httplib::Response& res) {
            const OverdueFilter f = overdueFilter(req);
            const std::string pageText = param(req, "page");
            // Text that is not one to six digits means page 1, and so does 0. Six digits keep
            // stoll from throwing and the offset small: page 3 starts at offset 100.
            const long long page = allDigits(pageText, 6) ? std::max(1LL, std::stoll(pageText)) : 1;
            const auto r = overdueRows(db, f, kPageSize, (page - 1) * kPageSize);
            const long long count = overdueCount(db, f);
            // Rounded up and at least 1: 50 cases make one page, 51 make two, and an empty list
            // reads as page 1 of 1.
            const long long pages = std::max(1LL, (count + kPageSize - 1) / kPageSize);
            mstch::map c = pageContext(s, "Lejárt ügyek");
            c["rows"] = caseRows(r, true);
            c["overdue"] = true;
            c["count"] = std::to_string(count);
            c["query"] = f.query();
            c["page"] = std::to_string(page);
            c["pages"] = std::to_string(pages);
            // Each link is set only where there is a page to go to. A number past the end gives an
            // empty list with a way back and none forward.
            if (page > 1) c["previous"] = std::to_string(page - 1);
            if (page < pages) c["next"] = std::to_string(page + 1);
            c["deskOptions"] = options(deskList(db), f.desk);
            c["claimOptions"] = options(claimList(db), f.claim);
            mstch::array states;
            for (const char* st : kStates)
                states.push_back(
                    mstch::map{{"value", std::string(st)}, {"label", stateWord(st)}, {"selected", f.state == st}});
            c["stateOptions"] = states;
            html(res, render("overdue", c));
        });
    }

    static const std::vector<std::string>& overdueHeader() {
        static const std::vector<std::string> h = {"pult",  "sorszam", "nev",      "telefon",  "termek",
                                                   "igeny", "allapot", "hatarido", "keses_nap"};
        return h;
    }

    void overdueCsv(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            // The largest int stands for no limit, since the download holds the whole filtered
            // list. Column 1, the position, serves the page's links and is left out below, so nine
            // values meet the nine names of overdueHeader.
            const auto r = overdueRows(db, overdueFilter(req), std::numeric_limits<int>::max(), 0);
            std::string out;
            csvRow(out, overdueHeader());
            for (int i = 0; i < r.rows(); ++i)
                csvRow(out, {str(r, i, 0), str(r, i, 2), str(r, i, 3), str(r, i, 4), str(r, i, 5), str(r, i, 6),
                             stateWord(r.text(i, 7)), str(r, i, 8), str(r, i, 9)});
            download(res, std::move(out), "text/csv; charset=utf-8", "lejart.csv");
        });
    }

    // A workbook made by `fill` in a file of its own, sent and removed.
    void workbook(httplib::Response& res, const std::string& name, std::vector<QString> columns,
                  const std::function<void(CaseWorkbook&)>& fill) {
        // The book lives inside the callback, so it is finished and destroyed before sendWorkbook
        // opens the file to read it. The callback runs once, which is why it may move `columns`
        // out.
        sendWorkbook(res, name, [&](const std::filesystem::path& path) {
            CaseWorkbook book(path, std::move(columns));
            fill(book);
            book.finish();
        });
    }

    // A list as a workbook of one sheet, its rows as the CSV has them: the
    // columns `numbers` marks as numbers the spreadsheet sums (an empty value
    // an empty cell), the others as texts.
    void tableWorkbook(httplib::Response& res, const std::string& name, const char* sheet, std::vector<QString> headers,
                       const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& numbers) {
        sendWorkbook(res, name, [&](const std::filesystem::path& path) {
            TableWorkbook book(path, QString::fromUtf8(sheet), std::move(headers));
            std::vector<WorkbookCell> cells;
            for (const auto& row : rows) {
                cells.clear();
                for (std::size_t c = 0; c < row.size(); ++c) {
                    const std::string& v = row[c];
                    double n = 0;
                    // `numbers` may be shorter than the row: customersXlsx gives two flags for six
                    // columns, and those without a flag are texts.
                    const bool number = c < numbers.size() && numbers[c];
                    // The empty value must be caught before the parse: from_chars on an empty
                    // range stops where it began, which is also the end, so the next test would
                    // pass and write 0. That test asks for the whole value to be used up: "12.5"
                    // becomes a number, "12 db" stays a text.
                    if (number && v.empty())
                        cells.emplace_back();
                    else if (number && std::from_chars(v.data(), v.data() + v.size(), n).ptr == v.data() + v.size())
                        cells.push_back(WorkbookCell::ofNumber(n));
                    else
                        cells.push_back(WorkbookCell::ofText(QString::fromStdString(v)));
                }
                book.writeRow(cells);
            }
            book.finish();
        });
    }

    // A workbook that `write` puts in a file of its own, sent and removed.
    void sendWorkbook(httplib::Response& res, const std::string& name,
                      const std::function<void(const std::filesystem::path&)>& write) {
        // The random name keeps downloads made at the same time apart. The workbook is read into
        // memory whole, so its file can be removed before the response goes out.
        const auto path = std::filesystem::temp_directory_path() / ("tamarek-office-" + randomHex256() + ".xlsx");
        try {
            write(path);
            std::ifstream in(path, std::ios::binary);
            std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::filesystem::remove(path);
            download(res, std::move(body), "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", name);
        } catch (...) {
            // This overload of remove reports through the code instead of throwing, so a failed
            // removal does not replace the exception on its way to viewerPage.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            throw;
        }
    }

    static WorkbookCell textCell(const QueryResult& r, int row, int column) {
        // NULL gives an empty cell, so a date that has not come yet leaves its column blank and
        // the later columns in place.
        if (r.isNull(row, column)) return {};
        const auto t = r.text(row, column);
        return WorkbookCell::ofText(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
    }

    static RecordView recordOf(const QueryResult& r, int row, int column) {
        // Hands over a pointer into the result's own bytes: `r` must come from a binary query with
        // the record in this column, and has to be kept as long as the view is in use.
        return RecordView(reinterpret_cast<const std::uint8_t*>(r.bytes(row, column).data()));
    }

    void overdueXlsx(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            const OverdueFilter f = overdueFilter(req);
            // Binary results, for the record: every other column as text.
            const auto r = db.exec(
                "SELECT c.record, s.desk::text, s.state::text, s.next_due::text, (current_date - s.next_due)::text"
                " FROM case_summary s JOIN cases c USING (desk, position)"
                " WHERE s.next_due < current_date AND ($1 = '' OR s.desk = $1) AND ($2 = '' OR s.claim = $2)"
                "  AND ($3 = '' OR s.state = $3) ORDER BY s.next_due, s.desk, s.position",
                {{f.desk}, {f.claim}, {f.state}}, true);
            workbook(res, "lejart.xlsx", {"pult", "állapot", "határidő", "késés (nap)"}, [&](CaseWorkbook& book) {
                for (int i = 0; i < r.rows(); ++i) {
                    // These four cells follow the four headers above in order. The query has the
                    // conditions and the order of overdueRows without a limit, so the workbook and
                    // the CSV list the same cases.
                    const WorkbookCell more[] = {textCell(r, i, 1),
                                                 WorkbookCell::ofText(QString::fromStdString(stateWord(r.text(i, 2)))),
                                                 textCell(r, i, 3), textCell(r, i, 4)};
                    book.writeCase(recordOf(r, i, 0), more, true);
                }
            });
        });
    }

    // --- Ügy -----------------------------------------------------------------

    void casePage(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session& s, DatabaseConnection& db, httplib::Response& res) {
            const std::string desk = param(req, "desk");
            const std::string pos = param(req, "pos");
            // Any number of eighteen digits fits a bigint, whose limit has nineteen, so the cast
            // in the query cannot overflow.
            if (!allDigits(pos, 18)) return errorPage(res, 404, "Nincs ilyen ügy.", s);
            // The columns are read by number below: 0 to 9 fill the table of fields, the rest are
            // picked out one by one, so a new column belongs at the end of the list.
            const auto r = db.exec(
                "SELECT c.name, c.cim, c.telsz, c.ar, c.sku, c.megn, c.hiba, c.vasarlasido, c.fogyigeny,"
                " c.datum::text, c.sorszam, s.state, s.settlement, s.answer_due::text, s.answered_on::text,"
                " s.repair_due::text, s.repaired_on::text, s.closed_on::text, s.quick_replacement,"
                " s.warranty_end::text, s.claim_after_warranty, s.calendar_known, s.urgency, s.days_open"
                " FROM cases c JOIN office_case_state s USING (desk, position)"
                " WHERE c.desk = $1 AND c.position = $2::bigint",
                {{desk}, {pos}});
            // No row means that there is no such case or that the viewer may not see it. Both get
            // the same page, so the answer does not tell one from the other.
            if (r.rows() != 1) return errorPage(res, 404, "Nincs ilyen ügy.", s);
            static const std::pair<const char*, const char*> kFields[] = {{"name", "Név"},
                                                                          {"cim", "Cím"},
                                                                          {"telsz", "Telefon"},
                                                                          {"ar", "Vételár"},
                                                                          {"sku", "Cikkszám"},
                                                                          {"megn", "Megnevezés"},
                                                                          {"hiba", "Hiba leírása"},
                                                                          {"vasarlasido", "Vásárlás ideje"},
                                                                          {"fogyigeny", "Fogyasztói igény"},
                                                                          {"datum", "Bejelentés napja"}};
            mstch::array fields;
            // Column i of the query belongs to kFields[i], and the 10 is that table's length; all
            // three change together.
            for (int i = 0; i < 10; ++i)
                fields.push_back(mstch::map{{"name", std::string(kFields[i].first)},
                                            {"label", std::string(kFields[i].second)},
                                            {"value", str(r, 0, i)}});
            mstch::map c = pageContext(s, "Ügy");
            c["desk"] = desk;
            c["sorszam"] = str(r, 0, 10);
            c["fields"] = fields;
            c["state"] = stateWord(r.text(0, 11));
            if (!r.isNull(0, 12)) c["settlement"] = settlementWord(r.text(0, 12));
            c["urgency"] = urgencyWord(r.text(0, 22));
            c["days"] = str(r, 0, 23);
            c["closed"] = !r.isNull(0, 17);
            c["calendarKnown"] = str(r, 0, 21) == "t";
            // Booleans arrive as "t" and "f". NULL comes through str as an empty string and shows
            // as a dash, so an unknown is not shown as a no.
            auto yesNo = [](const std::string& b) { return b == "t" ? std::string("igen") : b == "f" ? "nem" : "–"; };
            auto orDash = [](const std::string& v) { return v.empty() ? std::string("–") : v; };
            // Each row sets a deadline beside what met it: columns 13 and 14 for the answer, 15
            // and 16 for the repair. The last two bend the pattern: quick replacement has a yes or
            // no for its date and nothing to meet, and the warranty row uses `met` to say whether
            // the claim came after its end.
            mstch::array deadlines{
                mstch::map{{"what", std::string("Válasz a vevőnek")},
                           {"rule", std::string("5 munkanapon belül, ha az igényről nem dönthető azonnal "
                                                "(19/2014. (IV. 29.) NGM rendelet 4. § (5))")},
                           {"due", orDash(str(r, 0, 13))},
                           {"met", orDash(str(r, 0, 14))}},
                mstch::map{{"what", std::string("Javítás vagy csere")},
                           {"rule", std::string("lehetőleg 15 napon belül (151/2003. (IX. 22.) Korm. rendelet)")},
                           {"due", orDash(str(r, 0, 15))},
                           {"met", orDash(str(r, 0, 16))}},
                mstch::map{{"what", std::string("3 munkanapon belüli csere")},
                           {"rule", std::string("a vásárlástól 3 munkanapon belüli hibánál a csere jár "
                                                "(151/2003. (IX. 22.) Korm. rendelet 7. §)")},
                           {"due", yesNo(str(r, 0, 18))},
                           {"met", std::string("–")}},
                mstch::map{{"what", std::string("Jótállás vége")},
                           {"rule", std::string("a vételár sávja szerint (151/2003. (IX. 22.) Korm. rendelet 2. §)")},
                           {"due", orDash(str(r, 0, 19))},
                           {"met", std::string("jótálláson túli igény: ") + yesNo(str(r, 0, 20))}}};
            c["deadlines"] = deadlines;
            // `utc_offset` is in minutes and belongs to the entry, so an entry with 120 shows a
            // time two hours ahead of UTC. The EXISTS flags an entry when a correction (kind 6) of
            // the same case names its sequence in `voids` and has a higher sequence itself; the
            // flagged entry stays in the list. inspectionXlsx has the same expressions and must
            // change with these.
            const auto e = db.exec(
                "SELECT to_char((written_at AT TIME ZONE 'UTC') + utc_offset * interval '1 minute',"
                " 'YYYY-MM-DD HH24:MI'), clerk, kind, detail, first_text, second_text,"
                " EXISTS (SELECT 1 FROM case_events v WHERE v.desk = e.desk AND v.case_position = e.case_position"
                "  AND v.case_matches AND v.kind = 6 AND v.voids = e.sequence AND v.sequence > e.sequence)"
                " FROM case_events e WHERE desk = $1 AND case_position = $2::bigint AND case_matches ORDER BY entry",
                {{desk}, {pos}});
            mstch::array events;
            for (int i = 0; i < e.rows(); ++i) {
                const long long kind = e.integer(i, 2), detail = e.integer(i, 3);
                events.push_back(mstch::map{{"when", str(e, i, 0)},
                                            {"clerk", str(e, i, 1)},
                                            {"step", eventWord(kind, detail)},
                                            {"detail", joinTexts(str(e, i, 4), str(e, i, 5))},
                                            {"voided", str(e, i, 6) == "t"}});
            }
            c["events"] = events;
            html(res, render("case", c));
        });
    }

    // The dash comes only between two texts that are both there; one alone is returned bare, and
    // two empty ones give an empty string.
    static std::string joinTexts(const std::string& a, const std::string& b) {
        if (a.empty()) return b;
        if (b.empty()) return a;
        return a + " – " + b;
    }

    static std::string eventWord(long long kind, long long detail) {
        // `detail` means the way the customer was told for kind 3 and the settlement for kind 4.
        // Both tables begin with an unused entry so that the codes 1 to 5 index them directly. The
        // range is tested before the lookup; a code outside it leaves the bare step, "lezárva"
        // instead of "lezárva: javítva".
        static const char* const kTold[] = {"", "telefonon", "SMS-ben", "e-mailben", "levélben", "személyesen"};
        static const char* const kClosed[] = {"",          "javítva", "kicserélve", "árleszállítás", "visszatérítve",
                                              "elutasítva"};
        switch (kind) {
        case 1: return "szervizbe küldve";
        case 2: return "visszajött a szervizből";
        case 3:
            return std::string("vevő értesítve") + (detail >= 1 && detail <= 5 ? std::string(" ") + kTold[detail] : "");
        case 4: return std::string("lezárva") + (detail >= 1 && detail <= 5 ? std::string(": ") + kClosed[detail] : "");
        case 5: return "megjegyzés";
        case 6: return "helyesbítés";
        default: return "ismeretlen lépés";
        }
    }

    // --- Keresés -----------------------------------------------------------

    static constexpr const char* kSearchColumns = "desk, position, sorszam, name, telsz, megn, fogyigeny, datum::text";

    // `columns` and `binary` for the workbook, which writes each case's record.
    static QueryResult searchRows(DatabaseConnection& db, const std::string& by, const std::string& q,
                                  const char* columns = kSearchColumns, bool binary = false) {
        // From cases alone: a case's state is on its own page. (Joined to
        // office_case_state, a search would work out the state of every case
        // there is: the view's aggregates are narrowed to one case only by a
        // constant key, as the case page has it.)
        auto search = [&](const char* where, const std::string& value) {
            // `columns` and `where` are pasted into the SQL, so they must stay literals of this
            // program; what the user typed travels as $1. The limit of 500 holds for the page and
            // for both downloads.
            return db.exec(
                (std::string("SELECT ") + columns + " FROM cases WHERE " + where + " ORDER BY desk, position LIMIT 500")
                    .c_str(),
                {{value}}, binary);
        };
        // The typed number goes through PhoneKey before it is compared with the stored key. Text
        // that yields no digits finds nothing because of the test on $1, which keeps it from
        // matching the cases whose key is empty.
        if (by == "telefon")
            return search("phone_key = $1 AND $1 <> ''", PhoneKey::of(QString::fromStdString(q)).digits());
        if (by == "nev") {
            // LIKE's own characters in the text stand for themselves.
            std::string pattern;
            // A typed "5_a" goes on as "5\_a". The backslash itself needs the same, being LIKE's
            // default escape: one left alone would change the meaning of the character after it.
            for (char ch : q) {
                if (ch == '%' || ch == '_' || ch == '\\') pattern += '\\';
                pattern += ch;
            }
            // Name and pattern both pass through office_fold, so they are compared in the same
            // form. Without the test on $1 an empty text would give the pattern '%%', which
            // matches any name.
            return search("office_fold(name) LIKE '%' || office_fold($1) || '%' AND $1 <> ''", pattern);
        }
        // Any other `by` ends here. Nine digits fit an int, whose limit has ten; other input is
        // replaced by -1, so that letters or a longer number do not make the cast fail and turn a
        // typing slip into the 503 page.
        return search("sorszam = $1::int", allDigits(q, 9) ? q : std::string("-1"));
    }

    void searchPage(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session& s, DatabaseConnection& db, httplib::Response& res) {
            const std::string q = param(req, "q");
            std::string by = param(req, "by");
            // Narrowed to the three known choices because the value goes unescaped into `query`
            // below. The default agrees with the branch searchRows falls through to.
            if (by != "nev" && by != "telefon") by = "sorszam";
            mstch::map c = pageContext(s, "Keresés");
            c["q"] = q;
            mstch::array byOptions;
            for (const auto& [value, label] : {std::pair<std::string, std::string>{"sorszam", "sorszám"},
                                               {"nev", "név"},
                                               {"telefon", "telefonszám"}})
                byOptions.push_back(mstch::map{{"value", value}, {"label", label}, {"selected", value == by}});
            c["byOptions"] = byOptions;
            // `searched` lets the template tell a search without a hit from a form that has not
            // been sent yet; with an empty text no query runs.
            if (!q.empty()) {
                c["searched"] = true;
                c["rows"] = caseRows(searchRows(db, by, q), false);
                c["query"] = "by=" + by + "&q=" + urlEncode(q);
            }
            html(res, render("search", c));
        });
    }

    void searchCsv(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            // `by` is not narrowed as on the page: an unknown value falls through to the search by
            // sorszam, the same result the page gives.
            const auto r = searchRows(db, param(req, "by"), param(req, "q"));
            std::string out;
            csvRow(out, {"pult", "sorszam", "nev", "telefon", "termek", "igeny", "datum"});
            for (int i = 0; i < r.rows(); ++i)
                csvRow(out, {str(r, i, 0), str(r, i, 2), str(r, i, 3), str(r, i, 4), str(r, i, 5), str(r, i, 6),
                             str(r, i, 7)});
            download(res, std::move(out), "text/csv; charset=utf-8", "kereses.csv");
        });
    }

    void searchXlsx(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            // Asks for other columns than the page: the record, from which the workbook writes the
            // case, and the desk as column 1 for the extra cell. The cases found are those of the
            // page.
            const auto r = searchRows(db, param(req, "by"), param(req, "q"), "record, desk", true);
            workbook(res, "kereses.xlsx", {"pult"}, [&](CaseWorkbook& book) {
                for (int i = 0; i < r.rows(); ++i) {
                    const WorkbookCell more[] = {textCell(r, i, 1)};
                    book.writeCase(recordOf(r, i, 0), more);
                }
            });
        });
    }

    // --- Termékek ----------------------------------------------------------

    static QueryResult productRows(DatabaseConnection& db) {
        // The page and both downloads read these columns by position: sku, name, cases, open
        // cases, then the settlements. Cases are grouped by sku alone, and min(megn) picks one of
        // the names entered for it. Equal counts are ordered by sku, so the cut at 20 does not
        // vary between two runs over the same data.
        return db.exec(
            "SELECT c.sku, min(c.megn), count(*), count(*) FILTER (WHERE s.state <> 'closed'),"
            " count(*) FILTER (WHERE s.settlement = 'repaired'), count(*) FILTER (WHERE s.settlement = 'replaced'),"
            " count(*) FILTER (WHERE s.settlement = 'price reduced'),"
            " count(*) FILTER (WHERE s.settlement = 'refunded'), count(*) FILTER (WHERE s.settlement = 'rejected')"
            " FROM cases c JOIN office_case_state s USING (desk, position)"
            " GROUP BY c.sku ORDER BY count(*) DESC, c.sku LIMIT 20");
    }

    static QueryResult customerRows(DatabaseConnection& db) {
        // A customer is a phone key with more than one case. Cases without a key are left out, or
        // they would be counted together as one customer. min(telsz) stands last so that the
        // downloads can take the first six columns and drop it.
        return db.exec(
            "SELECT phone_key, count(*), string_agg(DISTINCT name, ', '), string_agg(DISTINCT desk, ', '),"
            " min(datum)::text, max(datum)::text, min(telsz)"
            " FROM cases WHERE phone_key <> '' GROUP BY phone_key HAVING count(*) > 1"
            " ORDER BY count(*) DESC, phone_key LIMIT 100");
    }

    void productsPage(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session& s, DatabaseConnection& db, httplib::Response& res) {
            mstch::map c = pageContext(s, "Termékek");
            const auto p = productRows(db);
            mstch::array products;
            for (int i = 0; i < p.rows(); ++i)
                products.push_back(mstch::map{{"sku", str(p, i, 0)},
                                              {"product", str(p, i, 1)},
                                              {"claims", str(p, i, 2)},
                                              {"open", str(p, i, 3)},
                                              {"repaired", str(p, i, 4)},
                                              {"replaced", str(p, i, 5)},
                                              {"reduced", str(p, i, 6)},
                                              {"refunded", str(p, i, 7)},
                                              {"rejected", str(p, i, 8)}});
            c["products"] = products;
            // Shows column 6, a number as it was written down, in place of the key. phoneQuery is
            // the same text escaped for a URL; a search by phone turns it into a key again through
            // PhoneKey.
            const auto u = customerRows(db);
            mstch::array customers;
            for (int i = 0; i < u.rows(); ++i)
                customers.push_back(mstch::map{{"phone", str(u, i, 6)},
                                               {"phoneQuery", urlEncode(str(u, i, 6))},
                                               {"claims", str(u, i, 1)},
                                               {"names", str(u, i, 2)},
                                               {"desks", str(u, i, 3)},
                                               {"first", str(u, i, 4)},
                                               {"last", str(u, i, 5)}});
            c["customers"] = customers;
            html(res, render("products", c));
        });
    }

    // The first `columns` columns of each row of `r`, as texts.
    static std::vector<std::vector<std::string>> textRows(const QueryResult& r, int columns) {
        // `columns` must not exceed what the query returns. A NULL becomes an empty string, which
        // tableWorkbook turns into an empty cell in a number column.
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < r.rows(); ++i) {
            // The reference stays valid while the row is being filled, because `rows` grows only
            // at the next pass.
            std::vector<std::string>& row = rows.emplace_back();
            for (int k = 0; k < columns; ++k) row.push_back(str(r, i, k));
        }
        return rows;
    }

    void csvDownload(httplib::Response& res, const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows, const std::string& file) {
        std::string out;
        csvRow(out, header);
        for (const auto& row : rows) csvRow(out, row);
        download(res, std::move(out), "text/csv; charset=utf-8", file);
    }

    void productsCsv(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            csvDownload(res,
                        {"cikkszam", "termek", "igeny", "nyitott", "javitva", "kicserelve", "arleszallitas",
                         "visszaterites", "elutasitva"},
                        textRows(productRows(db), 9), "termekek.csv");
        });
    }

    void productsXlsx(const httplib::Request& req, httplib::Response& res) {
        // The sku is flagged as text, so one made of digits keeps its leading zeros; the seven
        // counts are numbers that a spreadsheet can sum.
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            tableWorkbook(res, "termekek.xlsx", "Termékek",
                          {"cikkszám", "termék", "igény", "nyitott", "javítva", "kicserélve", "árleszállítás",
                           "visszatérítve", "elutasítva"},
                          textRows(productRows(db), 9), {false, false, true, true, true, true, true, true, true});
        });
    }

    void customersCsv(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            csvDownload(res, {"telefon_kulcs", "igeny", "nevek", "pultok", "elso", "utolso"},
                        textRows(customerRows(db), 6), "ugyfelek.csv");
        });
    }

    void customersXlsx(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            // The customer's phone key as a text, as the case workbooks have
            // it: a foreign number keeps its leading "00".
            tableWorkbook(res, "ugyfelek.xlsx", "Vevők",
                          {"ügyfél (telefon)", "igény", "nevek", "pultok", "első", "utolsó"},
                          textRows(customerRows(db), 6), {false, true});
        });
    }

    // The overview's rows as its exports have them: each desk, then the
    // chain's totals.
    static std::vector<std::vector<std::string>> overviewRows(DatabaseConnection& db) {
        // A missing median stays empty here, where the page shows a dash: in the workbook's number
        // column it leaves a blank cell instead of a text. The chain's row comes last through the
        // query's order by the flag.
        const auto r = overviewNumbers(db);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < r.rows(); ++i)
            rows.push_back({str(r, i, 7) == "1" ? "összesen" : str(r, i, 0), str(r, i, 1), str(r, i, 2), str(r, i, 3),
                            str(r, i, 4), str(r, i, 5), str(r, i, 6)});
        return rows;
    }

    void overviewCsv(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            csvDownload(res, {"pult", "osszes", "nyitott", "lejart", "ma_esedekes", "e_honapban_lezart", "median_nap"},
                        overviewRows(db), "attekintes.csv");
        });
    }

    void overviewXlsx(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
            tableWorkbook(
                res, "attekintes.xlsx", "Áttekintés",
                {"pult", "összes", "nyitott", "lejárt", "ma esedékes", "e hónapban lezárt", "lezárásig (medián, nap)"},
                overviewRows(db), {false, true, true, true, true, true, true});
        });
    }

    // --- Ellenőrzési export -----------------------------------------------

    void inspectionXlsx(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session& s, DatabaseConnection& db, httplib::Response& res) {
            const std::string desk = param(req, "desk"), from = param(req, "from"), to = param(req, "to");
            // Tests the shape, such as 2025-03-14: ten characters, dashes at places 4 and 7,
            // digits elsewhere. The order year, month, day is the one the ::date casts below
            // expect.
            auto isDay = [](const std::string& d) {
                return d.size() == 10 && d[4] == '-' && d[7] == '-' && allDigits(d.substr(0, 4), 4) &&
                       allDigits(d.substr(5, 2), 2) && allDigits(d.substr(8, 2), 2);
            };
            // Both days are required and both belong to the period, as BETWEEN includes its ends.
            // A first day after the last finds no case and gives a workbook without rows.
            if (!isDay(from) || !isDay(to)) return errorPage(res, 400, "Adja meg az időszak első és utolsó napját.", s);
            // Each case's history, in the words of the case page, one line an entry.
            const auto e = db.exec(
                "SELECT e.case_position, to_char((e.written_at AT TIME ZONE 'UTC') + e.utc_offset * interval '1 "
                "minute',"
                " 'YYYY-MM-DD HH24:MI'), e.clerk, e.kind, e.detail, e.first_text, e.second_text,"
                " EXISTS (SELECT 1 FROM case_events v WHERE v.desk = e.desk AND v.case_position = e.case_position"
                "  AND v.case_matches AND v.kind = 6 AND v.voids = e.sequence AND v.sequence > e.sequence)"
                " FROM case_events e JOIN cases c ON c.desk = e.desk AND c.position = e.case_position"
                " WHERE e.desk = $1 AND c.datum BETWEEN $2::date AND $3::date AND e.case_matches"
                " ORDER BY e.case_position, e.entry",
                {{desk}, {from}, {to}});
            // One query brings the entries of all the cases in the period, and this gathers them
            // by position, since a case's row needs its whole history at once. The query's order
            // keeps the lines of a case in the order of entry.
            std::map<long long, std::string> history;
            for (int i = 0; i < e.rows(); ++i) {
                // The first entry of a case creates its empty string; the line break goes in front
                // of each later one, so the cell does not end in an empty line.
                std::string& h = history[e.integer(i, 0)];
                if (!h.empty()) h += '\n';
                h += str(e, i, 1) + " " + str(e, i, 2) + ": " + eventWord(e.integer(i, 3), e.integer(i, 4));
                const std::string detail = joinTexts(str(e, i, 5), str(e, i, 6));
                if (!detail.empty()) h += " – " + detail;
                // An entry that a later one corrects keeps its place and is marked, so the export
                // shows both what was written and that it no longer stands.
                if (str(e, i, 7) == "t") h += " (helyesbítve)";
            }
            // Binary for the sake of the record; the casts to text let the other columns be read
            // as characters all the same. The position comes along to find the case's history.
            const auto r = db.exec(
                "SELECT c.record, s.state::text, s.settlement::text, s.answer_due::text, s.answered_on::text,"
                " s.repair_due::text, s.repaired_on::text, s.closed_on::text, s.warranty_end::text, c.position::text"
                " FROM cases c JOIN office_case_state s USING (desk, position)"
                " WHERE c.desk = $1 AND c.datum BETWEEN $2::date AND $3::date ORDER BY c.position",
                {{desk}, {from}, {to}}, true);
            workbook(res, "ellenorzes.xlsx",
                     {"állapot", "rendezés", "válasz határideje", "megválaszolva", "javítás határideje", "javítva",
                      "lezárva", "jótállás vége", "előzmények"},
                     [&](CaseWorkbook& book) {
                         for (int i = 0; i < r.rows(); ++i) {
                             // The cells follow the nine headers: state, settlement, the six dates
                             // of columns 3 to 8, history. A missing value still needs its empty
                             // cell, or the ones after it would move under the wrong header.
                             std::vector<WorkbookCell> more;
                             more.push_back(WorkbookCell::ofText(QString::fromStdString(stateWord(r.text(i, 1)))));
                             more.push_back(r.isNull(i, 2) ? WorkbookCell{}
                                                           : WorkbookCell::ofText(
                                                                 QString::fromStdString(settlementWord(r.text(i, 2)))));
                             for (int k = 3; k <= 8; ++k) more.push_back(textCell(r, i, k));
                             const auto h = history.find(std::stoll(std::string(r.text(i, 9))));
                             more.push_back(h == history.end()
                                                ? WorkbookCell{}
                                                : WorkbookCell::ofText(QString::fromStdString(h->second)));
                             book.writeCase(recordOf(r, i, 0), more);
                         }
                     });
        });
    }

    void inspectionPage(const httplib::Request& req, httplib::Response& res) {
        viewerPage(req, res, [&](const Session& s, DatabaseConnection& db, httplib::Response& res) {
            mstch::map c = pageContext(s, "Ellenőrzési export");
            c["deskOptions"] = options(deskList(db), "");
            html(res, render("inspection", c));
        });
    }

    // --- Belépés, kilépés, élő frissítés -----------------------------------

    // The login form, with its token: the browser's own from an earlier form
    // (so that two open login pages both work), else a new one.
    void loginForm(const httplib::Request& req, httplib::Response& res, const std::string& message,
                   const std::string& user, int status = 200) {
        std::string token = cookieValue(req, kLoginCookie);
        // The browser's value goes back into a header and into the page, so it is taken over only
        // when it looks like a token: 64 lowercase hex digits. Anything else, a missing cookie
        // included, is replaced.
        if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) {
            try {
                token = randomHex256();
            } catch (const std::exception&) {
                // Without a token the form would be useless, since login refuses a post that has
                // none.
                return errorPage(res, 503, "A szerver most nem tud belépést kezdeni. Próbálja újra néhány perc múlva.");
            }
        }
        // The path limits the cookie to the login page, HttpOnly hides it from scripts, and
        // SameSite=Strict keeps it off requests that start at another site. Secure is added only
        // when this server speaks TLS itself: browsers generally drop such a cookie on plain HTTP,
        // and then no login could succeed.
        std::string cookie = std::string(kLoginCookie) + "=" + token + "; Path=/belepes; HttpOnly; SameSite=Strict";
        if (tls()) cookie += "; Secure";
        res.set_header("Set-Cookie", cookie);
        mstch::map c{{"title", std::string("Belépés")}, {"user", user}, {"loginToken", token}};
        if (!message.empty()) c["message"] = message;
        html(res, render("login", c), status);
    }

    // Whose the request is: the peer's address, or behind a trusted reverse
    // proxy the client's that the proxy gives.
    std::string clientAddress(const httplib::Request& req) const {
        // Several X-Forwarded-For headers form one list, so they are joined in the order received;
        // client() reads it from the end. Without trusted proxies the headers are not even
        // collected.
        std::string forwarded;
        const std::size_t n = req.get_header_value_count("X-Forwarded-For");
        for (std::size_t i = 0; i < n && !config.trustedProxies.empty(); ++i) {
            if (i) forwarded += ',';
            forwarded += req.get_header_value("X-Forwarded-For", i);
        }
        return config.trustedProxies.client(req.remote_addr, forwarded);
    }

    void login(const httplib::Request& req, httplib::Response& res) {
        const std::string user = param(req, "user");
        // The form's token in the form and in its cookie: a login another
        // site sends from the browser has neither, and counts as nothing.
        const std::string token = param(req, "token");
        // The length is tested because a missing field and a missing cookie are both empty strings
        // and would equal each other.
        if (token.size() != 64 || !sameSecret(token, cookieValue(req, kLoginCookie)))
            return loginForm(req, res,
                             "A belépés nem erről a belépőlapról jött, ezért nem történt semmi. "
                             "Adja meg újra a nevét és a jelszavát.",
                             user, 403);
        try {
            const LoginResult r = sessions.login(user, param(req, "password"), clientAddress(req));
            if (r.outcome == LoginOutcome::Wait) {
                res.set_header("Retry-After", std::to_string(r.waitSeconds));
                return loginForm(
                    req, res,
                    "Túl sok sikertelen belépés. Próbálja újra " + std::to_string(r.waitSeconds) + " másodperc múlva.",
                    user, 429);
            }
            // One message covers a wrong name and a wrong password, so the answer does not tell
            // which names exist.
            if (r.outcome == LoginOutcome::Refused)
                return loginForm(req, res, "Hibás felhasználónév vagy jelszó.", user, 401);
            // Path=/ sends this cookie with every page, unlike the form's. It has no Max-Age, so
            // the browser keeps it for its own session only.
            std::string cookie = std::string(kCookie) + "=" + r.sessionId + "; Path=/; HttpOnly; SameSite=Strict";
            if (tls()) cookie += "; Secure";
            // set_header adds a line and does not replace an earlier one of the same name, so this
            // cookie and the clearing of the form's both reach the browser.
            res.set_header("Set-Cookie", cookie);
            // The form's token has done its work.
            res.set_header("Set-Cookie", std::string(kLoginCookie) +
                                             "=; Path=/belepes; HttpOnly; SameSite=Strict; Max-Age=0" +
                                             (tls() ? "; Secure" : ""));
            // 303 makes the browser fetch the overview with GET, so reloading that page does not
            // send the password again.
            res.set_redirect("/", 303);
        } catch (const std::exception&) {
            loginForm(req, res, "Az adatbázis most nem érhető el. Próbálja újra néhány perc múlva.", user, 503);
        }
    }

    void logout(const httplib::Request& req, httplib::Response& res) {
        try {
            const std::string id = cookieValue(req);
            const auto session = sessions.find(id);
            // The form must bring back the session's token, which a request from another site does
            // not have. Without a session there is nothing to compare with, and the answer is the
            // same 403.
            if (!session || !sameSecret(param(req, "token"), session->token)) {
                res.status = 403;
                return errorPage(res, 403, "A kérés nem ebből a munkamenetből jött; nem történt semmi.");
            }
            sessions.logout(id);
            // Max-Age=0 deletes the cookie. Name and path must be those login used, or the browser
            // would keep the old one.
            std::string cookie = std::string(kCookie) + "=; Path=/; HttpOnly; SameSite=Strict; Max-Age=0";
            if (tls()) cookie += "; Secure";
            res.set_header("Set-Cookie", cookie);
            res.set_redirect("/belepes", 303);
        } catch (const std::exception&) {
            errorPage(res, 503, "Az adatbázis most nem érhető el.");
        }
    }

    void events(const httplib::Request& req, httplib::Response& res) {
        try {
            // A stream has no use for the login page's HTML, so a missing session is answered with
            // a bare 401 and a failed lookup with a bare 503, not through viewerPage. No
            // connection from pages() is held while the stream is open.
            if (!sessions.find(cookieValue(req))) {
                res.status = 401;
                return;
            }
        } catch (const std::exception&) {
            res.status = 503;
            return;
        }
        res.set_header("Cache-Control", "no-store");
        // The count last reported on this stream. The provider is called again and again and keeps
        // it between calls through the shared pointer. Starting from the present count means that
        // only later changes are sent.
        auto seen = std::make_shared<std::uint64_t>(notices.count());
        res.set_chunked_content_provider("text/event-stream", [this, seen](std::size_t, httplib::DataSink& sink) {
            // When the count has not moved after the wait, a line beginning with a colon goes out.
            // Browsers ignore such a line in an event stream, but writing it shows whether the
            // client is still there: a failed write returns false, which ends the stream and frees
            // its thread.
            const std::uint64_t now = notices.waitPast(*seen, std::chrono::seconds(15));
            // Tested after the wait, because stop() may have come during it; false closes the
            // stream without another message.
            if (!running) return false;
            std::string message = now != *seen ? "data: " + std::to_string(now) + "\n\n" : ": still here\n\n";
            *seen = now;
            return sink.write(message.data(), message.size());
        });
    }

    // Cleared once, by stop(). Atomic because stop() and the streams that read it run on different
    // threads.
    std::atomic<bool> running{true};

    void routes() {
        auto& s = *http;
        // The posts served here are the login and logout forms, so httplib may turn away any body
        // above 64 KiB.
        s.set_payload_max_length(64 * 1024);
        // Runs before routing, so redirects, errors and static files carry the headers too.
        // Unhandled passes the request on to its route.
        s.set_pre_routing_handler([](const httplib::Request&, httplib::Response& res) {
            security(res);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        // Gives a page to a 404 that has no body: an unknown path or static file. The 404 that
        // casePage writes has its own text and is left alone, as are the bare 401 and 503 of
        // events().
        s.set_error_handler([this](const httplib::Request&, httplib::Response& res) {
            if (res.body.empty() && !res.is_chunked_content_provider_ && res.status == 404)
                errorPage(res, 404, "Nincs ilyen oldal.");
        });
        s.Get("/belepes", [this](const httplib::Request& req, httplib::Response& res) { loginForm(req, res, "", ""); });
        s.Post("/belepes", [this](const httplib::Request& q, httplib::Response& r) { login(q, r); });
        s.Post("/kilepes", [this](const httplib::Request& q, httplib::Response& r) { logout(q, r); });
        s.Get("/", [this](const httplib::Request& req, httplib::Response& res) {
            viewerPage(req, res, [&](const Session& session, DatabaseConnection& db, httplib::Response& res) {
                const std::string desk = param(req, "desk");
                mstch::map c = overviewPart(db, desk);
                // Adds title, viewer and token to the overview's keys; the fragment below does
                // without them.
                for (auto& [k, v] : pageContext(session, "Áttekintés")) c[k] = v;
                c["deskOptions"] = options(deskList(db), desk);
                html(res, render("overview", c));
            });
        });
        // The final `false` turns the redirect off: a script's fetch would follow it and take the
        // login page for the fragment, while a 401 can be recognised.
        s.Get("/reszlet/attekintes", [this](const httplib::Request& req, httplib::Response& res) {
            viewerPage(
                req, res,
                [&](const Session&, DatabaseConnection& db, httplib::Response& res) {
                    html(res, render("overview_part", overviewPart(db, param(req, "desk"))));
                },
                false);
        });
        s.Get("/esemenyek", [this](const httplib::Request& q, httplib::Response& r) { events(q, r); });
        s.Get("/attekintes.csv", [this](const httplib::Request& q, httplib::Response& r) { overviewCsv(q, r); });
        s.Get("/attekintes.xlsx", [this](const httplib::Request& q, httplib::Response& r) { overviewXlsx(q, r); });
        s.Get("/lejart", [this](const httplib::Request& q, httplib::Response& r) { overduePage(q, r); });
        s.Get("/lejart.csv", [this](const httplib::Request& q, httplib::Response& r) { overdueCsv(q, r); });
        s.Get("/lejart.xlsx", [this](const httplib::Request& q, httplib::Response& r) { overdueXlsx(q, r); });
        s.Get("/ugy", [this](const httplib::Request& q, httplib::Response& r) { casePage(q, r); });
        s.Get("/kereses", [this](const httplib::Request& q, httplib::Response& r) { searchPage(q, r); });
        s.Get("/kereses.csv", [this](const httplib::Request& q, httplib::Response& r) { searchCsv(q, r); });
        s.Get("/kereses.xlsx", [this](const httplib::Request& q, httplib::Response& r) { searchXlsx(q, r); });
        s.Get("/termekek", [this](const httplib::Request& q, httplib::Response& r) { productsPage(q, r); });
        s.Get("/termekek.csv", [this](const httplib::Request& q, httplib::Response& r) { productsCsv(q, r); });
        s.Get("/termekek.xlsx", [this](const httplib::Request& q, httplib::Response& r) { productsXlsx(q, r); });
        s.Get("/ugyfelek.csv", [this](const httplib::Request& q, httplib::Response& r) { customersCsv(q, r); });
        s.Get("/ugyfelek.xlsx", [this](const httplib::Request& q, httplib::Response& r) { customersXlsx(q, r); });
        s.Get("/ellenorzes", [this](const httplib::Request& q, httplib::Response& r) { inspectionPage(q, r); });
        s.Get("/ellenorzes.xlsx", [this](const httplib::Request& q, httplib::Response& r) { inspectionXlsx(q, r); });
        // The pattern admits lowercase letters and one ending, so the name holds no slash, and it
        // is looked up in the staticFiles() map, not on disk.
        s.Get(R"(/static/([a-z]+\.(css|js)))", [](const httplib::Request& req, httplib::Response& res) {
            const auto& files = staticFiles();
            const auto f = files.find(req.matches[1]);
            if (f == files.end()) {
                res.status = 404;
                return;
            }
            // The browser may use its copy for an hour, so after an update a page can run with the
            // old file for that long.
            res.set_header("Cache-Control", "max-age=3600");
            res.set_content(f->second.body, f->second.type);
        });
    }
};

OfficeServer::OfficeServer(OfficeConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {}

// The handlers use the Impl, so they are told to end before it is destroyed. After an earlier stop
// this does nothing.
OfficeServer::~OfficeServer() { stop(); }

// Comes before run(), which listens on the port taken here. As a step of its own it lets main exit
// on a bad certificate or a port in use before it starts its signal thread.
bool OfficeServer::bind() {
    if (!impl_->http->is_valid()) {
        std::fprintf(stderr, "tamarek-office: the TLS certificate or key cannot be read\n");
        return false;
    }
    if (!impl_->http->bind_to_port(impl_->config.host, impl_->config.port)) {
        std::fprintf(stderr, "tamarek-office: cannot listen on %s port %d\n", impl_->config.host.c_str(),
                     impl_->config.port);
        return false;
    }
    return true;
}

// Blocks the caller until stop() is called from another thread.
void OfficeServer::run() { impl_->http->listen_after_bind(); }

void OfficeServer::stop() {
    // exchange returns the old value, so only the first caller goes on; main's signal thread and
    // the destructor both come here. `running` is cleared before the notices are stopped, so that
    // a stream returning from its wait sees it and ends. The HTTP server comes last, when the
    // streams that hold its threads have been told to finish.
    if (!impl_->running.exchange(false)) return;
    impl_->notices.stop();
    impl_->http->stop();
}

}  // namespace tamarek::office
