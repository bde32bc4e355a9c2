// How reading a document grows with it: the whole process of `labmatch list`,
// its wall time and peak RSS, against the length of one spectrum and against
// the number of patches, in three layouts: CxF3 with spectra only; CxF3 as
// instrument software writes it, each object's CIELAB before its spectrum (the
// objects of a real ColorPort document, repeated); and CGATS text with
// spectra. Runs are interleaved over the sizes and the median of each size
// kept. Linear growth: the time per value (per patch) and the RSS per byte at
// the largest size within 1.5× of those at 10 000. Goals for the peak RSS of
// list: at most 0.5× the document in either CxF3 layout, 0.6× in CGATS.
//
// Beside each run of list, in the same round: bare expat (empty handlers)
// parsing the same file as it is read in 64 KiB pieces, in this process (not
// for CGATS), and the whole process of `labmatch compare --each` of the
// document against itself. The medians of the per-round ratios are printed:
// list's throughput over bare expat's (goal: at least 0.75) and compare --each
// over two lists (goal: at most 0.6, which needs the two documents read at
// once: skipped on one core).
//
//   document_growth_bench [--runs=N] [--values=5000,10000,...] [--patches=1000,10000,...]
//                         [--instrument=10000,...] [--cgats=10000,...]
#include "GeneratedDocuments.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

enum class Layout { SpectraOnly, Instrument, Cgats };

struct Series {
    const char* unit; // what the size counts
    Layout layout;
    std::vector<int> sizes;
    bool countsValues() const { return std::strcmp(unit, "values") == 0; }
    int patchesFor(int size) const { return countsValues() ? 1 : size; }
    int valuesFor(int size) const { return countsValues() ? size : 36; }
};

struct Run {
    double seconds;
    double peakBytes;
    double bareExpatSeconds = 0;
    double compareSeconds = 0;
};

struct Measured {
    int size;
    QString path;
    qint64 bytes = 0;
    std::vector<Run> runs;
};

