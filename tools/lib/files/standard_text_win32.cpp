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
std::string kept;
// The console of the prompt a window program was started from.
HANDLE parentConsole = nullptr;
// WriteConsoleW's text in pieces of this many UTF-16 units at most.
constexpr size_t kConsolePiece = 8192;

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

}  // namespace

void StartStandardText(const char* program) {
    title = Wide(program);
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
    AcquireSRWLockExclusive(&lock);
    std::string text;
    text.swap(kept);
    ReleaseSRWLockExclusive(&lock);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!text.empty()) MessageBoxW(nullptr, Wide(text).c_str(), title.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

void EndProgram(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    ShowKeptText();
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    std::_Exit(status);
}
