#include "tools/windows/module_file.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The PE headers' fields that say what a file is.
constexpr uint16_t kDosMagic = 0x5a4d;         // "MZ"
constexpr uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
constexpr int kPeOffsetField = 0x3c;           // e_lfanew
constexpr uint16_t kMachineI386 = 0x014c;
constexpr uint16_t kMachineAmd64 = 0x8664;
constexpr uint16_t kMachineArm64 = 0xaa64;
constexpr uint16_t kCharacteristicDll = 0x2000;  // IMAGE_FILE_DLL
constexpr long kLargestPeOffset = 1 << 20;

template <typename Field>
bool ReadAt(std::FILE* file, long offset, Field& field) {
    return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(&field, sizeof field, 1, file) == 1;
}

}  // namespace

std::string FullPath(const char* name) {
    char path[MAX_PATH];
    const DWORD length = GetFullPathNameA(name, MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH) return "";
    return std::string(path, length);
}

std::string ModuleFileProblem(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return "no such file";
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "is a folder, not a DLL";
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "cannot read it";
    uint16_t dosMagic = 0, machine = 0, characteristics = 0;
    int32_t peOffset = 0;
    uint32_t signature = 0;
    const bool dos = ReadAt(file, 0, dosMagic) && dosMagic == kDosMagic && ReadAt(file, kPeOffsetField, peOffset) &&
                     peOffset > 0 && peOffset < kLargestPeOffset;
    // The file header follows the signature: machine, then 16 bytes on, the characteristics.
    const bool pe = dos && ReadAt(file, peOffset, signature) && signature == kPeSignature &&
                    ReadAt(file, peOffset + 4, machine) && ReadAt(file, peOffset + 22, characteristics);
    std::fclose(file);
    if (!pe) return "is not a Windows DLL: it has no PE header";
    if (machine == kMachineAmd64 || machine == kMachineArm64) {
        return "is a 64-bit DLL; the host and these programs are 32-bit and load only 32-bit DLLs";
    }
    if (machine != kMachineI386) {
        char text[96];
        std::snprintf(text, sizeof text, "is not a 32-bit x86 Windows DLL (machine 0x%04x)", machine);
        return text;
    }
    if ((characteristics & kCharacteristicDll) == 0) return "is a Windows program, not a DLL";
    return "";
}

std::string FileVersion(const std::string& path) {
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
    if (size == 0) return "";
    std::vector<char> info(size);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoA(path.c_str(), 0, size, info.data()) ||
        !VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed) {
        return "";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%lu.%lu.%lu.%lu", static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                  static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)));
    return text;
}
