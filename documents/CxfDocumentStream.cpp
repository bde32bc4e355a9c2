#include "documents/CxfDocumentStream.h"

#include "documents/CgatsReading.h"
#include "documents/ColorSetReading.h"
#include "documents/Cxf1Reading.h"
#include "documents/Cxf3Reading.h"
#include "documents/DocumentText.h"

#include <QStringDecoder>

#include <expat.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kSniffedSlice = 4096;

CxfRefusal noCxF() { return {CxfRefusal::Reason::NoCxF, QStringLiteral("No 'CxF' key in XML data"), false, {}, {}}; }

// Of the children both forms' roots hold, the first that tells them apart:
// the older form's palette, or CxF3's resources. Both begin with their
// FileInformation, which tells nothing.
std::optional<bool> childTellsCxF3(const XML_Char* name)
{
    const char* colon = std::strchr(name, ':');
    const char* local = colon ? colon + 1 : name;
    if (std::strcmp(local, "Palette") == 0)
        return false;
    if (std::strcmp(local, "Resources") == 0 || std::strcmp(local, "CustomResources") == 0)
        return true;
    return std::nullopt;
}

// CxF 1.0 documents need the tree: read into it as the bytes arrive.
class CxF1Reader : public FormReader {
public:
    explicit CxF1Reader(const CxfReadingChoice& choice)
        : choice(choice)
    {
    }

    bool append(const char* bytes, std::size_t length) override
    {
        return tree.appendData(bytes, static_cast<qsizetype>(length));
    }

    CxfReading finish(const char* bytes, std::size_t length) override
    {
        tree.appendData(bytes, static_cast<qsizetype>(length)); // a failure is the tree's to report
        const std::optional<QVariantMap> document = tree.finishData();
        if (!document)
            return invalidXML(error);
        if (auto cxf1 = readCxF1Document(*document, choice))
            return std::move(*cxf1);
        return noCxF();
    }

private:
    CxfReadingChoice choice;
    XMLReaderError error;
    XMLReader tree{&error};
};

// The text of a document's bytes, which expat has found well formed in the
// encoding they give: a byte-order mark or UTF-16's pattern, else the declaration.
QString textOf(const QByteArray& bytes, const QString& declaredEncoding)
{
    std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding) {
        const bool latin = declaredEncoding.compare(QLatin1String("ISO-8859-1"), Qt::CaseInsensitive) == 0 ||
                           declaredEncoding.compare(QLatin1String("US-ASCII"), Qt::CaseInsensitive) == 0;
        encoding = latin ? QStringConverter::Latin1 : QStringConverter::Utf8;
    }
    QStringDecoder decoder(*encoding); // drops a byte-order mark
    return decoder.decode(bytes);
}

} // namespace

struct CxfDocumentStream::Expat {
    static CxfDocumentStream& streamOf(void* self) { return *static_cast<CxfDocumentStream*>(self); }

    static void XMLCALL started(void* self, const XML_Char* name, const XML_Char** attributes)
    {
        CxfDocumentStream& stream = streamOf(self);
        if (++stream.depth == 1) {
            const bool cxf3 = cxf3PrefixOfRoot(name, attributes).has_value();
            const bool older = std::strcmp(name, "CxF:CxF") == 0;
            if (cxf3 && older)
                return; // "CxF:CxF" with its prefix bound to the CxF3 namespace: a child tells
            if (cxf3)
                stream.decide(Form::CxF3);
            else if (older)
                stream.decide(Form::Older);
            else if (std::strcmp(name, "CXF") == 0)
                stream.decide(Form::CxF1);
            else
                stream.decide(Form::Other);
        } else if (stream.depth == 2 && stream.form == Form::Undecided) {
            if (const auto cxf3 = childTellsCxF3(name))
                stream.decide(*cxf3 ? Form::CxF3 : Form::Older);
        }
    }

    static void XMLCALL ended(void* self, const XML_Char*)
    {
        CxfDocumentStream& stream = streamOf(self);
        if (--stream.depth == 0 && stream.form == Form::Undecided)
            stream.decide(Form::CxF3); // a CxF3 root with nothing that tells
    }

    static void XMLCALL declaration(void* self, const XML_Char*, const XML_Char* encoding, int)
    {
        if (encoding)
            streamOf(self).declaredEncoding = QString::fromUtf8(encoding);
    }
};

CxfDocumentStream::CxfDocumentStream(qsizetype largestOlderForm, const CxfReadingChoice& choice)
    : sniffer(XML_ParserCreate(nullptr), XML_ParserFree), largestOlderForm(largestOlderForm), choice(choice)
{
    if (!sniffer)
        return;
    XML_SetUserData(sniffer.get(), this);
    XML_SetElementHandler(sniffer.get(), Expat::started, Expat::ended);
    XML_SetXmlDeclHandler(sniffer.get(), Expat::declaration);
}

CxfDocumentStream::~CxfDocumentStream() = default;

