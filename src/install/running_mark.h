// While a Tamarek program runs, it holds a named mutex, "Global\Tamarek-running",
// by which the Windows installer and uninstaller see that its files are in
// use, and stop before they replace or remove any of them
// (packaging/windows/tamarek.nsi looks for the same name). Any user's
// program counts, in any session, the sync service's too. Elsewhere the mark
// is nothing: a package manager replaces files in use safely.
#pragma once

namespace tamarek::install {

class RunningMark {
public:
    RunningMark();
    ~RunningMark();
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    void* handle_ = nullptr;
};

}  // namespace tamarek::install
