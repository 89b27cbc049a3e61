#include <windows.h>

#include <algorithm>
#include <cstdarg>
#include <cstdlib>

#include "tools/lib/files/standard_text.h"
#include "tools/lib/files/wide_text.h"

namespace {

enum class Sink { kBytes, kConsole, kKept, kDropped };

// Where one standard stream's text goes, decided at its first write.
struct Destination {
    explicit Destination(DWORD stream) : which(stream) {}
    DWORD which;
    bool decided = false;
    Sink sink = Sink::kBytes;
    HANDLE console = nullptr;
    std::string unfinished;  // the start of a UTF-8 sequence that the next write ends
    bool lost = false;
};

Destination output(STD_OUTPUT_HANDLE);
Destination error(STD_ERROR_HANDLE);
SRWLOCK lock = SRWLOCK_INIT;
std::wstring title;
// The program's own file, read at the start: asking for it later takes the loader's lock.
std::wstring programPath;
std::string kept;
// The console of the prompt a window program was started from.
HANDLE parentConsole = nullptr;
// WriteConsoleW's text in pieces of this many UTF-16 units at most.
constexpr size_t kConsolePiece = 8192;

// The word a program is started with by ShowKeptTextApart: it shows its standard input in a
// message box, and ends when the box is closed.
constexpr wchar_t kShowTextWord[] = L" --show-kept-text";

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) != 0;
}

bool IsFileOrPipe(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

Destination* DestinationOf(std::FILE* stream) {
    if (stream == stdout) return &output;
    if (stream == stderr) return &error;
    return nullptr;
}

void Decide(Destination& destination) {
    if (destination.decided) return;
    destination.decided = true;
    const HANDLE handle = GetStdHandle(destination.which);
    if (IsConsole(handle)) {
        destination.sink = Sink::kConsole;
        destination.console = handle;
    } else if (IsFileOrPipe(handle)) {
        destination.sink = Sink::kBytes;
    } else if (parentConsole != nullptr) {
        destination.sink = Sink::kConsole;
        destination.console = parentConsole;
    } else {
        destination.sink = &destination == &error ? Sink::kKept : Sink::kDropped;
    }
}

// How many bytes at the end of `text` begin a UTF-8 sequence that does not end there.
size_t UnfinishedTail(const std::string& text) {
    for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const unsigned char byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xc0) == 0x80) continue;
        const size_t length = byte >= 0xf0 ? 4 : byte >= 0xe0 ? 3 : byte >= 0xc0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

bool WriteToConsole(Destination& destination, const char* text, size_t size) {
    std::string whole = destination.unfinished;
    whole.append(text, size);
    const size_t tail = UnfinishedTail(whole);
    destination.unfinished = whole.substr(whole.size() - tail);
    whole.resize(whole.size() - tail);
    const std::wstring wide = Wide(whole);
    for (size_t at = 0; at < wide.size();) {
        DWORD count = static_cast<DWORD>(std::min(kConsolePiece, wide.size() - at));
        if (at + count < wide.size() && IS_HIGH_SURROGATE(wide[at + count - 1])) --count;
        DWORD written = 0;
        if (!WriteConsoleW(destination.console, wide.data() + at, count, &written, nullptr) || written == 0) {
            return false;
        }
        at += written;
    }
    return true;
}

// `text` in a message box titled by the program, an error's.
void ShowInBox(const std::string& text) {
    MessageBoxW(nullptr, Wide(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

// Shows `text` from a process of its own: a thread may hold the loader's lock for good (a DLL
// whose start-up code hangs), and a message box in this process could wait on that lock.
bool ShowKeptTextApart(const std::string& text) {
    if (programPath.empty()) return false;
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    HANDLE reading = nullptr, writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0)) return false;
    SetHandleInformation(writing, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = reading;
    std::wstring command = L"\"" + programPath + L"\"" + kShowTextWord;
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessW(programPath.c_str(), &command[0], nullptr, nullptr, TRUE, DETACHED_PROCESS,
                                        nullptr, nullptr, &startup, &process) != 0;
    CloseHandle(reading);
    DWORD written = 0;
    const bool sent = started && WriteFile(writing, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
                      written == text.size();
    CloseHandle(writing);
    if (started) {
        if (sent) WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    return sent;
}

// What standard error kept, without the line end of its last line; nothing is kept after.
std::string TakeKeptText() {
    AcquireSRWLockExclusive(&lock);
    std::string text;
    text.swap(kept);
    ReleaseSRWLockExclusive(&lock);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// The process ShowKeptTextApart started: its standard input in a box, titled by the program.
[[noreturn]] void ShowStandardInput() {
    std::string text;
    char piece[4096];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), piece, sizeof piece, &read, nullptr) && read > 0) {
        text.append(piece, read);
    }
    ShowInBox(text);
    ExitProcess(0);
}

bool StartedToShowText() {
    const std::wstring command = GetCommandLineW();
    const size_t size = sizeof kShowTextWord / sizeof kShowTextWord[0] - 1;
    return command.size() >= size && command.compare(command.size() - size, size, kShowTextWord) == 0;
}

}  // namespace

void StartStandardText(const char* program) {
    title = Wide(program);
    if (StartedToShowText()) ShowStandardInput();
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length > 0 && length < MAX_PATH) programPath.assign(path, length);
    std::atexit(ShowKeptText);
    const bool handed = IsFileOrPipe(GetStdHandle(STD_OUTPUT_HANDLE)) && IsFileOrPipe(GetStdHandle(STD_ERROR_HANDLE));
    if (handed || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (IsConsole(console)) parentConsole = console;
}

bool WriteText(std::FILE* stream, const char* text, size_t size) {
    Destination* destination = DestinationOf(stream);
    if (destination == nullptr) return std::fwrite(text, 1, size, stream) == size;
    AcquireSRWLockExclusive(&lock);
    Decide(*destination);
    bool written = true;
    switch (destination->sink) {
        case Sink::kBytes:
            // Flushed at once, so that a line is out before a DLL can hang or crash the program.
            written = std::fwrite(text, 1, size, stream) == size && std::fflush(stream) == 0;
            break;
        case Sink::kConsole:
            std::fflush(stream);
            written = WriteToConsole(*destination, text, size);
            break;
        case Sink::kKept: kept.append(text, size); break;
        case Sink::kDropped: break;
    }
    destination->lost |= !written;
    ReleaseSRWLockExclusive(&lock);
    return written;
}

bool WriteText(std::FILE* stream, const std::string& text) { return WriteText(stream, text.data(), text.size()); }

bool PrintText(std::FILE* stream, const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (length < 0) return false;
    if (static_cast<size_t>(length) < sizeof line) return WriteText(stream, line, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length) + 1, '\0');
    va_start(arguments, format);
    std::vsnprintf(&text[0], text.size(), format, arguments);
    va_end(arguments);
    text.pop_back();
    return WriteText(stream, text);
}

bool StandardTextLost(std::FILE* stream) {
    const Destination* destination = DestinationOf(stream);
    return destination != nullptr && destination->lost;
}

void ShowKeptText() {
    const std::string text = TakeKeptText();
    if (!text.empty()) ShowInBox(text);
}

void EndProgram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    // From another process: this one may be stuck for good where its box would wait.
    const std::string text = TakeKeptText();
    if (!text.empty()) ShowKeptTextApart(text);
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::_Exit(status);
}
