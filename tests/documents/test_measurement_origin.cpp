// What each form tells of how its patches were measured: the instrument (or
// the software), the condition and the date, of the condition or table the
// patches were taken from.
#include "documents/CxfImport.h"
#include "tests/support/Fixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct OriginCase {
    const char* name;
    QByteArray document;
    QString condition; // chosen; empty: the first that gives a colour
    MeasurementOrigin expected;
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.name; }

std::string shown(const MeasurementOrigin& origin)
{
    return (origin.instrument + " | " + origin.condition + " | " + origin.measured + " | " + origin.creator).toStdString();
}

// A CxF3 document of one CIELAB patch whose condition has that MeasurementSpec.
QByteArray cxf3WithSpec(const QByteArray& measurementSpec)
{
    return "<CxF xmlns=\"http://colorexchangeformat.com/CxF3-core\"><Resources><ObjectCollection>"
           "<Object Name=\"P\"><ColorValues><ColorCIELab ColorSpecification=\"CS\"><L>50</L><A>0</A><B>0</B>"
           "</ColorCIELab></ColorValues></Object></ObjectCollection><ColorSpecificationCollection>"
           "<ColorSpecification Id=\"CS\"><TristimulusSpec><Illuminant>D50</Illuminant><Observer>2_Degree</Observer>"
           "</TristimulusSpec>" +
           measurementSpec + "</ColorSpecification></ColorSpecificationCollection></Resources></CxF>";
}

// A CxF 1.0 document of one grey sample; the root and the sample set hold those elements.
QByteArray cxf1With(const QByteArray& root, const QByteArray& set)
{
    return "<CXF Version=\"1.0\"><Name>Greys</Name>" + root + "<SampleSet><Name>Data</Name>" + set +
           "<Sample><Name>G</Name><SampleAttribute><Spectrum Conditions=\"1\"><Value Name=\"400\">0.5</Value>"
           "<Value Name=\"700\">0.5</Value></Spectrum></SampleAttribute></Sample></SampleSet></CXF>";
}

const QByteArray kArgyll = fixtureBytes("cgats-argyll-spectral-percent.ti3");

class MeasurementOriginOf : public testing::TestWithParam<OriginCase> {};

TEST_P(MeasurementOriginOf, Document)
{
    const OriginCase& c = GetParam();
    const CxfReading reading = readCXFDocument(c.document, {{}, c.condition});
    ASSERT_TRUE(std::holds_alternative<CxfDocument>(reading)) << std::get<CxfRefusal>(reading).alertMessage.toStdString();
    EXPECT_EQ(shown(std::get<CxfDocument>(reading).origin), shown(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MeasurementOriginOf,
    testing::Values(
        // Who wrote the document is told apart from an instrument, which these name none of.
        OriginCase{"ColorPortCxF3", fixtureBytes("cxf3-xrite-colorport-144-patches-d50-lab-srgb-spectral.cxf"), {},
                   {{}, "45/0 annular", "2007-06-14T00:00:00-08:00", "X-Rite, Inc."}},
        OriginCase{"SyntheticCxF3", fixtureBytes("cxf3-default-namespace-spectral-edge-cases-comments-synthetic.cxf"),
                   {}, {{}, "45/0 annular", "2025-08-14T13:01:00Z", "Spectral Data Boundary Tester"}},
        // The chosen condition's device and geometry, not the first one's.
        OriginCase{"CxF3FirstCondition", fixtureBytes("cxf3-two-devices-m0-m2.cxf"), {},
                   {"X-Rite i1Pro 2, serial 1234", "M0, 45/0 annular, XRGA", "2026-12-18T10:00:00Z", "Labmatch test fixture"}},
        OriginCase{"CxF3ChosenCondition", fixtureBytes("cxf3-two-devices-m0-m2.cxf"), "M2",
                   {"X-Rite Ci64, serial 5678", "M2, sphere (specular excluded), XRGA", "2026-12-18T10:00:00Z", "Labmatch test fixture"}},
        OriginCase{"CxF3ModeByFilter", fixtureBytes("m0-m2.cxf"), "M2", {{}, "M2", {}, "Labmatch test fixture"}},
        // An illumination that names no mode is told as written, and so is a filter the mode does not tell.
        OriginCase{"CxF3IlluminationAndFilter",
                   cxf3WithSpec("<MeasurementSpec><GeometryChoice><SingleAngle><IlluminationAngle>45</IlluminationAngle>"
                                "</SingleAngle></GeometryChoice><Device><Model>Spectro 1</Model>"
                                "<DeviceIllumination>LED</DeviceIllumination><DeviceFilter>Filter_D65</DeviceFilter>"
                                "<DevicePolarization>true</DevicePolarization></Device></MeasurementSpec>"),
                   {}, {"Spectro 1", "LED, Filter_D65, polarized", {}, {}}},
        OriginCase{"CxF3WithoutOrigin", cxf3WithSpec({}), {}, {}},
        OriginCase{"CgatsInstrumentation", fixtureBytes("cgats-instrumentation-m1.txt"), {},
                   {"X-Rite i1Pro 2", "M1, Illumination=D50, backing white", "2026-12-18T10:00:00", "Labmatch test fixture"}},
        // The table read tells the condition; the first table's header who wrote it.
        OriginCase{"CgatsFirstTable", fixtureBytes("cgats-two-tables-m0-m2.txt"), {}, {{}, "M0", {}, "Labmatch test fixture"}},
        OriginCase{"CgatsChosenTable", fixtureBytes("cgats-two-tables-m0-m2.txt"), "M2",
                   {{}, "M2", {}, "Labmatch test fixture"}},
        OriginCase{"CgatsOwnKeywordsFirst",
                   fixtureBytes("cgats-two-tables-m0-m2.txt")
                       .replace("DESCRIPTOR\t\"Proof M2\"", "DESCRIPTOR\t\"Proof M2\"\nORIGINATOR\t\"Proofer\"\n"
                                                            "CREATED\t\"2026-12-19\"\nFILTER\t\"UV-cut\""),
                   "M2", {{}, "M2, filter UV-cut", "2026-12-19", "Proofer"}},
        OriginCase{"ArgyllOriginator", kArgyll, {}, {{}, {}, "Fri Dec 18 10:00:00 2026", "Argyll target"}},
        OriginCase{"ArgyllInstrument",
                   QByteArray(kArgyll).replace("KEYWORD \"DEVICE_CLASS\"", "TARGET_INSTRUMENT \"X-Rite i1 Pro\"\n"
                                                                           "KEYWORD \"DEVICE_CLASS\""),
                   {}, {"X-Rite i1 Pro", {}, "Fri Dec 18 10:00:00 2026", "Argyll target"}},
        OriginCase{"OlderCxF", fixtureBytes("batch-a.cxf"), {}, {{}, {}, "2026-12-18T10:00:00", "Labmatch test fixture"}},
        OriginCase{"CxF1Root", cxf1With("<Creator>ColorLab</Creator><Created>2006-10-13/00:22:58</Created>", {}), {},
                   {{}, {}, "2006-10-13/00:22:58", "ColorLab"}},
        OriginCase{"CxF1SampleSet", cxf1With("<Created> </Created>", "<Created>2006-10-13/00:22:58</Created>"), {},
                   {{}, {}, "2006-10-13/00:22:58", {}}}),
    [](const testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

} // namespace
