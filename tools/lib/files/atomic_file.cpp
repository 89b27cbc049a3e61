#include "tools/lib/files/atomic_file.h"

#include "tools/lib/files/reserved_name.h"

namespace {

// Names tried for the temporary file before giving up: each one that exists is left alone.
constexpr int kTemporaryNameTries = 100;
// Small writes are gathered up to this many bytes before they go to the system.
constexpr size_t kWriteBuffer = 64 << 10;

// The temporary file's name: the folder of `path`, a dot (a hidden file on Linux) and a short
// name, so that it fits wherever `path` fits.
std::string TemporaryName(const std::string& path, unsigned number) {
    const size_t slash = path.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return folder + ".tmp" + std::to_string(number) + "-" + std::to_string(ProcessNumber() % 100000);
}

}  // namespace

AtomicFile::~AtomicFile() {
    if (open_) {
        std::string ignored;
        file_.Close(ignored);
    }
    if (!committed_ && !temporary_.empty()) RemoveFile(temporary_);
}

bool AtomicFile::Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return false;
}

bool AtomicFile::Open() {
    std::string problem = ReservedNameProblem(path_);
    if (!problem.empty()) return Fail(problem);
    for (int i = 0; i < kTemporaryNameTries && !open_; ++i) {
        const std::string name = TemporaryName(path_, static_cast<unsigned>(i));
        open_ = file_.Create(name, problem);
        if (open_) temporary_ = name;
        if (!open_ && problem != kFileExistsProblem) break;
    }
    // The temporary file is made in the folder of `path`, so a name not found is that folder.
    return open_ || Fail(problem == "no such file" ? "no such folder" : problem);
}

bool AtomicFile::Flush() {
    std::string problem;
    const bool written = pending_.empty() || file_.Write(pending_.data(), pending_.size(), problem);
    pending_.clear();
    return written || Fail(problem);
}

bool AtomicFile::Write(const void* data, size_t size) {
    if (!open_ || !problem_.empty()) return false;
    if (pending_.size() + size > kWriteBuffer && !Flush()) return false;
    if (size > kWriteBuffer) {
        std::string problem;
        return file_.Write(data, size, problem) || Fail(problem);
    }
    const char* bytes = static_cast<const char*>(data);
    pending_.insert(pending_.end(), bytes, bytes + size);
    return true;
}

bool AtomicFile::Commit() {
    if (!open_ || !problem_.empty()) return false;
    const bool flushed = Flush();
    open_ = false;
    std::string problem;
    if (!file_.Close(problem)) Fail(problem);
    if (!flushed || !problem_.empty()) return false;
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
