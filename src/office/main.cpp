// tamarek-office: the head office's pages in a browser.
//
//   tamarek-office [serve] [OPTIONS]       serve the pages (office_config.h)
//   tamarek-office setup --db OWNER-CONNINFO
//                                          add the roles, tables, view and
//                                          policies the pages need (again at
//                                          any time: it only adds)
#include "headoffice/database_connection.h"
#include "office/office_config.h"
#include "office/office_server.h"
#include "office/office_setup.h"

#include <pthread.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

int setup(const std::vector<std::string>& args) {
    if (args.size() != 2 || args[0] != "--db") {
        std::fprintf(stderr, "usage: tamarek-office setup --db OWNER-CONNINFO\n");
        return 2;
    }
    try {
        tamarek::headoffice::DatabaseConnection db(args[1]);
        tamarek::office::setupOffice(db);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tamarek-office: %s\n", e.what());
        return 1;
    }
    std::printf("the database is ready for tamarek-office\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "setup") return setup({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "serve") args.erase(args.begin());
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::printf(
            "usage: tamarek-office [serve] [--db CONNINFO] [--replica CONNINFO] [--listen HOST:PORT]\n"
            "                      [--tls-cert FILE --tls-key FILE] [--idle-minutes N] [--threads N]\n"
            "                      [--trusted-proxies ADDRESS,...]\n"
            "       tamarek-office setup --db OWNER-CONNINFO\n");
        return 0;
    }
    std::string error;
    const auto config = tamarek::office::readConfig(args, error);
    if (!config) {
        std::fprintf(stderr, "tamarek-office: %s\n", error.c_str());
        return 2;
    }
    // SIGTERM and SIGINT are waited for by one thread, blocked in all others.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    tamarek::office::OfficeServer server(*config);
    if (!server.bind()) return 1;
    std::thread waiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    std::printf("serving on %s port %d\n", config->host.c_str(), config->port);
    std::fflush(stdout);
    server.run();
    // Stopped from elsewhere: wake the waiter so it can be joined.
    if (waiter.joinable()) {
        pthread_kill(waiter.native_handle(), SIGTERM);
        waiter.join();
    }
    return 0;
}
