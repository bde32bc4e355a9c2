#include "documents/CgatsReading.h"

#include "documents/DocumentText.h"
#include "documents/IlluminantObserverText.h"
#include "color/ReflectanceLab.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

// A data set fits on a line many times over; a longer line is no CGATS text.
constexpr std::size_t kLongestLine = std::size_t(1) << 20;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

bool sameWord(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

bool startsWithWord(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && sameWord(text.substr(0, prefix.size()), prefix);
}

// Names and keywords as written: UTF-8, or Latin-1 where they are not UTF-8.
QString textOfBytes(std::string_view bytes)
{
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return utf8.hasError() ? QString::fromLatin1(bytes.data(), qsizetype(bytes.size())) : text;
}

// A plain decimal ("0.0421", "95") whose digits a double holds exactly, read
// with one division of exact doubles, which rounds as from_chars does; none for
// any other number, which from_chars reads. Most data sets hold only these.
std::optional<double> exactShortDecimal(std::string_view text)
{
    constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr uint64_t kExactInDouble = uint64_t(1) << 53;
    constexpr std::size_t kLongest = 19; // digits that cannot overflow 64 bits
    const bool negative = !text.empty() && text.front() == '-';
    std::size_t at = negative ? 1 : 0;
    uint64_t digits = 0;
    std::size_t count = 0, decimals = 0;
    for (; at < text.size() && unsigned(text[at] - '0') <= 9; ++at, ++count)
        digits = digits * 10 + unsigned(text[at] - '0');
    if (count > 0 && at < text.size() && text[at] == '.')
        for (++at; at < text.size() && unsigned(text[at] - '0') <= 9; ++at, ++count, ++decimals)
            digits = digits * 10 + unsigned(text[at] - '0');
    const bool plain = at == text.size() && count > 0 && (decimals > 0 || text.back() != '.');
    if (!plain || count > kLongest || digits > kExactInDouble || decimals >= std::size(kPowersOfTen))
        return std::nullopt;
    const double value = double(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
}

// A decimal number, its sign included; none for any other text, or one beyond a double.
std::optional<double> numberOf(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (const auto plain = exactShortDecimal(text))
        return plain;
    const std::size_t digits = !text.empty() && text.front() == '-' ? 1 : 0;
    if (text.size() <= digits || !(std::isdigit(static_cast<unsigned char>(text[digits])) || text[digits] == '.'))
        return std::nullopt;
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<uint32_t> wholeNumberOf(std::string_view text)
{
    uint32_t value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || read.ec != std::errc() || read.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A keyword's count or wavelength, which some write as a decimal ("380.000000").
std::optional<std::size_t> countOf(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const auto number = numberOf(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!number || *number < 0 || *number != std::floor(*number) || *number > double(UINT32_MAX))
        return std::nullopt;
    return std::size_t(*number);
}

// A word, or a string in double or single quotes (without them).
struct Token {
    std::string_view text;
    bool quoted = false;
};

// What a column of the data holds, for the columns read.
enum class Role : uint8_t { Other, SampleId, SampleName, LabL, LabA, LabB, X, Y, Z, Spectral };

// Percent or 0–1 as the field's name says; undeclared (SPECTRAL_NM_, SPEC_) is decided by the file.
enum class Scale : uint8_t { Percent, Decimal, Undeclared };

struct SpectralField {
    uint32_t wavelength;
    Scale scale;
};

// A spectral field's wavelength and scale from its name: SPECTRAL_NM_380,
// SPECTRAL_PCT_380, SPECTRAL_DEC_380, SPEC_380, NM_380 (the underscore
// before the digits optional).
std::optional<SpectralField> spectralField(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, Scale>, 5> kPrefixes = {{
        {"SPECTRAL_NM", Scale::Undeclared},
        {"SPECTRAL_PCT", Scale::Percent},
        {"SPECTRAL_DEC", Scale::Decimal},
        {"SPEC", Scale::Undeclared},
        {"NM", Scale::Undeclared},
    }};
    for (const auto& [prefix, scale] : kPrefixes) {
        if (!startsWithWord(name, prefix))
            continue;
        std::string_view rest = name.substr(prefix.size());
        if (!rest.empty() && rest.front() == '_')
            rest.remove_prefix(1);
        if (const auto wavelength = wholeNumberOf(rest))
            return SpectralField{*wavelength, scale};
        return std::nullopt;
    }
    return std::nullopt;
}

Role roleOf(std::string_view name)
{
    static constexpr std::array<std::pair<std::string_view, Role>, 8> kRoles = {{
        {"SAMPLE_ID", Role::SampleId},
        {"SAMPLE_NAME", Role::SampleName},
        {"LAB_L", Role::LabL},
        {"LAB_A", Role::LabA},
        {"LAB_B", Role::LabB},
        {"XYZ_X", Role::X},
        {"XYZ_Y", Role::Y},
        {"XYZ_Z", Role::Z},
    }};
    for (const auto& [field, role] : kRoles)
        if (sameWord(name, field))
            return role;
    return spectralField(name) ? Role::Spectral : Role::Other;
}

// "D50", "D65" …; "2", "10" with anything after the number ("2 degree", "10°").
std::optional<Illuminant> illuminantOfKeyword(const QString& text)
{
    return illuminantFromText(text.trimmed().toUpper());
}

std::optional<Observer> observerOfKeyword(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype digits = 0;
    while (digits < trimmed.size() && trimmed[digits].isDigit())
        ++digits;
    return observerFromText(trimmed.left(digits));
}

// One table: its keywords, its fields, and what its data sets give.
struct Table {
    std::size_t firstLine = 0;
    std::size_t formatLine = 0;
    std::size_t dataLine = 0;
    QString descriptor;
    QString illuminant, observer, measurementCondition; // as written; empty when not given
    // Of how the table was measured, as written.
    QString instrumentation, targetInstrument, originator, created;
    QString measurementSource, filter, polarization, sampleBacking;
    std::optional<std::pair<std::size_t, QString>> numberOfSets, numberOfFields, spectralStart, spectralEnd,
        spectralBands;

    std::vector<Role> roles;
    std::vector<uint32_t> placeOfColumn; // of a spectral column: the place of its value in wavelength order
    std::vector<SpectralField> spectral; // in wavelength order
    bool hasLab = false, hasXYZ = false, hasName = false;
    std::size_t sets = 0;
    CxfCondition condition;

    bool hasColor() const { return hasLab || hasXYZ || !spectral.empty(); }

    // What the table's CIELAB and XYZ were given for: D50 and 2° unless its
    // keywords say otherwise; none for what they say but Labmatch does not know.
    std::optional<IlluminantObserver> valuesFor() const
    {
        IlluminantObserver given;
        if (!illuminant.isEmpty()) {
            const auto known = illuminantOfKeyword(illuminant);
            if (!known)
                return std::nullopt;
            given.illuminant = *known;
        }
        if (!observer.isEmpty()) {
            const auto known = observerOfKeyword(observer);
            if (!known)
                return std::nullopt;
            given.observer = *known;
        }
        return given;
    }

    // An evenly spaced grid of its spectral fields: start and increment; none for uneven ones.
    std::optional<std::pair<uint32_t, uint32_t>> grid() const
    {
        if (spectral.empty())
            return std::nullopt;
        const uint32_t increment = spectral.size() > 1 ? spectral[1].wavelength - spectral[0].wavelength : 1;
        for (std::size_t i = 1; i < spectral.size(); ++i)
            if (spectral[i].wavelength != spectral[0].wavelength + i * increment)
                return std::nullopt;
        return std::make_pair(spectral[0].wavelength, increment);
    }
};

// A data set of a table with colour fields, as far as it is read: its name
// is its patch's and its CIELAB or XYZ kept apart, where it has them, for a
// measurement file holds a million.
struct Row {
    uint32_t table = 0;
    uint32_t spectrumBlock = 0; // its spectral values, in wavelength order, in the reader's store
    uint32_t spectrumOffset = 0;
};

class CgatsStream : public FormReader {
public:
    explicit CgatsStream(const CxfReadingChoice& choice) : choice_(choice) {}

    bool append(const char* bytes, std::size_t length) override
    {
        const std::string_view text(bytes, length);
        std::size_t at = 0;
        // The next line end of each kind, searched for again only once passed:
        // a piece holds many lines, and a file may end its lines with either.
        std::size_t lineFeed = text.find('\n'), carriageReturn = text.find('\r');
        while (!failure_ && at < text.size()) {
            if (afterCarriageReturn_ && text[at] == '\n') {
                ++at;
                afterCarriageReturn_ = false;
                continue;
            }
            afterCarriageReturn_ = false;
            if (lineFeed < at)
                lineFeed = text.find('\n', at);
            if (carriageReturn < at)
                carriageReturn = text.find('\r', at);
            const std::size_t end = std::min(lineFeed, carriageReturn);
            if (end == std::string_view::npos) {
                partial_.append(text.substr(at));
                if (partial_.size() > kLongestLine)
                    fail(DocumentText::tr("the line is longer than 1 MiB"), line_ + 1);
                break;
            }
            afterCarriageReturn_ = text[end] == '\r';
            if (partial_.empty()) {
                readLine(text.substr(at, end - at));
            } else {
                partial_.append(text.substr(at, end - at));
                readLine(std::exchange(partial_, std::string()));
            }
            at = end + 1;
        }
        return !failure_;
    }

    CxfReading finish(const char* bytes, std::size_t length) override
    {
        append(bytes, length);
        if (!failure_ && !partial_.empty())
            readLine(std::exchange(partial_, std::string()));
        if (!failure_)
            checkEnd();
        if (failure_)
            return *failure_;
        return document();
    }

private:
    enum class At : uint8_t { Header, Format, Data, Between };

    void fail(const QString& message, std::size_t line = 0)
    {
        if (failure_)
            return;
        failure_ = CxfRefusal{CxfRefusal::Reason::InvalidCGATS,
                              QStringLiteral("Invalid CGATS data: ")
                                  + DocumentText::tr("line %1: %2").arg(line ? line : line_).arg(message),
                              true,
                              {},
                              {}};
    }

    void readLine(std::string_view line)
    {
        ++line_;
        if (line.size() > kLongestLine)
            return fail(DocumentText::tr("the line is longer than 1 MiB"));
        tokens_.clear();
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && isBlank(line[at]))
                ++at;
            if (at == line.size() || line[at] == '#')
                break;
            if (line[at] == '"' || line[at] == '\'') {
                const std::size_t close = line.find(line[at], at + 1);
                if (close == std::string_view::npos)
                    return fail(DocumentText::tr("a quoted string is not closed"));
                tokens_.push_back({line.substr(at + 1, close - at - 1), true});
                at = close + 1;
                continue;
            }
            const std::size_t start = at;
            while (at < line.size() && !isBlank(line[at]))
                ++at;
            tokens_.push_back({line.substr(start, at - start), false});
        }
        for (std::size_t i = 0; i < tokens_.size() && !failure_;)
            i = readTokens(i);
    }

    // The tokens of the line from the index on, up to where the header, the format or the data ends; the next index.
    std::size_t readTokens(std::size_t from)
    {
        switch (at_) {
        case At::Format:
            return readFormat(from);
        case At::Data:
            return readData(from);
        case At::Between:
            tables_.emplace_back().firstLine = line_;
            at_ = At::Header;
            // A bare word alone on the table's first line is its identifier.
            if (from == 0 && tokens_.size() == 1 && !tokens_[0].quoted && !isSectionWord(tokens_[0].text))
                return 1;
            return readHeader(from);
        case At::Header:
            return readHeader(from);
        }
        return tokens_.size();
    }

    static bool isSectionWord(std::string_view word)
    {
        return sameWord(word, "BEGIN_DATA_FORMAT") || sameWord(word, "END_DATA_FORMAT") ||
               sameWord(word, "BEGIN_DATA") || sameWord(word, "END_DATA") || sameWord(word, "KEYWORD");
    }

    std::size_t readHeader(std::size_t from)
    {
        Table& table = tables_.back();
        const Token& word = tokens_[from];
        if (word.quoted) {
            fail(DocumentText::tr("“%1” stands where a keyword should").arg(textOfBytes(word.text)));
            return tokens_.size();
        }
        if (sameWord(word.text, "BEGIN_DATA_FORMAT")) {
            if (!table.roles.empty()) {
                fail(DocumentText::tr("the table has a second BEGIN_DATA_FORMAT"));
                return tokens_.size();
            }
            table.formatLine = line_;
            at_ = At::Format;
            return from + 1;
        }
        if (sameWord(word.text, "BEGIN_DATA")) {
            if (table.roles.empty()) {
                fail(DocumentText::tr("BEGIN_DATA comes before the table's BEGIN_DATA_FORMAT"));
                return tokens_.size();
            }
            table.dataLine = line_;
            beginData(table);
            return from + 1;
        }
        if (sameWord(word.text, "END_DATA_FORMAT") || sameWord(word.text, "END_DATA")) {
            const QString end = textOfBytes(word.text).toUpper();
            fail(DocumentText::tr("%1 without %2").arg(end, QStringLiteral("BEGIN") + end.mid(3)));
            return tokens_.size();
        }
        // A keyword and its value; a declaration (KEYWORD "NAME") needs nothing more.
        if (from + 1 < tokens_.size())
            keepKeyword(table, word.text, textOfBytes(tokens_[from + 1].text));
        return tokens_.size();
    }

    // The keywords read; the others are passed over.
    void keepKeyword(Table& table, std::string_view keyword, const QString& value)
    {
        const std::pair<std::string_view, QString*> texts[] = {
            {"DESCRIPTOR", &table.descriptor},
            {"ILLUMINANT", &table.illuminant},
            {"OBSERVER", &table.observer},
            {"MEASUREMENT_CONDITION", &table.measurementCondition},
            {"INSTRUMENTATION", &table.instrumentation},
            {"TARGET_INSTRUMENT", &table.targetInstrument}, // as ArgyllCMS names the instrument
            {"ORIGINATOR", &table.originator},
            {"CREATED", &table.created},
            {"MEASUREMENT_SOURCE", &table.measurementSource},
            {"FILTER", &table.filter},
            {"POLARIZATION", &table.polarization},
            {"SAMPLE_BACKING", &table.sampleBacking},
        };
        for (const auto& [name, text] : texts)
            if (sameWord(keyword, name))
                *text = value.trimmed();
        const std::pair<std::string_view, std::optional<std::pair<std::size_t, QString>>*> numbers[] = {
            {"NUMBER_OF_SETS", &table.numberOfSets},     {"NUMBER_OF_FIELDS", &table.numberOfFields},
            {"SPECTRAL_START_NM", &table.spectralStart}, {"SPECTRAL_END_NM", &table.spectralEnd},
            {"SPECTRAL_BANDS", &table.spectralBands},
        };
        for (const auto& [name, number] : numbers)
            if (sameWord(keyword, name))
                *number = std::make_pair(line_, value.trimmed());
    }

    std::size_t readFormat(std::size_t from)
    {
        Table& table = tables_.back();
        for (std::size_t i = from; i < tokens_.size(); ++i) {
            const std::string_view name = tokens_[i].text;
            if (!tokens_[i].quoted && sameWord(name, "END_DATA_FORMAT")) {
                endFormat(table);
                return i + 1;
            }
            if (!tokens_[i].quoted && isSectionWord(name) && !sameWord(name, "KEYWORD")) {
                fail(formatNotEnded(table));
                return tokens_.size();
            }
            if (table.roles.size() >= kLongestLine) {
                fail(DocumentText::tr("the data format names more fields than any table holds"));
                return tokens_.size();
            }
            table.roles.push_back(roleOf(name));
            if (table.roles.back() == Role::Spectral)
                table.spectral.push_back(*spectralField(name));
        }
        return tokens_.size();
    }

    // The columns' roles known: which colour fields the table has, and the wavelength order of its spectra.
    void endFormat(Table& table)
    {
        if (table.roles.empty()) {
            fail(DocumentText::tr("the data format names no fields"));
            return;
        }
        const auto has = [&table](Role role) {
            return std::find(table.roles.begin(), table.roles.end(), role) != table.roles.end();
        };
        table.hasLab = has(Role::LabL) && has(Role::LabA) && has(Role::LabB);
        table.hasXYZ = has(Role::X) && has(Role::Y) && has(Role::Z);
        table.hasName = has(Role::SampleName);
        // The columns in wavelength order, each told where its value goes.
        std::vector<uint32_t> order(table.spectral.size());
        for (uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&table](uint32_t a, uint32_t b) {
            return table.spectral[a].wavelength < table.spectral[b].wavelength;
        });
        std::vector<SpectralField> sorted;
        std::vector<uint32_t> placeOfField(order.size());
        for (uint32_t place = 0; place < order.size(); ++place) {
            placeOfField[order[place]] = place;
            sorted.push_back(table.spectral[order[place]]);
            if (place > 0 && sorted[place].wavelength == sorted[place - 1].wavelength) {
                fail(
                    DocumentText::tr("the data format names the wavelength %1 nm twice").arg(sorted[place].wavelength));
                return;
            }
        }
        table.spectral = std::move(sorted);
        table.placeOfColumn.assign(table.roles.size(), 0);
        for (std::size_t column = 0, field = 0; column < table.roles.size(); ++column)
            if (table.roles[column] == Role::Spectral)
                table.placeOfColumn[column] = placeOfField[field++];
        at_ = At::Header;
    }

    // What the keywords say of the fields must agree with them.
    void beginData(Table& table)
    {
        const auto check = [this](const std::optional<std::pair<std::size_t, QString>>& keyword, const char* name,
                                  std::size_t actual, const QString& what) {
            if (!keyword)
                return;
            const auto said = countOf(keyword->second);
            if (!said)
                fail(DocumentText::tr("%1 “%2” is not a whole number").arg(QLatin1String(name), keyword->second),
                     keyword->first);
            else if (*said != actual)
                fail(DocumentText::tr("%1 says %2, %3").arg(QLatin1String(name)).arg(*said).arg(what), keyword->first);
        };
        check(table.numberOfFields, "NUMBER_OF_FIELDS", table.roles.size(),
              DocumentText::tr("the data format names %1 fields").arg(table.roles.size()));
        if (!table.spectral.empty()) {
            check(table.spectralBands, "SPECTRAL_BANDS", table.spectral.size(),
                  DocumentText::tr("the data format names %1 spectral fields").arg(table.spectral.size()));
            check(table.spectralStart, "SPECTRAL_START_NM", table.spectral.front().wavelength,
                  DocumentText::tr("the spectral fields start at %1 nm").arg(table.spectral.front().wavelength));
            check(table.spectralEnd, "SPECTRAL_END_NM", table.spectral.back().wavelength,
                  DocumentText::tr("the spectral fields end at %1 nm").arg(table.spectral.back().wavelength));
        }
        if (table.hasColor())
            nameCondition(table);
        at_ = At::Data;
        column_ = 0;
    }

    // By its descriptor when no table before it has that name, else by its place: "Table 2".
    void nameCondition(Table& table)
    {
        const QString place = DocumentText::tr("Table %1").arg(tables_.size());
        const auto taken = [this](const QString& id) {
            return std::any_of(conditions_.begin(), conditions_.end(),
                               [&id](const CxfCondition& c) { return c.id == id; });
        };
        table.condition.id = !table.descriptor.isEmpty() && !taken(table.descriptor) ? table.descriptor : place;
        table.condition.mode = measurementModeOf(table.measurementCondition);
        conditions_.append(table.condition);
    }

    std::size_t readData(std::size_t from)
    {
        Table& table = tables_.back();
        for (std::size_t i = from; i < tokens_.size(); ++i) {
            const Token& token = tokens_[i];
            if (!token.quoted && sameWord(token.text, "END_DATA")) {
                endData(table);
                return i + 1;
            }
            if (table.hasColor())
                readValue(table, token);
            if (failure_)
                return tokens_.size();
            if (++column_ == table.roles.size()) {
                column_ = 0;
                ++table.sets;
            }
        }
        return tokens_.size();
    }

    void readValue(const Table& table, const Token& token)
    {
        if (column_ == 0) {
            Row& row = rows_.emplace_back();
            row.table = uint32_t(tables_.size() - 1);
            patches_.append(CxfPatch{});
            if (table.hasLab || table.hasXYZ)
                values_.emplace_back();
            if (!table.spectral.empty())
                placeSpectrum(row, table.spectral.size());
        }
        const Row& row = rows_.back();
        const Role role = table.roles[column_];
        if (role == Role::Other)
            return;
        if (role == Role::SampleName || (role == Role::SampleId && !table.hasName)) {
            patches_.back().name = textOfBytes(token.text).trimmed();
            return;
        }
        if (role == Role::SampleId)
            return;
        const auto number = token.quoted ? std::nullopt : numberOf(token.text);
        if (!number) {
            fail(DocumentText::tr("“%1” is not a number").arg(textOfBytes(token.text.substr(0, 40))));
            return;
        }
        switch (role) {
        case Role::LabL:
        case Role::LabA:
        case Role::LabB:
            values_.back()[std::size_t(role) - std::size_t(Role::LabL)] = *number;
            break;
        case Role::X:
        case Role::Y:
        case Role::Z:
            if (!table.hasLab)
                values_.back()[std::size_t(role) - std::size_t(Role::X)] = *number;
            break;
        default: {
            const uint32_t place = table.placeOfColumn[column_];
            // As floats, the precision kept: a file of a million spectra is held until its end.
            const Scale scale = table.spectral[place].scale;
            spectrumOf(row, table)[place] = float(scale == Scale::Percent ? *number / 100 : *number);
            undeclaredAboveOne_ = undeclaredAboveOne_ || (scale == Scale::Undeclared && *number > 1.0);
            break;
        }
        }
    }

    // Room for a row's spectrum among the values the document keeps, each set
    // as its column is read. A line's fields are far fewer than a block holds,
    // so the offset fits.
    void placeSpectrum(Row& row, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            store_->add(0.0F);
        const SpectrumValues::Span span = store_->finish();
        row.spectrumBlock = span.block;
        row.spectrumOffset = uint32_t(span.offset);
    }

    SpectrumValues::Span spanOf(const Row& row, const Table& table) const
    {
        return {row.spectrumBlock, row.spectrumOffset, table.spectral.size()};
    }
    std::span<float> spectrumOf(const Row& row, const Table& table)
    {
        return table.spectral.empty() ? std::span<float>() : store_->values(spanOf(row, table));
    }

    // Undeclared fields hold percent when any of the file's values is above 1:
    // their values, read as 0–1, are made so once the whole file is read.
    void scaleUndeclared()
    {
        if (!undeclaredAboveOne_)
            return;
        for (const Row& row : rows_) {
            const Table& table = tables_[row.table];
            const std::span<float> values = spectrumOf(row, table);
            for (std::size_t i = 0; i < values.size(); ++i)
                if (table.spectral[i].scale == Scale::Undeclared)
                    values[i] = float(double(values[i]) / 100);
        }
    }

    void endData(Table& table)
    {
        if (column_ != 0) {
            fail(DocumentText::tr("the last data set holds %1 of the %2 fields").arg(column_).arg(table.roles.size()));
            return;
        }
        if (table.numberOfSets) {
            const auto said = countOf(table.numberOfSets->second);
            if (!said)
                fail(DocumentText::tr("NUMBER_OF_SETS “%1” is not a whole number").arg(table.numberOfSets->second),
                     table.numberOfSets->first);
            else if (*said != table.sets)
                fail(DocumentText::tr("NUMBER_OF_SETS says %1, the data hold %2 sets").arg(*said).arg(table.sets),
                     table.numberOfSets->first);
        }
        at_ = At::Between;
    }

    static QString formatNotEnded(const Table& table)
    {
        return DocumentText::tr("END_DATA_FORMAT is missing after the data format begun on line %1")
            .arg(table.formatLine);
    }

    void checkEnd()
    {
        switch (at_) {
        case At::Format:
            return fail(formatNotEnded(tables_.back()));
        case At::Data:
            return fail(
                DocumentText::tr("END_DATA is missing after the data begun on line %1").arg(tables_.back().dataLine));
        case At::Header:
            return fail(DocumentText::tr("the table begun on line %1 has no BEGIN_DATA_FORMAT … END_DATA")
                            .arg(tables_.back().firstLine));
        case At::Between:
            return;
        }
    }

    // --- From the values read to colours ----------------------------------------

    CxfReading document()
    {
        if (conditions_.isEmpty())
            return unusableValues(DocumentText::tr("The CGATS text holds no color fields: LAB_L, LAB_A and LAB_B; XYZ_X, XYZ_Y "
                                     "and XYZ_Z; or spectral fields (SPECTRAL_NM_…, SPECTRAL_PCT_…, "
                                     "SPECTRAL_DEC_…, SPEC_…)."));
        const std::size_t rowCount = rows_.size();
        DocumentPatches patches(CxfDocument::Form::CGATS, tables_.front().descriptor, std::exchange(patches_, {}),
                                choice_);
        patches.setSpectra(CxfSpectra(store_));
        patches.setConditions(conditions_);
        if (unknownCondition(conditions_, choice_.condition))
            return patches.finish();
        scaleUndeclared();
        // The first table that gives a colour, or the chosen one; the others' sets are skipped.
        std::optional<uint32_t> taken;
        auto values = values_.cbegin();
        for (std::size_t i = 0; i < rowCount; ++i) {
            const Row& row = rows_[i];
            const Table& table = tables_[row.table];
            const std::array<double, 3> rowValues = table.hasLab || table.hasXYZ ? *values++ : std::array<double, 3>{};
            const bool chosen = choice_.condition.isEmpty() ? !taken || *taken == row.table
                                                            : isChosenCondition(table.condition, choice_.condition);
            if (!chosen) {
                patches.passOver();
                continue;
            }
            ObjectReading reading = colorOfRow(table, row, rowValues, patches.nameOf(qsizetype(i)), qsizetype(i));
            if (std::holds_alternative<ObjectColor>(reading))
                taken = row.table;
            patches.add(std::move(reading));
        }
        if (taken)
            patches.setOrigin(originOf(tables_[*taken]));
        return patches.finish();
    }

    // The condition as the table read tells it. The instrument and date are
    // the file's: where that table tells none, the first table's header, which
    // often speaks for the whole file.
    MeasurementOrigin originOf(const Table& table) const
    {
        const Table& first = tables_.front();
        const auto told = [&](QString Table::*keyword) {
            return !(table.*keyword).isEmpty() ? table.*keyword : first.*keyword;
        };
        const QString instrumentation = told(&Table::instrumentation);
        const QString instrument = instrumentation.isEmpty() ? told(&Table::targetInstrument) : instrumentation;
        const auto labelled = [](const QString& label, const QString& value) {
            return value.isEmpty() ? QString() : label.arg(value);
        };
        return {instrument,
                originParts({table.measurementCondition, table.measurementSource,
                             labelled(DocumentText::tr("filter %1"), table.filter),
                             labelled(DocumentText::tr("polarization %1"), table.polarization),
                             labelled(DocumentText::tr("backing %1"), table.sampleBacking)}),
                told(&Table::created), told(&Table::originator)};
    }

    ObjectReading colorOfRow(const Table& table, const Row& row, const std::array<double, 3>& values,
                             const QString& name, qsizetype index)
    {
        const auto shown = [&] { return objectName(name, index); };
        const std::optional<IlluminantObserver> given = table.valuesFor();
        const std::vector<double> reflectance = reflectanceOf(table, row);
        if ((table.hasLab || table.hasXYZ) && given == choice_.illuminantObserver) {
            std::optional<ColorTuple> lab;
            const auto& [first, second, third] = values;
            if (table.hasLab) {
                if (!std::all_of(values.begin(), values.end(), isUsableLabValue))
                    return NoColor{DocumentText::tr("%1 has no usable CIELAB values").arg(shown())};
                lab = ColorTuple{first, second, third, 1.0};
            } else {
                lab = labOfXYZ({first, second, third, 1.0}, choice_.illuminantObserver);
                if (!lab)
                    return NoColor{DocumentText::tr("the XYZ values of %1 give no color").arg(shown())};
            }
            return ObjectColor{{name, *lab, CxfPatch::Source::Lab}, table.condition.id, kept(table, row)};
        }
        if (table.spectral.empty())
            return NoColor{DocumentText::tr("the values of %1 were not specified with %2 illuminant and %3 observer")
                               .arg(shown(), textOfIlluminant(choice_.illuminantObserver.illuminant),
                                    displayNameOfObserver(choice_.illuminantObserver.observer)),
                           true};
        const auto lab = labOfSpectrum(table, reflectance);
        if (!lab)
            return NoColor{DocumentText::tr("the spectrum of %1 gives no color").arg(shown())};
        return ObjectColor{{name, *lab, CxfPatch::Source::Spectrum}, table.condition.id, kept(table, row)};
    }

    // A row's reflectance, 0–1, in wavelength order, each value the float the
    // document keeps: the colour is the kept spectrum's.
    std::vector<double> reflectanceOf(const Table& table, const Row& row)
    {
        const std::span<const float> held = spectrumOf(row, table);
        return {held.begin(), held.end()};
    }

    // The spectrum a patch keeps, where the store holds it: on an even grid
    // only, as the CxF forms keep theirs.
    std::variant<std::monostate, ObjectColor::HeldSpectrum, MeasuredSpectrum> kept(const Table& table,
                                                                                   const Row& row) const
    {
        const auto grid = table.grid();
        if (!grid)
            return std::monostate();
        return ObjectColor::HeldSpectrum{spanOf(row, table), grid->first, grid->second};
    }

    std::optional<ColorTuple> labOfSpectrum(const Table& table, const std::vector<double>& values)
    {
        if (const auto grid = table.grid())
            return reflectance_.labOf(grid->first, grid->second, values.data(), values.size());
        std::vector<spectral_nm_e> samples;
        for (std::size_t i = 0; i < values.size(); ++i)
            samples.push_back({table.spectral[i].wavelength, float(values[i])});
        return labOfReflectance(samples, choice_.illuminantObserver);
    }

    CxfReadingChoice choice_;
    std::optional<CxfRefusal> failure_;
    std::string partial_; // a line not yet ended
    bool afterCarriageReturn_ = false;
    std::size_t line_ = 0;
    std::vector<Token> tokens_; // of the line being read
    At at_ = At::Between;
    std::size_t column_ = 0; // of the data set being read

    std::vector<Table> tables_;
    QList<CxfCondition> conditions_; // of the tables with colour fields
    // In blocks: a million are never copied to grow.
    std::deque<Row> rows_;
    std::deque<std::array<double, 3>> values_; // of the rows whose table has CIELAB or XYZ
    QList<CxfPatch> patches_; // one per row, named as read; their colours are computed at the end
    bool undeclaredAboveOne_ = false;
    std::shared_ptr<SpectrumValues> store_ = std::make_shared<SpectrumValues>();
    ReflectanceOnGrids reflectance_{choice_.illuminantObserver};
};

} // namespace

