/*
 * Builds the settings in two passes, the environment and then the command line over it, both into
 * one map keyed by the option's name, which is then checked field by field. Fields without a value
 * keep OfficeConfig's defaults. The first problem ends the reading with its text in `error`, so no
 * half-checked settings get out.
 */
#include "office/office_config.h"

#include <cstdlib>
#include <map>

namespace tamarek::office {
namespace {

bool number(const std::string& text, int low, int high, int& out) {
    // Six digits at most, so stoi cannot overflow; signs and spaces are refused. `out` is written
    // even when the range check fails, so it counts only when this returns true.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    out = std::stoi(text);
    return out >= low && out <= high;
}

}  // namespace

std::optional<OfficeConfig> readConfig(const std::vector<std::string>& args, std::string& error) {
    static const std::map<std::string, std::string> kOptions = {
        {"--db", "TAMAREK_OFFICE_DB"},           {"--replica", "TAMAREK_OFFICE_REPLICA_DB"},
        {"--listen", "TAMAREK_OFFICE_LISTEN"},   {"--tls-cert", "TAMAREK_OFFICE_TLS_CERT"},
        {"--tls-key", "TAMAREK_OFFICE_TLS_KEY"}, {"--idle-minutes", "TAMAREK_OFFICE_IDLE_MINUTES"},
        {"--threads", "TAMAREK_OFFICE_THREADS"}, {"--trusted-proxies", "TAMAREK_OFFICE_TRUSTED_PROXIES"}};
    std::map<std::string, std::string> values;
    // A variable set to nothing counts as not set, while an empty value on the command line
    // replaces the environment's and so switches a setting off.
    for (const auto& [option, variable] : kOptions)
        if (const char* v = std::getenv(variable.c_str()); v && *v) values[option] = v;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!kOptions.count(args[i])) {
            error = "unknown option " + args[i];
            return std::nullopt;
        }
        if (i + 1 == args.size()) {
            error = args[i] + " needs a value";
            return std::nullopt;
        }
        values[args[i]] = args[i + 1];
        ++i;
    }
    OfficeConfig c;
    c.database = values["--db"];
    if (c.database.empty()) {
        error = "no database: give --db CONNINFO or TAMAREK_OFFICE_DB";
        return std::nullopt;
    }
    c.replica = values["--replica"];
    if (const std::string listen = values["--listen"]; !listen.empty()) {
        // The last colon splits off the port, so an IPv6 host keeps its own colons; its brackets
        // are dropped below.
        const auto colon = listen.rfind(':');
        if (colon == std::string::npos || !number(listen.substr(colon + 1), 0, 65535, c.port)) {
            error = "--listen takes HOST:PORT";
            return std::nullopt;
        }
        c.host = listen.substr(0, colon);
        if (c.host.size() > 2 && c.host.front() == '[' && c.host.back() == ']')
            c.host = c.host.substr(1, c.host.size() - 2);
    }
    c.tlsCertificate = values["--tls-cert"];
    c.tlsKey = values["--tls-key"];
    // Both or neither: the server picks HTTPS by looking at the certificate alone.
    if (c.tlsCertificate.empty() != c.tlsKey.empty()) {
        error = "TLS needs both a certificate and its key";
        return std::nullopt;
    }
    int n = 0;
    if (const std::string idle = values["--idle-minutes"]; !idle.empty()) {
        if (!number(idle, 1, 24 * 60, n)) {
            error = "--idle-minutes takes 1 to 1440";
            return std::nullopt;
        }
        c.idle = std::chrono::minutes(n);
    }
    if (const std::string threads = values["--threads"]; !threads.empty()) {
        if (!number(threads, 4, 4096, n)) {
            error = "--threads takes 4 to 4096";
            return std::nullopt;
        }
        c.threads = n;
    }
    std::string bad;
    // An empty value parses to an empty list, so no proxy is trusted.
    const auto proxies = TrustedProxies::parse(values["--trusted-proxies"], bad);
    if (!proxies) {
        error = "--trusted-proxies takes IP addresses separated by commas, not \"" + bad + "\"";
        return std::nullopt;
    }
    c.trustedProxies = *proxies;
    return c;
}

}  // namespace tamarek::office
