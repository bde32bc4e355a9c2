// The text of a preferences file in the INI form QSettings reads and writes:
// `[section]` headers, `key=value` lines, `;` and `#` comments. Changing a key
// rewrites that key's line only; every other line stays as it was, where it
// was. Keys name their section as QSettings does ("section/key"; a key with no
// slash belongs to [General]).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

class IniText {
public:
    explicit IniText(QByteArrayView bytes = {});

    // Why the text cannot be kept as it is: not UTF-8, or a line that is none of
    // blank, comment, section header or key=value. None for a sound text.
    std::optional<QString> damage() const { return damage_; }

    // Every key's value; a later line for the same key wins, as in QSettings.
    QVariantMap values() const;
    // The value must be text, a number or a truth value.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    QByteArray bytes() const;

private:
    struct Line {
        QByteArray text = {};
        bool isHeader = false;
        bool isSetting = false;
        QString section = {}; // of a header or a setting, "" for [General]
        QString key = {};     // a setting's key within its section
    };

    // The index after which a new setting of the section goes, none without such a section.
    std::optional<size_t> placeForNewSetting(const QString& section) const;

    std::vector<Line> lines_;
    std::optional<QString> damage_;
    bool endsWithNewline_ = true;
};
