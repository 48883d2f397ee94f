// tamarek-office's settings: the environment (the service's
// /etc/tamarek/office.env), then the command line, which wins.
//
//   TAMAREK_OFFICE_DB           --db CONNINFO        the server's role, tamarek_office
//   TAMAREK_OFFICE_REPLICA_DB   --replica CONNINFO   a read replica for the pages
//   TAMAREK_OFFICE_LISTEN       --listen HOST:PORT   127.0.0.1:8080 by default
//   TAMAREK_OFFICE_TLS_CERT     --tls-cert FILE      with the key: HTTPS itself
//   TAMAREK_OFFICE_TLS_KEY      --tls-key FILE
//   TAMAREK_OFFICE_IDLE_MINUTES --idle-minutes N     30 by default
//   TAMAREK_OFFICE_THREADS      --threads N          64 by default
//   TAMAREK_OFFICE_TRUSTED_PROXIES --trusted-proxies ADDRESSES
//                                 the reverse proxies whose X-Forwarded-For
//                                 tells the client's address (none by default)
#pragma once

#include "office/office_server.h"

#include <optional>
#include <string>
#include <vector>

namespace tamarek::office {

// The settings, or nullopt with the reason in `error`.
std::optional<OfficeConfig> readConfig(const std::vector<std::string>& args, std::string& error);

}  // namespace tamarek::office