// The ColorPort document's objects repeated up to so many, each named by its place, in its own frame.
bool writeInstrumentDocument(QFile& file, int patches)
{
    QFile fixture(QStringLiteral(INSTRUMENT_FIXTURE));
    if (!fixture.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = fixture.readAll();
    const QByteArray open = "\t\t\t<cc:Object ", close = "</cc:Object>\n";
    const qsizetype first = text.indexOf(open);
    const qsizetype end = text.lastIndexOf(close) + close.size();
    if (first < 0 || end < close.size())
        return false;
    std::vector<QByteArray> objects; // each without its start tag
    for (qsizetype at = first; at < end;) {
        const qsizetype content = text.indexOf('>', at) + 1;
        const qsizetype after = text.indexOf(close, at) + close.size();
        objects.push_back(text.mid(content, after - content));
        at = after;
    }
    file.write(text.left(first));
    for (int patch = 0; patch < patches; ++patch) {
        const QByteArray number = QByteArray::number(patch + 1);
        file.write("\t\t\t<cc:Object ObjectType=\"Target\" Name=\"" + number + "\" Id=\"" + number + "\">");
        file.write(objects[std::size_t(patch) % objects.size()]);
    }
    file.write(text.mid(end));
    return true;
}

qint64 writeDocument(const QString& path, const Series& series, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const auto write = [&file](const QString& piece) { file.write(piece.toUtf8()); };
    switch (series.layout) {
    case Layout::SpectraOnly:
        writeCxf3Document(write, series.patchesFor(size), series.valuesFor(size));
        break;
    case Layout::Instrument:
        if (!writeInstrumentDocument(file, size))
            return -1;
        break;
    case Layout::Cgats:
        writeCgatsDocument(write, size);
        break;
    }
    return file.size();
}

// The whole process of `labmatch list` (or of compare --each of the document
// against itself), its output thrown away.
std::optional<Run> timeLabmatch(const QString& path, bool compare = false)
{
    const QByteArray program = LABMATCH_PROGRAM;
    const QByteArray file = QFile::encodeName(path);
    std::vector<char*> arguments{const_cast<char*>(program.constData())};
    if (compare)
        arguments.insert(arguments.end(), {const_cast<char*>("compare"), const_cast<char*>("--each"),
                                           const_cast<char*>(file.constData())});
    else
        arguments.push_back(const_cast<char*>("list"));
    arguments.insert(arguments.end(), {const_cast<char*>(file.constData()), nullptr});
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.constData(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    // compare --each answers 1 for a mismatch; the same document never mismatches.
    if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return Run{elapsed.count(), double(usage.ru_maxrss) * 1024};
}

// Bare expat on the file as it is read, with empty handlers.
std::optional<double> timeBareExpat(const QString& path)
{
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate(nullptr),
                                                                              &XML_ParserFree);
    XML_SetElementHandler(parser.get(), ignoreStart, ignoreEnd);
    XML_SetCharacterDataHandler(parser.get(), ignoreCharacters);
    std::vector<char> piece(64 * 1024);
    bool parsed = true;
    for (;;) {
        const ssize_t length = ::read(fd, piece.data(), piece.size());
        if (length < 0 || XML_Parse(parser.get(), piece.data(), int(std::max<ssize_t>(length, 0)), length <= 0) !=
                              XML_STATUS_OK) {
            parsed = length == 0 && XML_GetErrorCode(parser.get()) == XML_ERROR_NONE;
            break;
        }
        if (length == 0)
            break;
    }
    ::close(fd);
    if (!parsed)
        return std::nullopt;
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double medianSeconds(const Measured& m)
{
    std::vector<double> v;
    for (const Run& r : m.runs)
        v.push_back(r.seconds);
    return median(v);
}

double medianPeak(const Measured& m)
{
    std::vector<double> v;
    for (const Run& r : m.runs)
        v.push_back(r.peakBytes);
    return median(v);
}

// The documents are written by a child process: a spawned program's peak RSS
// counts the peak of the process that spawned it, which writing a large
// document would raise.
bool writeDocuments(const Series& series, const std::vector<Measured>& measured)
{
    const pid_t writer = fork();
    if (writer < 0)
        return false;
    if (writer == 0) {
        for (const Measured& m : measured)
            if (writeDocument(m.path, series, m.size) < 0)
                _exit(1);
        _exit(0);
    }
    int status = 0;
    return waitpid(writer, &status, 0) == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool measure(const Series& series, int runs, const QTemporaryDir& folder)
{
    std::vector<Measured> measured;
    for (const int size : series.sizes)
        measured.push_back({size,
                            folder.filePath(QStringLiteral("%1-%2-%3.%4")
                                                .arg(series.unit)
                                                .arg(int(series.layout))
                                                .arg(size)
                                                .arg(series.layout == Layout::Cgats ? "txt" : "cxf")),
                            0,
                            {}});
    if (!writeDocuments(series, measured))
        return false;
    for (Measured& m : measured)
        m.bytes = QFileInfo(m.path).size();
    for (int round = 0; round < runs; ++round)
        for (Measured& m : measured) {
            auto run = timeLabmatch(m.path);
            const auto bare = series.layout == Layout::Cgats ? std::optional(0.0) : timeBareExpat(m.path);
            const auto compared = timeLabmatch(m.path, true);
            if (!run || !bare || !compared) {
                std::fprintf(stderr, "reading %s failed\n", qPrintable(m.path));
                return false;
            }
            run->bareExpatSeconds = *bare;
            run->compareSeconds = compared->seconds;
            m.runs.push_back(*run);
        }

    const char* const layouts[] = {"CxF3, spectra only", "CxF3, CIELAB before each spectrum", "CGATS with spectra"};
    std::printf("\nagainst the number of %s, %s (%d runs each, medians)\n", series.unit,
                layouts[int(series.layout)], runs);
    std::printf("%10s %14s %10s %16s %12s %14s\n", series.unit, "document bytes", "seconds", "µs per unit",
                "peak MiB", "peak per byte");
    for (const Measured& m : measured)
        std::printf("%10d %14lld %10.3f %16.3f %12.1f %14.3f\n", m.size, static_cast<long long>(m.bytes),
                    medianSeconds(m), medianSeconds(m) / m.size * 1e6, medianPeak(m) / (1 << 20),
                    medianPeak(m) / double(m.bytes));
    const unsigned cores = std::thread::hardware_concurrency();
    std::printf("%10s %24s %24s   (nproc %u)\n", series.unit, "list throughput / expat", "compare --each / 2 lists",
                cores);
    for (const Measured& m : measured) {
        std::vector<double> throughput, compared;
        for (const Run& r : m.runs) {
            throughput.push_back(r.bareExpatSeconds / r.seconds);
            compared.push_back(r.compareSeconds / (2 * r.seconds));
        }
        std::printf("%10d", m.size);
        if (series.layout == Layout::Cgats)
            std::printf(" %24s", "-");
        else
            std::printf(" %24.3f", median(throughput));
        if (cores < 2)
            std::printf(" %24s\n", "skipped: one core");
        else
            std::printf(" %24.3f\n", median(compared));
    }
    const auto base = std::find_if(measured.begin(), measured.end(), [](const Measured& m) { return m.size == 10000; });
    if (base != measured.end() && &measured.back() != &*base) {
        const Measured& top = measured.back();
        const double timeRatio = (medianSeconds(top) / top.size) / (medianSeconds(*base) / base->size);
        const double rssRatio = (medianPeak(top) / double(top.bytes)) / (medianPeak(*base) / double(base->bytes));
        std::printf("at %d against 10000: time per unit %.2f×, peak RSS per byte %.2f× (linear: both ≤ 1.5×)\n",
                    top.size, timeRatio, rssRatio);
    }
    return true;
}

std::vector<int> sizesOf(const QString& list)
{
    std::vector<int> sizes;
    for (const QString& size : list.split(',', Qt::SkipEmptyParts))
        sizes.push_back(size.toInt());
    return sizes;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    int runs = 3;
    Series values{"values", Layout::SpectraOnly, {5000, 10000, 100000, 1000000}};
    Series patches{"patches", Layout::SpectraOnly, {1000, 10000, 100000, 1000000}};
    Series instrument{"patches", Layout::Instrument, {10000, 100000, 200000, 1000000}};
    Series cgats{"patches", Layout::Cgats, {10000, 100000, 200000, 1000000}};
    for (const QString& argument : application.arguments().mid(1)) {
        if (argument.startsWith("--runs="))
            runs = std::max(1, argument.mid(7).toInt());
        else if (argument.startsWith("--values="))
            values.sizes = sizesOf(argument.mid(9));
        else if (argument.startsWith("--patches="))
            patches.sizes = sizesOf(argument.mid(10));
        else if (argument.startsWith("--instrument="))
            instrument.sizes = sizesOf(argument.mid(13));
        else if (argument.startsWith("--cgats="))
            cgats.sizes = sizesOf(argument.mid(8));
    }
    QTemporaryDir folder;
    if (!folder.isValid())
        return 1;
    for (const Series* series : {&values, &patches, &instrument, &cgats})
        if (!series->sizes.empty() && !measure(*series, runs, folder))
            return 1;
    return 0;
}
