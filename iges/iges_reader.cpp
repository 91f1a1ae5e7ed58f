#include "iges_reader.h"

#include "entity.h"
#include "iges_lines.h"
#include "iges_writer.h"
#include "param_stream.h"
#include "progress.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace iges {

namespace {

struct ReaderState {
    int32_t unitsCode = 0;
    GlobalSection global;
    std::string error;
    int recordsRead = 0;
};

ReaderState& State() {
    static ReaderState state;
    return state;
}

// The file's bytes, mapped read-only where it can be (no copy, no buffer to clear), else read in
// one piece into a buffer of its size and then whatever the size did not show. A mapped file that
// another program cuts short while it is read is caught by CutShortGuard.
class FileBytes {
public:
    // `whole`: the caller reads every byte, so the pages are brought in at once.
    FileBytes(const std::string& path, bool whole) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            void* map = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ,
                               MAP_PRIVATE | (whole ? MAP_POPULATE : 0), fd, 0);
            if (map != MAP_FAILED) {
                map_ = map;
                size_ = static_cast<std::size_t>(info.st_size);
                ::close(fd);
                ok_ = true;
                return;
            }
        }
        ok_ = ReadWhole(fd);
        ::close(fd);
    }
    ~FileBytes() {
        if (map_)
            ::munmap(map_, size_);
    }
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    bool Ok() const { return ok_; }
    std::string_view View() const {
        return map_ ? std::string_view(static_cast<const char*>(map_), size_) : std::string_view(copy_);
    }

private:
    // From the descriptor already open: a pipe gives its bytes once only.
    bool ReadWhole(int fd) {
        constexpr std::size_t kPiece = 64 * 1024;
        for (;;) {
            const std::size_t size = copy_.size();
            copy_.resize(size + kPiece);
            const ssize_t n = ::read(fd, copy_.data() + size, kPiece);
            copy_.resize(size + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
            if (n == 0)
                return true;
            if (n < 0 && errno != EINTR)
                return false;
        }
    }

    void* map_ = nullptr;
    std::size_t size_ = 0;
    std::string copy_;
    bool ok_ = false;
};

// While it lives, a bus error on the pages of the mapped bytes (the file was cut short under them)
// no longer ends the run: the rest of the mapping becomes zero pages, which read as blank lines, and
// Cut() tells that the bytes read are not the file's. Any other bus error goes to the handler that
// was there before.
class CutShortGuard {
public:
    explicit CutShortGuard(std::string_view bytes) {
        cut_ = false;
        page_ = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        begin_ = bytes.data();
        size_ = bytes.size();
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGBUS, &action, &previous_);
    }
    ~CutShortGuard() {
        ::sigaction(SIGBUS, &previous_, nullptr);
        begin_ = nullptr;
        size_ = 0;
    }
    CutShortGuard(const CutShortGuard&) = delete;
    CutShortGuard& operator=(const CutShortGuard&) = delete;

    bool Cut() const { return cut_; }

private:
    static void OnBusError(int, siginfo_t* info, void*) {
        const std::uintptr_t page = page_;
        const auto begin = reinterpret_cast<std::uintptr_t>(begin_.load());
        const std::uintptr_t end = begin + size_;
        const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr) / page * page;
        if (begin != 0 && at >= begin / page * page && at < end &&
            ::mmap(reinterpret_cast<void*>(at), end - at, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                   -1, 0) != MAP_FAILED) {
            cut_ = true;
            return;
        }
        // Not the mapped bytes: the fault comes again under the handler that was there before.
        ::sigaction(SIGBUS, &previous_, nullptr);
    }

    static inline std::atomic<const char*> begin_{nullptr};
    static inline std::atomic<std::size_t> size_{0};
    static inline std::atomic<std::uintptr_t> page_{4096};
    static inline std::atomic<bool> cut_{false};
    static inline struct sigaction previous_ {};
};

int Fail(std::string text) {
    State().error = std::move(text);
    return 0;
}

