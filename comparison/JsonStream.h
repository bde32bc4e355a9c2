// JSON written as it is made, for tables of a million rows: the same bytes
// QJsonDocument::toJson(Indented) writes of the same values, without holding
// the document. Keys are written in the order given, so an object's writer
// gives them in QJsonObject's order (sorted) to keep its text.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <QTextStream>

#include <string>

class JsonStream {
public:
    explicit JsonStream(QTextStream& out);
    ~JsonStream(); // writes what is held
    JsonStream(const JsonStream&) = delete;
    JsonStream& operator=(const JsonStream&) = delete;

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // Names the next value, within an object: plain ASCII, written as it is.
    void key(QLatin1StringView name);

    // A number as QJsonValue(double) holds it: a whole one (to 2^53) as an
    // integer, any other in its shortest form, one that is not finite as null.
    void value(double number);
    void value(qint64 number);
    void value(bool truth);
    void value(QStringView text);
    void value(const char* text) { value(QString::fromUtf8(text)); }
    void null();

    template <typename Value>
    void field(QLatin1StringView name, const Value& value)
    {
        key(name);
        this->value(value);
    }

private:
    void beginValue();
    void endContainer(char bracket);
    void flushWhenFull();
    void handOn();

    QTextStream& _out;
    std::string _held; // UTF-8
    // Per open container, whether it holds a value yet.
    QList<bool> _filled;
    bool _afterKey = false;
};
