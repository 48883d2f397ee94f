/*
 * Reads addresses into one 16-byte form and finds the client of a request by walking the forwarded
 * hops backwards. parse fills the trusted list once, refusing the whole list at the first bad
 * item; client then compares hops with it. Both go through read, so that differently written
 * addresses compare equal, and text gives the answer in one spelling.
 */
#include "office/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace tamarek::office {
namespace {

std::string trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> split(const std::string& list, const char* separators) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // The <= lets the piece after a final separator through: "a," gives "a" and "", and an empty
    // list gives one empty piece, so callers must expect empty items.
    while (at <= list.size()) {
        const std::size_t end = std::min(list.find_first_of(separators, at), list.size());
        out.push_back(trimmed(list.substr(at, end - at)));
        at = end + 1;
    }
    return out;
}

}  // namespace

std::optional<TrustedProxies::Address> TrustedProxies::read(const std::string& text) {
    Address a{};
    in_addr v4{};
    if (inet_pton(AF_INET, text.c_str(), &v4) == 1) {
        // IPv4 is stored as ::ffff: and its four bytes, so the plain and the mapped spelling of an
        // address are equal.
        a[10] = a[11] = 0xff;
        std::memcpy(a.data() + 12, &v4, 4);
        return a;
    }
    if (inet_pton(AF_INET6, text.c_str(), a.data()) == 1) return a;
    return std::nullopt;
}

std::string TrustedProxies::text(const Address& a) {
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    char out[INET6_ADDRSTRLEN] = {};
    if (std::memcmp(a.data(), kMapped, sizeof kMapped) == 0)
        inet_ntop(AF_INET, a.data() + 12, out, sizeof out);
    else
        inet_ntop(AF_INET6, a.data(), out, sizeof out);
    return out;
}

std::optional<TrustedProxies> TrustedProxies::parse(const std::string& list, std::string& bad) {
    TrustedProxies p;
    for (const std::string& item : split(list, ", \t")) {
        if (item.empty()) continue;
        const auto a = read(item);
        if (!a) {
            bad = item;
            return std::nullopt;
        }
        p.addresses_.push_back(*a);
    }
    return p;
}

bool TrustedProxies::trusted(const Address& a) const {
    return std::find(addresses_.begin(), addresses_.end(), a) != addresses_.end();
}

std::string TrustedProxies::client(const std::string& peer, const std::string& forwardedFor) const {
    const auto from = read(peer);
    if (!from) return peer;
    Address client = *from;
    if (forwardedFor.empty()) return text(client);
    // With trusted proxies P and Q, peer Q and the header "X, C, P", P is read, then C, which is
    // not trusted and ends the walk; X is not reached.
    const std::vector<std::string> hops = split(forwardedFor, ",");
    // Each trusted proxy vouches for the hop before it; the first hop that
    // is not a trusted proxy is the client. A hop that is no address stops
    // the walk at the proxy that wrote it.
    for (auto hop = hops.rbegin(); hop != hops.rend() && trusted(client); ++hop) {
        const auto a = read(*hop);
        if (!a) break;
        client = *a;
    }
    return text(client);
}

}  // namespace tamarek::office
