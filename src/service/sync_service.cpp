#include "service/sync_service.h"

namespace tamarek::service {

std::string serviceName(const std::string& desk) { return "tamarek-sync-" + desk; }

std::string serviceDisplayName(const std::string& desk) { return "Tamarek sync (" + desk + ")"; }

std::wstring commandLineWord(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\n\v\"") == std::wstring::npos) return word;
    // Backslashes are plain unless they come before a quote: then each is
    // doubled, and the quote escaped.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : word) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        if (c == L'"') backslashes = backslashes * 2 + 1;
        quoted.append(backslashes, L'\\');
        backslashes = 0;
        quoted.push_back(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted.push_back(L'"');
    return quoted;
}

}  // namespace tamarek::service
