// tamarek-desk.exe, what the Start-menu entry runs: it starts the desk in the
// shop's working folder, which holds the case file and the receipt's layout,
// as packaging/tamarek-desk does on Linux. The desk itself takes no arguments
// and works on those two files in the folder it is started in; this only
// picks the folder.
//
// The folder is TAMAREK_WORKDIR when set (relative to where this is started),
// else "Tamarek" in the user's local application data, %LOCALAPPDATA%, made
// on first start. The shipped layout is copied there only when the folder
// has none: a layout the shop has edited is its own and is never overwritten.
// The desk and the shipped layout are found beside this program.
//
// "tamarek-desk.exe --board" starts the case board, tamarek-board.exe beside
// it, in the same folder instead, so that the board always shows the cases
// the desk saves; the board's settlement record, Jegyzokonyv.rav, is copied
// in as the receipt's layout is, where it was shipped. Any other argument is
// left out: neither program takes one.
//
// It waits for the desk and ends with its exit status, as the Linux launcher
// becomes the desk. A failure is shown in a message box, since a program
// started from the Start menu has no console to say it on.
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr wchar_t kLayoutName[] = L"Project1.rav";
constexpr wchar_t kRecordLayoutName[] = L"Jegyzokonyv.rav";
constexpr wchar_t kDeskName[] = L"tamarek.exe";
constexpr wchar_t kBoardName[] = L"tamarek-board.exe";

struct Failure {
    std::wstring what;
    DWORD error;
};

std::wstring systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    LocalFree(text);
    return message;
}

std::wstring environment(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

fs::path workFolder() {
    const std::wstring chosen = environment(L"TAMAREK_WORKDIR");
    if (!chosen.empty()) return fs::absolute(chosen);
    wchar_t* local = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &local);
    if (FAILED(result)) throw Failure{L"A felhasználó mappája nem található.", static_cast<DWORD>(result)};
    fs::path folder = fs::path(local) / L"Tamarek";
    CoTaskMemFree(local);
    return folder;
}

fs::path ownFolder() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) throw Failure{L"A Tamarek mappája nem található.", GetLastError()};
        if (n < name.size()) return fs::path(name.substr(0, n)).parent_path();
        name.resize(name.size() * 2);
    }
}

// Copies the shipped `name` from `here` into `work`, unless `work` has its own.
void copyShipped(const fs::path& here, const fs::path& work, const wchar_t* name, const std::wstring& what) {
    const fs::path target = work / name;
    // Fails, and leaves the file as it is, when the folder already has one.
    if (!CopyFileW((here / name).c_str(), target.c_str(), TRUE) && GetLastError() != ERROR_FILE_EXISTS)
        throw Failure{what + target.wstring(), GetLastError()};
}

bool boardAsked() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return false;
    const bool board = argc > 1 && std::wstring(argv[1]) == L"--board";
    LocalFree(argv);
    return board;
}

DWORD runDesk() {
    const fs::path work = workFolder();
    std::error_code made;
    fs::create_directories(work, made);
    if (made) throw Failure{L"A munkamappa nem hozható létre: " + work.wstring(), static_cast<DWORD>(made.value())};

    const fs::path here = ownFolder();
    copyShipped(here, work, kLayoutName, L"A nyugta mintája nem másolható ide: ");
    if (fs::exists(here / kRecordLayoutName))
        copyShipped(here, work, kRecordLayoutName, L"A jegyzőkönyv mintája nem másolható ide: ");

    const fs::path desk = here / (boardAsked() ? kBoardName : kDeskName);
    std::wstring commandLine = L"\"" + desk.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(desk.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, work.c_str(), &startup,
                        &process))
        throw Failure{L"A Tamarek nem indítható: " + desk.wstring(), GetLastError()};
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hProcess);
    return status;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    try {
        return static_cast<int>(runDesk());
    } catch (const Failure& f) {
        const std::wstring text = f.what + L"\n\n" + systemMessage(f.error);
        MessageBoxW(nullptr, text.c_str(), L"Tamarek", MB_OK | MB_ICONERROR);
    } catch (const std::exception&) {
        MessageBoxW(nullptr, L"A Tamarek nem indítható.", L"Tamarek", MB_OK | MB_ICONERROR);
    }
    return 1;
}
