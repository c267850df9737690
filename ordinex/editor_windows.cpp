// The editor on Windows: started with CreateProcess on a command line quoted so that the
// program receives the list file as its one argument, whatever characters the names hold.
#include "ordinex/editor.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <windows.h>

#include "ordinex/command_line.h"
#include "ordinex/paths.h"

namespace ordinex {

namespace {

// Programs CreateProcess starts by themselves. Batch files are left out: they would run
// through cmd.exe, whose own parsing of the line could change what runs.
constexpr const char *kProgramExtensions[] = {".exe", ".com"};

bool hasProgramExtension(const std::string &path) {
    for (const char *ext : kProgramExtensions)
        if (endsWithNoCase(path, ext)) return true;
    return false;
}

std::string nativePath(std::string path) {
    for (char &c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string systemMessage(DWORD error) {
    char *text = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, error, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = n && text ? std::string(text, n) : "";
    if (text) LocalFree(text);
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
    return message.empty() ? "Windows error " + std::to_string(error) : message;
}

// While the editor runs, Ctrl-C belongs to it.
class IgnoreInterrupts {
public:
    IgnoreInterrupts() { SetConsoleCtrlHandler(nullptr, TRUE); }
    ~IgnoreInterrupts() { SetConsoleCtrlHandler(nullptr, FALSE); }
    IgnoreInterrupts(const IgnoreInterrupts &) = delete;
    IgnoreInterrupts &operator=(const IgnoreInterrupts &) = delete;
};

// The editor that runs and the file it has open, for endEditorFor.
std::atomic<HANDLE> g_editorProcess{nullptr};
char g_editedFile[4096] = "";

}  // namespace

// Windows cannot ask a program to end as SIGTERM does: the editor gets 3 seconds to end by
// itself (a console editor has seen the same Ctrl-C), then it is ended.
void endEditorFor(int) noexcept {
    const HANDLE editor = g_editorProcess.exchange(nullptr);
    if (editor == nullptr) return;
    if (WaitForSingleObject(editor, 3000) != WAIT_OBJECT_0) {
        TerminateProcess(editor, 1);
        WaitForSingleObject(editor, 3000);
    }
    if (g_editedFile[0] != '\0') DeleteFileA(g_editedFile);
}

bool isExecutableFile(const std::string &path) {
    if (path.empty() || !hasProgramExtension(path)) return false;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A bare name is looked for in each PATH folder (';'-separated), as it is and with each
// program extension.
std::string findInPath(const std::string &name) {
    if (name.empty() || name.find_first_of("/\\:") != std::string::npos) return "";
    const char *path = std::getenv("PATH");
    const std::string dirs = path ? path : "";
    size_t start = 0;
    while (start < dirs.size()) {
        size_t semicolon = dirs.find(';', start);
        if (semicolon == std::string::npos) semicolon = dirs.size();
        std::string dir = dirs.substr(start, semicolon - start);
        for (char &c : dir)
            if (c == '\\') c = '/';
        start = semicolon + 1;
        if (dir.empty()) continue;
        const std::string candidate = joinPath(dir, name);
        if (isExecutableFile(candidate)) return candidate;
        for (const char *ext : kProgramExtensions)
            if (isExecutableFile(candidate + ext)) return candidate + ext;
    }
    return "";
}

EditorRun runEditor(const std::string &editorPath, const std::string &fileArgument,
                    const std::string &directory, bool stdinFromNull) {
    EditorRun run;
    if (editorPath.empty()) {
        run.problem = "no text-editing program has been chosen";
        return run;
    }
    const std::string program = nativePath(editorPath);
    std::string line;
    appendQuotedArgument(line, program);
    line += ' ';
    appendQuotedArgument(line, fileArgument);
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    HANDLE nul = INVALID_HANDLE_VALUE;
    if (stdinFromNull) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        nul = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
        if (nul != INVALID_HANDLE_VALUE) {
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = nul;
            startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
            startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
        }
    }
    const std::string folder = nativePath(directory);
    PROCESS_INFORMATION child{};
    IgnoreInterrupts whileEditing;
    // The program is named on its own, so no search of the command line's first word picks
    // another file.
    const BOOL started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr,
                                        nul != INVALID_HANDLE_VALUE, 0, nullptr,
                                        folder.empty() ? nullptr : folder.c_str(), &startup, &child);
    const DWORD startError = GetLastError();
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) {
        run.problem = systemMessage(startError);
        return run;
    }
    run.started = true;
    CloseHandle(child.hThread);
    const std::string edited = nativePath(joinPath(directory, fileArgument));
    if (edited.size() < sizeof g_editedFile) std::memcpy(g_editedFile, edited.c_str(), edited.size() + 1);
    g_editorProcess.store(child.hProcess);
    DWORD exitCode = 0;
    const bool waited = WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                        GetExitCodeProcess(child.hProcess, &exitCode);
    const DWORD waitError = GetLastError();
    // endEditorFor may have taken the handle meanwhile; then it is left to it.
    const bool mine = g_editorProcess.exchange(nullptr) != nullptr;
    g_editedFile[0] = '\0';
    if (mine) CloseHandle(child.hProcess);
    if (!waited) {
        run.problem = systemMessage(waitError);
        return run;
    }
    run.ended = true;
    run.exitStatus = static_cast<int>(exitCode);
    return run;
}

}  // namespace ordinex
