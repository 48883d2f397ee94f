#include "service/sync_service.h"

namespace tamarek::service {
namespace {
[[noreturn]] void notHere() {
    throw ServiceError(
        "the service command sets up the sync as a Windows service; on Linux the sync runs as the systemd unit "
        "tamarek-sync@DESK (docs/head-office.md)");
}
}  // namespace

std::filesystem::path localServicePassFile() { notHere(); }

std::filesystem::path serviceLogFile(const std::string&) { notHere(); }

void installSyncService(const std::string&, const std::string&, const std::filesystem::path&) { notHere(); }

void removeSyncService(const std::string&) { notHere(); }

int runAsService(const std::string&, const std::function<int()>&, const std::function<void()>&) { notHere(); }

}  // namespace tamarek::service
