#include "app/BatchComparison.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

CxfDocument documentNamed(const QStringList& names)
{
    CxfDocument document;
    for (const QString& name : names)
        document.patches << CxfPatch{name, {50, 0, 0, 1}, CxfPatch::Source::Lab};
    return document;
}

} // namespace

// Pairing by name: in the reference's order, shuffled, and each way it fails.
TEST(PatchesOfTheSameName, PairOnlyWhenEverySampleNameIsOneReferenceName)
{
    struct Case {
        const char* what;
        QStringList reference, sample;
        std::optional<QList<qsizetype>> expected;
    };
    QStringList many, reversed; // enough names that some share a slot of the table
    QList<qsizetype> reversedIndices;
    for (qsizetype i = 0; i < 300; ++i) {
        many << QStringLiteral("Patch %1").arg(i);
        reversed.prepend(many.last());
        reversedIndices.prepend(i);
    }
    const Case cases[] = {
        {"same order", {"A", "B", "C"}, {"A", "B", "C"}, QList<qsizetype>{0, 1, 2}},
        {"many, reversed", many, reversed, reversedIndices},
        {"many, one twice", many + QStringList{"Patch 7"}, reversed, std::nullopt},
        {"shuffled and fewer", {"A", "B", "C"}, {"C", "A"}, QList<qsizetype>{2, 0}},
        {"in order, then not", {"A", "B", "C"}, {"A", "C", "B"}, QList<qsizetype>{0, 2, 1}},
        {"longer than the reference", {"A", "B"}, {"A", "B", "A"}, QList<qsizetype>{0, 1, 0}},
        {"a name the reference lacks", {"A", "B"}, {"A", "X"}, std::nullopt},
        {"a reference name twice", {"A", "B", "A"}, {"A", "B"}, std::nullopt},
        {"an unnamed sample patch", {"A", ""}, {"A", ""}, std::nullopt},
        {"one sample patch", {"A", "B"}, {"A"}, std::nullopt},
        {"one reference patch", {"A"}, {"A", "A"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patchesOfTheSameName(documentNamed(c.reference), documentNamed(c.sample)), c.expected) << c.what;
}
