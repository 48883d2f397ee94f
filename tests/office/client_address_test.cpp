// Whose a request is, for the count of failed logins: X-Forwarded-For is
// believed only through the proxies the config names, and read from its end.
#include "office/client_address.h"
#include "office/office_config.h"

#include <gtest/gtest.h>

namespace tamarek::office {
namespace {

TrustedProxies proxies(const std::string& list) {
    std::string bad;
    const auto p = TrustedProxies::parse(list, bad);
    EXPECT_TRUE(p) << bad;
    return p.value_or(TrustedProxies());
}

TEST(ClientAddress, IsTheForwardedHopOnlyThroughATrustedProxy) {
    struct Case {
        const char* trusted;
        const char* peer;
        const char* forwardedFor;
        const char* client;
    };
    const Case cases[] = {
        // No proxy trusted: the header is the client's own word.
        {"", "127.0.0.1", "203.0.113.7", "127.0.0.1"},
        // From a trusted proxy: its hop, the last; what the client wrote
        // before it is never read.
        {"127.0.0.1", "127.0.0.1", "203.0.113.7", "203.0.113.7"},
        {"127.0.0.1", "127.0.0.1", "198.51.100.1,  203.0.113.7 ", "203.0.113.7"},
        {"127.0.0.1", "127.0.0.1", "", "127.0.0.1"},
        // From another peer, the header is ignored.
        {"127.0.0.1", "127.0.0.2", "203.0.113.7", "127.0.0.2"},
        // A load balancer before the proxy, both trusted: the hop before
        // the balancer's.
        {"10.0.0.5, 127.0.0.1", "127.0.0.1", "203.0.113.7, 10.0.0.5", "203.0.113.7"},
        {"10.0.0.5, 127.0.0.1", "127.0.0.1", "10.0.0.5", "10.0.0.5"},
        // A hop that is no address stops at the proxy that wrote it.
        {"127.0.0.1", "127.0.0.1", "203.0.113.7, unknown", "127.0.0.1"},
        {"127.0.0.1", "127.0.0.1", "203.0.113.7:4711", "127.0.0.1"},
        {"10.0.0.5, 127.0.0.1", "127.0.0.1", "203.0.113.7, nonsense, 10.0.0.5", "10.0.0.5"},
        // IPv6, in one spelling for each address; an IPv4 peer seen as an
        // IPv4-mapped address is the same peer.
        {"::1", "::1", "2001:DB8:0:0::7", "2001:db8::7"},
        {"127.0.0.1", "::ffff:127.0.0.1", "203.0.113.7", "203.0.113.7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proxies(c.trusted).client(c.peer, c.forwardedFor), c.client)
            << c.trusted << " / " << c.peer << " / " << c.forwardedFor;
}

TEST(ClientAddress, TheConfigTakesAddressesOnlyAndSaysWhichItCannotRead) {
    std::string error;
    const auto ok = readConfig({"--db", "dbname=x", "--trusted-proxies", "127.0.0.1,::1"}, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->trustedProxies.client("::1", "203.0.113.7"), "203.0.113.7");
    EXPECT_TRUE(readConfig({"--db", "dbname=x"}, error)->trustedProxies.empty());
    for (const char* bad : {"10.0.0.0/8", "localhost", "127.0.0.1, 256.1.1.1"}) {
        EXPECT_FALSE(readConfig({"--db", "dbname=x", "--trusted-proxies", bad}, error)) << bad;
        EXPECT_NE(error.find("--trusted-proxies"), std::string::npos) << error;
    }
    EXPECT_NE(error.find("\"256.1.1.1\""), std::string::npos) << error;
}

}  // namespace
}  // namespace tamarek::office
