// tamarek-cases: the command-line companion of the desk. See cases_command.h.
#include "cli/cases_command.h"
#include "install/running_mark.h"
#include "store/program_folder.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <QCoreApplication>
#include <QString>

namespace {

// Windows hands main() its words in the ANSI code page, which lacks most
// letters of most languages; the command line itself is UTF-16, and its words
// go on as UTF-8, as they come on Linux.
std::vector<std::string> commandWords() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i) utf8.push_back(QString::fromWCharArray(words[i]).toUtf8().toStdString());
    LocalFree(words);
    return utf8;
}

// Qt looks for its plug-ins (the JPEG reader of a layout's logo) beside the
// program only once a QCoreApplication exists, which most commands never
// make; deployed, the plug-ins' folders are beside tamarek-cases.exe.
void findPluginsBesideTheProgram() {
    QCoreApplication::addLibraryPath(QString::fromStdWString(tamarek::programFolder().wstring()));
}

// A console shows the bytes it is sent in its output code page, 852 on a
// Hungarian PC, where the program's UTF-8 lines come out as "Kov├íćs". While
// the program writes to a console, that console takes UTF-8, and gets its
// own code page back at the end; a pipe or a file gets the same bytes as on
// Linux either way.
class ConsoleTakesUtf8 {
public:
    ConsoleTakesUtf8() {
        DWORD mode = 0;
        if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) &&
            !GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode))
            return;
        previous_ = GetConsoleOutputCP();
        if (previous_ == CP_UTF8 || !SetConsoleOutputCP(CP_UTF8)) previous_ = 0;
    }
    ~ConsoleTakesUtf8() {
        if (previous_ != 0) SetConsoleOutputCP(previous_);
    }
    ConsoleTakesUtf8(const ConsoleTakesUtf8&) = delete;
    ConsoleTakesUtf8& operator=(const ConsoleTakesUtf8&) = delete;

private:
    UINT previous_ = 0;
};

}  // namespace
#endif

int main(int argc, char** argv) {
    const tamarek::install::RunningMark running;  // an installer waits for it to end
#ifdef _WIN32
    // The CSV carries its own CR LF; text mode would turn each into CR CR LF.
    // The messages are UTF-8 lines as on Linux, the same bytes.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    findPluginsBesideTheProgram();
    const ConsoleTakesUtf8 utf8Console;
    const std::vector<std::string> args = commandWords();
    (void)argc;
    (void)argv;
#else
    const std::vector<std::string> args(argv + 1, argv + argc);
#endif
    std::ios::sync_with_stdio(false);
    const int status = tamarek::cli::run(args, std::cout, std::cerr);
    // Written out while the console still takes UTF-8.
    std::cout.flush();
    std::cerr.flush();
    return status;
}