std::string CutShort(const std::string& path) {
    return path + " was cut short while it was read";
}

std::optional<int32_t> Field(std::string_view line, std::size_t first) {
    return FieldNumber(line.substr(first - 1, 8));
}

void ReadGlobalParameters(ParamStream& s, GlobalSection& g) {
    auto text = [&s](std::string& to) { to = s.ReadString().value_or(std::string()); };
    text(g.parameterDelimiter);
    text(g.recordDelimiter);
    text(g.senderProductId);
    text(g.fileName);
    text(g.nativeSystemId);
    text(g.preprocessorVersion);
    for (int32_t* v : {&g.integerBits, &g.singleMagnitude, &g.singleSignificance, &g.doubleMagnitude,
                       &g.doubleSignificance})
        *v = s.ReadInt();
    text(g.receiverProductId);
    g.modelScale = s.ReadReal();
    g.unitsFlag = s.ReadInt();
    text(g.unitsName);
    g.lineWeightGradations = s.ReadInt();
    g.maxLineWidth = s.ReadReal();
    text(g.dateTime);
    g.minResolution = s.ReadReal();
    g.maxCoordinate = s.ReadReal();
    text(g.author);
    text(g.organization);
    g.versionFlag = s.ReadInt();
    g.draftingStandard = s.ReadInt();
    text(g.modelDate);
}

// An empty units flag takes the unit parameter 15 names, else the IGES default (inches); flag 3
// ("named in parameter 15") too when the name is one of the table's.
int32_t UnitsCodeOf(const GlobalSection& g) {
    constexpr int32_t kNamedUnit = 3;
    constexpr int32_t kInches = 1;
    if (g.unitsFlag != 0 && g.unitsFlag != kNamedUnit)
        return g.unitsFlag;
    const int32_t named = UnitsCodeOfName(g.unitsName);
    if (named != 0)
        return named;
    return g.unitsFlag == 0 ? kInches : kNamedUnit;
}

// Sections come in the order S, G, D, P, T.
int SectionRank(char letter) {
    switch (letter) {
    case 'S':
        return 0;
    case 'G':
        return 1;
    case 'D':
        return 2;
    case 'P':
        return 3;
    case 'T':
        return 4;
    default:
        return -1;
    }
}

bool BlankLine(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

// Reports the share of the file read, in percent, when it changes.
class ProgressSteps {
public:
    explicit ProgressSteps(std::size_t size) : size_(size) { RunProgress().SetFileRange(100); }
    void At(std::size_t offset) {
        if (size_ == 0)
            return;
        const int pos = static_cast<int>(offset * 100 / size_);
        if (pos != last_)
            RunProgress().SetFilePos(last_ = pos);
    }

private:
    std::size_t size_;
    int last_ = -1;
};

} // namespace

int32_t GetUnitsCode() {
    return State().unitsCode;
}
void SetUnitsCode(int32_t code) {
    State().unitsCode = code;
}
const GlobalSection& GetGlobalSection() {
    return State().global;
}
const std::string& GetReadError() {
    return State().error;
}
int GetParameterRecordsRead() {
    return State().recordsRead;
}

int ReadGlobalSection(const std::string& path) {
    State().error.clear();
    // The Global section is at the head: only those pages are read.
    const FileBytes bytes(path, false);
    if (!bytes.Ok())
        return Fail("cannot read " + path);
    const CutShortGuard guard(bytes.View());
    const int result = ReadGlobalSectionFromBytes(bytes.View());
    return guard.Cut() ? Fail(CutShort(path)) : result;
}

