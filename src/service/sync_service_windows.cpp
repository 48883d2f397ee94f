#include "service/sync_service.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace tamarek::service {
namespace {

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

std::string systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring w = n ? std::wstring(text, n) : L"error " + std::to_wstring(error);
    if (text) LocalFree(text);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r' || w.back() == L'.')) w.pop_back();
    const int size = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), utf8.data(), size, nullptr, nullptr);
    return utf8;
}

[[noreturn]] void fail(const std::string& what) { throw ServiceError(what + ": " + systemMessage(GetLastError())); }

struct Handle {
    SC_HANDLE h;
    explicit Handle(SC_HANDLE handle) : h(handle) {}
    ~Handle() {
        if (h) CloseServiceHandle(h);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
};

// The state the service manager is told, kept for the control handler.
SERVICE_STATUS_HANDLE statusHandle = nullptr;
SERVICE_STATUS status{};
const std::function<int()>* syncToRun = nullptr;
const std::function<void()>* stopToCall = nullptr;
int syncStatus = 0;
std::wstring runningName;

void report(DWORD state, DWORD exitCode = NO_ERROR, DWORD specific = 0) {
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = exitCode;
    status.dwServiceSpecificExitCode = specific;
    status.dwWaitHint = state == SERVICE_STOP_PENDING ? 60000 : 0;
    SetServiceStatus(statusHandle, &status);
}

DWORD WINAPI control(DWORD code, DWORD, void*, void*) {
    switch (code) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        report(SERVICE_STOP_PENDING);
        (*stopToCall)();
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE: return NO_ERROR;
    default: return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI serviceMain(DWORD, wchar_t**) {
    statusHandle = RegisterServiceCtrlHandlerExW(runningName.c_str(), control, nullptr);
    if (!statusHandle) return;
    report(SERVICE_RUNNING);
    syncStatus = (*syncToRun)();
    if (syncStatus == 0) {
        report(SERVICE_STOPPED);
    } else if (syncStatus == 1 || syncStatus == 2) {
        // Stopped with its status, which the failure actions leave alone:
        // they are for a process that ends without saying so.
        report(SERVICE_STOPPED, ERROR_SERVICE_SPECIFIC_ERROR, static_cast<DWORD>(syncStatus));
    } else {
        // Any other end is a failure the manager restarts after.
        ExitProcess(static_cast<UINT>(syncStatus));
    }
}

}  // namespace

std::filesystem::path localServicePassFile() {
    std::wstring windows(MAX_PATH, L'\0');
    windows.resize(GetWindowsDirectoryW(windows.data(), MAX_PATH));
    return std::filesystem::path(windows) / L"ServiceProfiles" / L"LocalService" / L"AppData" / L"Roaming" /
           L"postgresql" / L"pgpass.conf";
}

std::filesystem::path serviceLogFile(const std::string& desk) {
    std::wstring data(32768, L'\0');
    data.resize(GetEnvironmentVariableW(L"ProgramData", data.data(), static_cast<DWORD>(data.size())));
    if (data.empty()) data = L"C:\\ProgramData";
    return std::filesystem::path(data) / L"Tamarek" / (L"sync-" + wide(desk) + L".log");
}

void installSyncService(const std::string& desk, const std::string& conninfo, const std::filesystem::path& caseFile) {
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    Handle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CREATE_SERVICE));
    if (!manager.h) fail("the service manager cannot be opened (run this as an administrator)");
    const std::wstring command = commandLineWord(program) + L" service run --desk " + commandLineWord(wide(desk)) +
                                 L" --db " + commandLineWord(wide(conninfo)) + L" " +
                                 commandLineWord(caseFile.wstring());
    const std::wstring name = wide(serviceName(desk));
    Handle service(CreateServiceW(manager.h, name.c_str(), wide(serviceDisplayName(desk)).c_str(), SERVICE_ALL_ACCESS,
                                  SERVICE_WIN32_OWN_PROCESS, SERVICE_AUTO_START, SERVICE_ERROR_NORMAL, command.c_str(),
                                  nullptr, nullptr, nullptr, L"NT AUTHORITY\\LocalService", L""));
    if (!service.h) fail("the service " + serviceName(desk) + " cannot be made");
    std::wstring description = L"Sends desk " + wide(desk) + L"'s cases to the head office as the desk saves them.";
    SERVICE_DESCRIPTIONW text{description.data()};
    ChangeServiceConfig2W(service.h, SERVICE_CONFIG_DESCRIPTION, &text);
    // Restarted 30 seconds after a failure, each time (the count resets
    // after a day without one).
    SC_ACTION restart[3] = {{SC_ACTION_RESTART, 30000}, {SC_ACTION_RESTART, 30000}, {SC_ACTION_RESTART, 30000}};
    SERVICE_FAILURE_ACTIONSW actions{};
    actions.dwResetPeriod = 24 * 60 * 60;
    actions.cActions = 3;
    actions.lpsaActions = restart;
    if (!ChangeServiceConfig2W(service.h, SERVICE_CONFIG_FAILURE_ACTIONS, &actions)) {
        const DWORD error = GetLastError();
        DeleteService(service.h);
        SetLastError(error);
        fail("the service's restart after a failure cannot be set");
    }
}

void removeSyncService(const std::string& desk) {
    Handle manager(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager.h) fail("the service manager cannot be opened (run this as an administrator)");
    Handle service(
        OpenServiceW(manager.h, wide(serviceName(desk)).c_str(), SERVICE_STOP | SERVICE_QUERY_STATUS | DELETE));
    if (!service.h) fail("the service " + serviceName(desk) + " cannot be opened");
    SERVICE_STATUS now{};
    if (ControlService(service.h, SERVICE_CONTROL_STOP, &now)) {
        // The sync ends between batches: a minute at the most.
        for (int i = 0; i < 600 && now.dwCurrentState != SERVICE_STOPPED; ++i) {
            Sleep(100);
            if (!QueryServiceStatus(service.h, &now)) break;
        }
    }
    if (!DeleteService(service.h)) fail("the service " + serviceName(desk) + " cannot be removed");
}

int runAsService(const std::string& desk, const std::function<int()>& sync, const std::function<void()>& stop) {
    runningName = wide(serviceName(desk));
    syncToRun = &sync;
    stopToCall = &stop;
    SERVICE_TABLE_ENTRYW table[] = {{runningName.data(), serviceMain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherW(table)) fail("service run is for the service manager to start");
    return syncStatus;
}

}  // namespace tamarek::service
