// The Start-menu launcher tamarek-desk.exe under wine: which folder the desk
// starts in, that the shipped layout is copied there only when the folder has
// none, that the desk gets no arguments, and that the launcher ends with the
// desk's status. This program is its own stand-in desk: copied beside the
// launcher as tamarek.exe, it writes where and how it was started into the
// file TAMAREK_TEST_STARTED names, so no window comes up.
// Copied as tamarek-board.exe too, it says which of the two was started:
// "tamarek-desk.exe --board" starts the board, and copies in the settlement
// record's layout as it does the receipt's.
// Usage: launcher_windows_test LAUNCHER.exe (a Windows path)
#include "tally.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;
using tamarek::testing::Tally;

namespace {

constexpr DWORD kDeskStatus = 7;

std::wstring environment(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    value.resize(GetEnvironmentVariableW(name, value.data(), size));
    return value;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return "(none)";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::string utf8(const fs::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

int standInDesk(const fs::path& report, int argc) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::ofstream out(report, std::ios::binary);
    out << utf8(fs::path(self).filename()) << '\n' << utf8(fs::current_path()) << '\n' << argc - 1;
    return static_cast<int>(kDeskStatus);
}

struct Launch {
    fs::path launcher;
    fs::path report;

    // Runs the launcher in `from`, with an argument the desk must not see,
    // and waits for it: its exit status, or -1 when it did not start.
    // With `board`, it is asked for the board ("--board") instead.
    long run(const fs::path& from, bool board = false) const {
        fs::remove(report);
        std::wstring commandLine = L"\"" + launcher.wstring() + (board ? L"\" --board --unwanted" : L"\" --unwanted");
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(launcher.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, from.c_str(),
                            &startup, &process))
            return -1;
        CloseHandle(process.hThread);
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        CloseHandle(process.hProcess);
        return static_cast<long>(status);
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring report = environment(L"TAMAREK_TEST_STARTED");
    if (!report.empty()) return standInDesk(report, argc);
    if (argc != 2) {
        std::printf("usage: launcher_windows_test LAUNCHER.exe\n");
        return 2;
    }

    const fs::path root = fs::current_path();
    const fs::path inst = root / L"inst";
    fs::create_directories(inst);
    fs::copy_file(argv[1], inst / L"tamarek-desk.exe", fs::copy_options::overwrite_existing);
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    fs::copy_file(self, inst / L"tamarek.exe", fs::copy_options::overwrite_existing);
    writeFile(inst / L"Project1.rav", "shipped layout");

    const Launch launch{inst / L"tamarek-desk.exe", root / L"started.txt"};
    SetEnvironmentVariableW(L"TAMAREK_TEST_STARTED", launch.report.c_str());
    Tally t;

    // expect: the launcher, started in `from`, started the desk in `folder`
    // with no arguments, and `folder` holds the layout `layout`.
    auto expect = [&](const std::string& name, const fs::path& from, const fs::path& folder,
                      const std::string& layout) {
        const long status = launch.run(from);
        const std::string started = readFile(launch.report);
        const std::string wanted = "tamarek.exe\n" + utf8(folder) + "\n0";
        t.check(status == static_cast<long>(kDeskStatus), name + ": the launcher ended with " + std::to_string(status));
        t.check(started == wanted, name + ": the desk was started as \"" + started + "\", not \"" + wanted + "\"");
        const std::string gotLayout = readFile(folder / L"Project1.rav");
        t.check(gotLayout == layout, name + ": the layout is \"" + gotLayout + "\", not \"" + layout + "\"");
    };

    const fs::path users = fs::path(environment(L"LOCALAPPDATA")) / L"Tamarek";
    t.check(!fs::exists(users), "the user's folder is there before the first start");
    SetEnvironmentVariableW(L"TAMAREK_WORKDIR", nullptr);
    expect("first start makes the user's folder", root, users, "shipped layout");

    writeFile(users / L"Project1.rav", "the shop's own layout");
    expect("a shop's own layout is never overwritten", root, users, "the shop's own layout");

    SetEnvironmentVariableW(L"TAMAREK_WORKDIR", L"");
    expect("an empty TAMAREK_WORKDIR means the user's folder", root, users, "the shop's own layout");

    const fs::path own = root / L"Bolt Győr" / L"pult 1";
    SetEnvironmentVariableW(L"TAMAREK_WORKDIR", own.c_str());
    expect("TAMAREK_WORKDIR overrides, its folders made", root, own, "shipped layout");

    fs::create_directories(root / L"cwd");
    SetEnvironmentVariableW(L"TAMAREK_WORKDIR", L"relatív");
    expect("a relative TAMAREK_WORKDIR is taken from where it is started", root / L"cwd", root / L"cwd" / L"relatív",
           "shipped layout");

    // The board: started in the same folder as the desk, with its record's
    // layout copied in, and a shop's own record layout kept.
    SetEnvironmentVariableW(L"TAMAREK_WORKDIR", nullptr);
    fs::copy_file(self, inst / L"tamarek-board.exe", fs::copy_options::overwrite_existing);
    writeFile(inst / L"Jegyzokonyv.rav", "shipped record");
    for (const std::string& record : {std::string("shipped record"), std::string("the shop's own record")}) {
        if (record != "shipped record") writeFile(users / L"Jegyzokonyv.rav", record);
        const long status = launch.run(root, true);
        const std::string started = readFile(launch.report);
        const std::string wanted = "tamarek-board.exe\n" + utf8(users) + "\n0";
        t.check(status == static_cast<long>(kDeskStatus), "--board: the launcher ended with " + std::to_string(status));
        t.check(started == wanted, "--board: started as \"" + started + "\", not \"" + wanted + "\"");
        const std::string got = readFile(users / L"Jegyzokonyv.rav");
        t.check(got == record, "--board: the record's layout is \"" + got + "\", not \"" + record + "\"");
        t.check(readFile(users / L"Project1.rav") == "the shop's own layout", "--board: the receipt's layout changed");
    }

    return t.end();
}