std::optional<bool> startsWithCgatsIdentifier(std::string_view head, bool whole)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (head.size() < kMark.size() && kMark.substr(0, head.size()) == head && !whole)
        return std::nullopt;
    if (head.substr(0, kMark.size()) == kMark)
        head.remove_prefix(kMark.size());
    const std::size_t end = head.find_first_of(" \t\r\n#");
    const std::string_view word = head.substr(0, end);
    const bool ended = end != std::string_view::npos || whole;
    constexpr std::size_t kLongestIdentifier = 64;
    if (word.size() > kLongestIdentifier)
        return false;
    static constexpr std::string_view kNumbered[] = {"CGATS.", "IT8.7/"};
    static constexpr std::string_view kWhole[] = {"CTI1", "CTI2", "CTI3"};
    for (const std::string_view prefix : kNumbered) {
        if (word.size() > prefix.size() && word.substr(0, prefix.size()) == prefix)
            return ended ? std::optional(true) : std::nullopt;
        if (prefix.substr(0, word.size()) == word && !ended)
            return std::nullopt;
    }
    for (const std::string_view identifier : kWhole) {
        if (word == identifier && ended)
            return true;
        if (identifier.substr(0, word.size()) == word && !ended)
            return std::nullopt;
    }
    return false;
}

std::unique_ptr<FormReader> newCgatsReader(const CxfReadingChoice& choice)
{
    return std::make_unique<CgatsStream>(choice);
}
