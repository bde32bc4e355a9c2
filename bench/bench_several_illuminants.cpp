// Several illuminants against one on a document of spectral patches: `compare
// --each` under D65/10°, A/10° and F11/10° beside the same under D65/10° alone,
// run in turn, the median of the per-round ratios printed. The spectra are
// read once whatever the number of illuminants, so the goal is 1.3× or less.
//
//   several_illuminants_bench [patches] [rounds]      (default 1000000 and 7, one more not counted)
#include "bench/GeneratedDocuments.h"
#include "bench/WholeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <numeric>
#include <random>

using namespace wholeprocess;

int main(int argc, char** argv)
{
    const int patches = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    QTemporaryDir folder;
    const QString document = folder.filePath("spectra.cxf");
    {
        QFile file(document);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        writeCxf3Document([&file](const QString& text) { file.write(text.toUtf8()); }, patches, 31);
    }
    setenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit().constData(), 1);
    const std::string path = document.toStdString();
    const std::vector<Command> commands = {
        {"one illuminant", {LABMATCH_PROGRAM, "compare", "--each", "--illuminant", "D65", "--observer", "10", path, path}},
        {"three illuminants", {LABMATCH_PROGRAM, "compare", "--each", "--illuminants", "D65/10,A/10,F11/10", path, path}},
    };
    const std::vector<std::vector<Cost>> costs = runRounds(commands, rounds);
    std::vector<double> wall, cpu;
    for (int r = 0; r < rounds; ++r) {
        wall.push_back(costs[1][r].wall / costs[0][r].wall);
        cpu.push_back(costs[1][r].cpu / costs[0][r].cpu);
    }
    std::printf("%d spectral patches, %d rounds: three illuminants / one, wall %.3f (%.3f-%.3f), cpu %.3f\n", patches,
                rounds, median(wall), *std::min_element(wall.begin(), wall.end()),
                *std::max_element(wall.begin(), wall.end()), median(cpu));
    return 0;
}
