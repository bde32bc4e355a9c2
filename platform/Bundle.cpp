#include "platform/Bundle.h"

#include "platform/OutputFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <plist/plist.h>

#include <memory>
#include <optional>
#include <variant>

namespace {

struct PlistFree {
    void operator()(plist_t node) const { plist_free(node); }
};
using PlistTree = std::unique_ptr<void, PlistFree>;

QString& infoPlistOverride()
{
    static QString path;
    return path;
}

std::function<bool(const QString&)>& writableTest()
{
    static std::function<bool(const QString&)> test;
    return test;
}

const QString kRelativeInfoPlist = QStringLiteral("labmatch/Info.plist");
const QString kDesktopEntry = QStringLiteral(LABMATCH_APP_ID ".desktop");

QString takeString(char* text)
{
    QString value = QString::fromUtf8(text);
    std::free(text);
    return value;
}

QVariant variantOf(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return QVariant(value != 0);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return QVariant(static_cast<qulonglong>(value));
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return QVariant(value);
    }
    case PLIST_STRING: {
        char* value = nullptr;
        plist_get_string_val(node, &value);
        return takeString(value);
    }
    case PLIST_DATA: {
        char* value = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &value, &length);
        QByteArray bytes(value, static_cast<qsizetype>(length));
        std::free(value);
        return bytes;
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t microseconds = 0;
        plist_get_date_val(node, &seconds, &microseconds);
        // Property-list dates count from 2001-01-01.
        const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        return epoch.addMSecs(qint64(seconds) * 1000 + microseconds / 1000);
    }
    case PLIST_ARRAY: {
        QVariantList items;
        for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
            items.append(variantOf(plist_array_get_item(node, i)));
        return items;
    }
    case PLIST_DICT: {
        QVariantMap entries;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, iterator, &key, &value);
            if (!key)
                break;
            entries.insert(takeString(key), variantOf(value));
        }
        std::free(iterator);
        return entries;
    }
    default:
        return {};
    }
}

struct ReadPlist {
    PlistTree tree;
    bool binary = false;
    QString error;
};

ReadPlist readPlist(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {nullptr, false, QStringLiteral("%1: %2").arg(path, file.errorString())};
    const QByteArray bytes = file.readAll();
    const auto length = static_cast<uint32_t>(bytes.size());
    const bool binary = plist_is_binary(bytes.constData(), length) != 0;
    plist_t root = nullptr;
    if (!bytes.isEmpty())
        plist_from_memory(bytes.constData(), length, &root);
    PlistTree tree(root);
    if (!tree || plist_get_node_type(root) != PLIST_DICT)
        return {nullptr, binary, QStringLiteral("%1 is not a property list with a dictionary at its top").arg(path)};
    return {std::move(tree), binary, {}};
}

QByteArray serialised(plist_t root, bool binary)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    if (binary)
        plist_to_bin(root, &bytes, &length);
    else
        plist_to_xml(root, &bytes, &length);
    QByteArray result(bytes, static_cast<qsizetype>(length));
    if (binary)
        plist_to_bin_free(bytes);
    else
        plist_to_xml_free(bytes);
    return result;
}

} // namespace

namespace Bundle {

QString infoPlistPath()
{
    if (!infoPlistOverride().isEmpty())
        return infoPlistOverride();
    const QString besideProgram =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/") + kRelativeInfoPlist);
    if (QFileInfo::exists(besideProgram))
        return besideProgram;
    const QString installed = QStandardPaths::locate(QStandardPaths::GenericDataLocation, kRelativeInfoPlist);
    return installed.isEmpty() ? besideProgram : installed;
}

void setInfoPlistPath(const QString& path)
{
    infoPlistOverride() = path;
}

QString bundlePath()
{
    return QFileInfo(infoPlistPath()).absolutePath();
}

QVariantMap infoDictionary()
{
    const ReadPlist plist = readPlist(infoPlistPath());
    return plist.tree ? variantOf(plist.tree.get()).toMap() : QVariantMap();
}

QVariant objectForInfoDictionaryKey(const QString& key)
{
    return infoDictionary().value(key);
}

bool isWritable(const QString& path)
{
    if (writableTest())
        return writableTest()(path);
    return QFileInfo(path).isWritable();
}

void setWritableTest(std::function<bool(const QString&)> test)
{
    writableTest() = std::move(test);
}

PlistChange setInfoBoolean(const QString& key, bool value)
{
    const QString path = infoPlistPath();
    if (!isWritable(path))
        return {PlistChange::Outcome::NotWritable, {}};
    ReadPlist plist = readPlist(path);
    if (!plist.tree)
        return {PlistChange::Outcome::Unreadable, plist.error};
    plist_dict_set_item(plist.tree.get(), key.toUtf8().constData(), plist_new_bool(value));
    const QByteArray bytes = serialised(plist.tree.get(), plist.binary);
    if (bytes.isEmpty())
        return {PlistChange::Outcome::NotWritten, {}};
    auto opened = OutputFile::open(path);
    if (const auto* reason = std::get_if<QString>(&opened))
        return {PlistChange::Outcome::NotWritten, *reason};
    OutputFile& file = *std::get<std::unique_ptr<OutputFile>>(opened);
    if (file.device().write(bytes) != bytes.size())
        return {PlistChange::Outcome::NotWritten, file.device().errorString()};
    if (const auto reason = file.commit())
        return {PlistChange::Outcome::NotWritten, *reason};
    return {PlistChange::Outcome::Changed, {}};
}

} // namespace Bundle

namespace {

std::optional<QString> installedDesktopEntryFolder()
{
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, kDesktopEntry);
    if (entry.isEmpty())
        return std::nullopt;
    return QFileInfo(entry).absolutePath();
}

} // namespace

namespace Bundle {

void updateDesktopDatabase()
{
    const std::optional<QString> folder = installedDesktopEntryFolder();
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (folder && !tool.isEmpty())
        QProcess::execute(tool, {*folder});
}

} // namespace Bundle
