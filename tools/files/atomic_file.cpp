#include "atomic_file.h"

#include "file_access.h"

namespace {

// Names tried for the temporary file before giving up: each one that exists is left alone.
constexpr int kTemporaryNameTries = 100;

// The temporary file's name: the folder of `path`, a dot (a hidden file on Linux) and a short
// name, so that it fits wherever `path` fits.
std::string TemporaryName(const std::string& path, unsigned number) {
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + ".tmp" + std::to_string(number % 100000) + "-" + std::to_string(ProcessNumber() % 100000);
}

}  // namespace

AtomicFile::~AtomicFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temporary_.empty()) RemoveFile(temporary_);
}

bool AtomicFile::Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
}

bool AtomicFile::Open() {
    std::string problem;
    for (int i = 0; i < kTemporaryNameTries && file_ == nullptr; ++i) {
        const std::string name = TemporaryName(path_, static_cast<unsigned>(i));
        file_ = CreateNewFile(name, problem);
        if (file_ != nullptr) temporary_ = name;
        if (file_ == nullptr && problem != kFileExistsProblem) break;
    }
    // The temporary file is made in the folder of `path`, so a name not found is that folder.
    return file_ != nullptr || Fail(problem == "no such file" ? "no such folder" : problem);
}

bool AtomicFile::Write(const void* data, size_t size) {
    if (file_ == nullptr || !problem_.empty()) return false;
    return std::fwrite(data, 1, size, file_) == size || Fail(LastFileProblem());
}

bool AtomicFile::Commit() {
    if (file_ == nullptr || !problem_.empty()) return false;
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const std::string why = flushed ? "" : LastFileProblem();
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!flushed || !closed) return Fail(flushed ? LastFileProblem() : why);
    std::string problem;
    if (!RenameOver(temporary_, path_, problem)) return Fail(problem);
    committed_ = true;
    return true;
}

bool WriteWholeFile(const std::string& path, const void* data, size_t size, std::string& problem) {
    AtomicFile file(path);
    const bool written = file.Open() && file.Write(data, size) && file.Commit();
    problem = file.problem();
    return written;
}