int ReadGlobalSectionFromBytes(std::string_view bytes) {
    State().error.clear();
    IgesLineReader lines(bytes);
    ParamStream& stream = EnsureParamStream();
    stream.SetFile(&lines);
    int result = 1;
    while (!lines.AtEnd()) {
        const std::string line(lines.Peek());
        lines.Take();
        const char letter = SectionLetter(line);
        if (letter == 'S' || BlankLine(line))
            continue;
        if (letter == 'G') {
            stream.ReadGlobalLine(line);
            GlobalSection global;
            ReadGlobalParameters(stream, global);
            State().global = global;
            State().unitsCode = UnitsCodeOf(global);
        } else if (letter != 'D')
            result = Fail("the file does not begin with a Start or Global section");
        break;
    }
    stream.ClearFile();
    return result;
}

int ReadIgesFile(const std::string& path) {
    State().error.clear();
    const FileBytes bytes(path, true);
    if (!bytes.Ok())
        return Fail("cannot read " + path);
    const CutShortGuard guard(bytes.View());
    const int count = ReadIgesBytes(bytes.View());
    if (!guard.Cut())
        return count;
    ReplaceEntityStore();
    return Fail(CutShort(path));
}

int ReadIgesBytes(std::string_view bytes) {
    State().error.clear();
    State().recordsRead = 0;
    ProgressSteps steps(bytes.size());
    IgesLineReader lines(bytes);
    ParamStream& stream = EnsureParamStream();
    stream.Reset();
    stream.SetFile(&lines);
    ReplaceEntityStore();

    struct Pointer {
        int32_t de;
        int32_t first; // the entity's first P line, as its directory entry gives it
    };
    std::vector<Pointer> pointers;
    cIGES000* waiting = nullptr; // an entity whose second D line is still to come
    int count = 0;
    int rank = 0;
    int32_t pLines = 0;
    int32_t lastDe = -1;
    std::string error;
    std::string line;
    while (!lines.AtEnd() && error.empty()) {
        line.assign(lines.Peek());
        lines.Take();
        steps.At(lines.Offset());
        if (BlankLine(line))
            continue;
        const char letter = SectionLetter(line);
        const int lineRank = SectionRank(letter);
        if (lineRank < rank) {
            error = lineRank < 0 ? "line " + std::to_string(lines.Taken()) + " has no section letter"
                                 : "line " + std::to_string(lines.Taken()) + " is out of its section's order";
            break;
        }
        rank = lineRank;
        if (letter == 'D') {
            if (!waiting) {
                const int32_t de = CreateEntityByType(Field(line, 1).value_or(0));
                waiting = GetEntity(de);
                waiting->ReadDirectoryLine1(line);
                pointers.push_back({de, Field(line, 9).value_or(0)});
                if (waiting->transformMatrix == de)
                    error = "entity " + std::to_string(de) + " is its own transformation matrix";
                ++count;
            } else {
                waiting->ReadDirectoryLine2(line);
                waiting = nullptr;
            }
        } else if (letter == 'P') {
            ++pLines;
            const int32_t de = stream.ReadParameterLine(line);
            // Lines of a record already handled (or of one that names no entity) are passed over.
            if (de == lastDe)
                continue;
            lastDe = de;
            cIGES000* entity = GetEntity(de);
            if (!entity)
                continue;
            const std::size_t before = lines.Taken();
            State().recordsRead += entity->ReadParameters(stream);
            // Continuation lines the stream took are P lines too.
            pLines += static_cast<int32_t>(lines.Taken() - before);
            if (stream.Failed())
                error =
                    "the parameter data of entity " + std::to_string(de) + " is damaged: " + stream.Failure();
        } else if (letter == 'T')
            break;
    }
    stream.ClearFile();
    if (error.empty() && count == 0)
        error = "the file has no directory entries";
    if (error.empty() && waiting)
        error = "the file ends inside the directory entry of entity " + std::to_string(waiting->deNumber);
    for (const Pointer& p : pointers) {
        if (!error.empty())
            break;
        if (p.first > pLines)
            error = "the parameter data of entity " + std::to_string(p.de) + " lies past the end of the file";
    }
    if (!error.empty()) {
        ReplaceEntityStore();
        return Fail(error);
    }
    return count;
}

} // namespace iges