bool CxfDocumentStream::append(const char* bytes, std::size_t length)
{
    if (refusal)
        return false;
    if (reader)
        return reader->append(bytes, length);
    if (!firstWordTold) {
        held.append(bytes, qsizetype(length));
        return tellFirstWord(false);
    }
    return appendXML(bytes, length);
}

// The bytes held so far go to the CGATS reader, or to the XML sniffing, once
// the first word tells which; until then they stay held.
bool CxfDocumentStream::tellFirstWord(bool whole)
{
    const auto cgats = startsWithCgatsIdentifier(std::string_view(held.constData(), std::size_t(held.size())), whole);
    if (!cgats)
        return true;
    firstWordTold = true;
    const QByteArray head = std::exchange(held, QByteArray());
    if (*cgats) {
        reader = newCgatsReader(choice);
        sniffer.reset();
        return reader->append(head.constData(), std::size_t(head.size()));
    }
    return appendXML(head.constData(), std::size_t(head.size()));
}

bool CxfDocumentStream::appendXML(const char* bytes, std::size_t length)
{
    const bool sniffed = sniff(bytes, length, false);
    if (!reader && (form == Form::Undecided || form == Form::Older))
        held.append(bytes, qsizetype(length));
    return sniffed && !olderFormTooLarge();
}

// The older form's bytes are held, and only so many.
bool CxfDocumentStream::olderFormTooLarge()
{
    if (form != Form::Older || held.size() <= largestOlderForm)
        return false;
    held.clear();
    held.squeeze();
    refusal = CxfRefusal{CxfRefusal::Reason::InvalidXML,
                         DocumentText::tr("documents of the older CxF form are read whole and may be at most %1 MiB")
                             .arg(largestOlderForm >> 20),
                         true,
                         {},
                         {}};
    return true;
}

CxfReading CxfDocumentStream::finish(const char* bytes, std::size_t length)
{
    // Slice by slice while the form is unknown; once it is, its reader gets the
    // rest with the end.
    bool going = true;
    while (going && length > 0 && !reader) {
        const std::size_t slice = form == Form::Undecided ? std::min(length, kSniffedSlice) : length;
        going = append(bytes, slice);
        bytes += slice;
        length -= slice;
    }
    if (going && !firstWordTold && !refusal)
        going = tellFirstWord(true);
    if (refusal)
        return *refusal;
    if (reader)
        return going ? reader->finish(bytes, length) : reader->finish(nullptr, 0);
    // The end may yet tell the form, and hand the document over.
    if (!sniff(nullptr, 0, true) && !reader)
        return invalidXML(*sniffFailure);
    if (reader)
        return reader->finish(nullptr, 0);
    if (olderFormTooLarge())
        return *refusal;
    if (form == Form::Older)
        return olderForm();
    return noCxF();
}

// Parses with the sniffer until the form is known, and for the forms that it
// reads to the end; a form with a reader of its own then gets every byte so far,
// those held and these.
bool CxfDocumentStream::sniff(const char* bytes, std::size_t length, bool isFinal)
{
    if (!sniffer)
        sniffFailure = XMLReaderError{QString::fromUtf8(XML_ErrorString(XML_ERROR_NO_MEMORY))};
    if (sniffFailure) // asked again, expat would count the lines up to the fault twice
        return false;
    // Small slices while the form is unknown: the sniffer's copy of the bytes is
    // then little more than what tells the form.
    bool parsed = true;
    std::size_t at = 0;
    for (; parsed && form == Form::Undecided && length - at > kSniffedSlice; at += kSniffedSlice)
        parsed = parseInSlices(sniffer.get(), bytes + at, kSniffedSlice, false);
    if (parsed && form != Form::CxF3 && form != Form::CxF1)
        parsed = parseInSlices(sniffer.get(), bytes + at, length - at, isFinal);
    if (form == Form::CxF3 || form == Form::CxF1)
        return handOverBytes(bytes, length);
    if (!parsed)
        sniffFailure = parserError(sniffer.get());
    return parsed;
}

void CxfDocumentStream::decide(Form decided)
{
    form = decided;
    if (form == Form::CxF3 || form == Form::CxF1) {
        XML_StopParser(sniffer.get(), XML_FALSE);
        return;
    }
    // From here on the sniffer only checks that the document is well formed.
    XML_SetElementHandler(sniffer.get(), nullptr, nullptr);
    if (form == Form::Other) {
        held.clear();
        held.squeeze();
    }
}

bool CxfDocumentStream::handOverBytes(const char* bytes, std::size_t length)
{
    reader = form == Form::CxF3 ? newCxF3Reader(choice) : std::make_unique<CxF1Reader>(choice);
    sniffer.reset();
    const QByteArray before = std::exchange(held, QByteArray());
    return reader->append(before.constData(), std::size_t(before.size())) && reader->append(bytes, length);
}

CxfReading CxfDocumentStream::olderForm()
{
    const QString text = textOf(std::exchange(held, QByteArray()), declaredEncoding);
    XMLReaderError error;
    const auto tree = XMLReader::dictionaryForXMLString(text, &error);
    if (!tree)
        return invalidXML(error);
    return readColorSetDocument(tree->value(QStringLiteral("CxF:CxF")), choice);
}
