// Whose request it is, for the count of failed logins per address.
//
// Behind a reverse proxy every request comes from the proxy; the proxy says
// whose it is in X-Forwarded-For, appending the address it was reached from.
// That header is believed only from the proxies named in the config
// (TAMAREK_OFFICE_TRUSTED_PROXIES): from anyone else it is ignored, or a
// client could name a new address of its own for each try and never be
// slowed. From a trusted proxy the header is read from its end, the hop
// that proxy appended, past any further trusted proxy the request went
// through; what a client wrote in front of that is never read.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tamarek::office {

class TrustedProxies {
public:
    TrustedProxies() = default;
    // From IPv4 and IPv6 addresses separated by commas or spaces; nullopt,
    // with the one it cannot read in `bad`, for anything else.
    static std::optional<TrustedProxies> parse(const std::string& list, std::string& bad);

    bool empty() const { return addresses_.empty(); }
    // The client's address of a request from `peer` that carried
    // `forwardedFor` (its X-Forwarded-For headers joined by commas; empty
    // without one), in one spelling for each address.
    std::string client(const std::string& peer, const std::string& forwardedFor) const;

private:
    using Address = std::array<unsigned char, 16>;  // IPv6, IPv4 mapped into it
    static std::optional<Address> read(const std::string& text);
    static std::string text(const Address& address);
    bool trusted(const Address& address) const;

    std::vector<Address> addresses_;
};

}  // namespace tamarek::office
