// A CxF document read as its bytes arrive, whatever its form: the root element
// (and, for a root both forms could have, its first child that tells them
// apart) tells the form as the stream starts, and the bytes then go
// to that form's reader. CxF3 and CxF 1.0 are never held whole; the older form,
// whose tree rules need the whole text, is held up to kLargestOlderForm. Text
// whose first word is a CGATS identifier goes to the CGATS reader instead,
// which streams too.
#pragma once

#include "documents/FormReading.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <optional>

class CxfDocumentStream {
public:
    static constexpr qsizetype kLargestOlderForm = qsizetype(256) << 20;

    explicit CxfDocumentStream(qsizetype largestOlderForm = kLargestOlderForm, const CxfReadingChoice& choice = {});
    ~CxfDocumentStream();
    CxfDocumentStream(const CxfDocumentStream&) = delete;
    CxfDocumentStream& operator=(const CxfDocumentStream&) = delete;

    // False once the document is known to give nothing; finish then tells why.
    bool append(const char* bytes, std::size_t length);
    // The last bytes, if any, then what the document gives. Bytes given here
    // with the end spare the parser counting lines over them, as it does over
    // every piece appended.
    CxfReading finish(const char* bytes = nullptr, std::size_t length = 0);

private:
    enum class Form {
        Undecided,
        CxF3,
        CxF1,
        Older, // "CxF:CxF" > "CxF:Palette"
        Other, // read to its end only to tell bad XML from a document of no CxF form
    };
    struct Expat;

    bool tellFirstWord(bool whole);
    bool appendXML(const char* bytes, std::size_t length);
    bool sniff(const char* bytes, std::size_t length, bool isFinal);
    void decide(Form form);
    bool handOverBytes(const char* bytes, std::size_t length);
    bool olderFormTooLarge();
    CxfReading olderForm();

    std::unique_ptr<struct XML_ParserStruct, void (*)(struct XML_ParserStruct*)> sniffer;
    bool firstWordTold = false; // whether the text is CGATS; until then its bytes are held
    Form form = Form::Undecided;
    int depth = 0;
    QString declaredEncoding;
    QByteArray held; // every byte so far (while a piece is sniffed, those before it), while the form is undecided or is the older form
    std::unique_ptr<FormReader> reader; // CxF3 or CxF 1.0, once decided
    std::optional<CxfRefusal> refusal;
    std::optional<XMLReaderError> sniffFailure;
    qsizetype largestOlderForm;
    CxfReadingChoice choice;
};
