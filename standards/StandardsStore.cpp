/*
 * Keeps standards, their patches and the trials measured against them in an SQL database, and
 * reads them back into the same structures. Writes go through inTransaction, where a returned
 * message undoes what was done; reads run their queries directly and return a failure as a
 * message. Replacing a standard only marks its old row as no longer current, so earlier trials
 * still find the version they were compared with. Columns are read by number, so the order of a
 * column list and the code that reads it must change together.
 */
#include "standards/StandardsStore.h"

#include "documents/IlluminantObserverText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QVariant>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// A query that failed, as a message; the transaction it was in is rolled back by the caller.
QString failed(const Database& database, const QSqlQuery& query)
{
    return failureOf(database, query.lastError().text());
}

// SQL has no NaN: a difference that is none is stored as NULL.
QVariant number(double value)
{
    // Infinities fail isfinite as well, so they are also stored as NULL and come back from
    // numberOf as NaN.
    return std::isfinite(value) ? QVariant(value) : QVariant(QMetaType(QMetaType::Double));
}

QVariant optionalNumber(const std::optional<double>& value)
{
    // No value and a value that is not finite both become NULL, so optionalNumberOf reads either
    // one back as none.
    return value ? number(*value) : QVariant(QMetaType(QMetaType::Double));
}

double numberOf(const QVariant& value)
{
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
}

// A text column takes what is given; a text that is none is the empty one
// (the drivers would bind it as NULL), values meant as NULL stay so.
void bindAll(QSqlQuery& query, std::initializer_list<QVariant> values)
{
    // Values bind by place, so their order must be that of the question marks. A QVariant made
    // from a null QString is not itself null, while one made from a type alone is; the two tests
    // tell a missing text from an intended NULL.
    for (const QVariant& value : values)
        query.addBindValue(!value.isNull() && value.typeId() == QMetaType::QString && value.toString().isNull()
                               ? QVariant(QStringLiteral(""))
                               : value);
}

std::optional<double> optionalNumberOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional(value.toDouble());
}

QVariant optionalIndex(const std::optional<qsizetype>& index)
{
    // The typed null keeps "no index" apart from index 0, which is a valid patch.
    return index ? QVariant(qlonglong(*index)) : QVariant(QMetaType(QMetaType::LongLong));
}

std::optional<qsizetype> optionalIndexOf(const QVariant& value)
{
    return value.isNull() ? std::nullopt : std::optional(qsizetype(value.toLongLong()));
}

// The stored form read back; many to a list, so its fixed layout is read by hand.
QDateTime timeOf(const QVariant& value)
{
    const QString text = value.toString();
    const auto digits = [&text](qsizetype from, qsizetype count) {
        int number = 0;
        for (qsizetype i = from; i < from + count; ++i)
            number = number * 10 + text[i].digitValue();
        return number;
    };
    // Only the length, the T and the Z are checked before the digits are taken by place. In
    // 2024-03-05T14:07:09.250Z the year is at 0, the hour at 11 and the milliseconds at 20, where
    // digits(20, 3) builds 2, 25, 250.
    if (text.size() == 24 && text[10] == 'T' && text[23] == 'Z')
        return QDateTime(QDate(digits(0, 4), digits(5, 2), digits(8, 2)),
                         QTime(digits(11, 2), digits(14, 2), digits(17, 2), digits(20, 3)), Qt::UTC);
    // A text in another layout goes through Qt's slower ISO parser, and toUTC brings one with an
    // offset to the same zone as the rest.
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QString spectrumText(const MeasuredSpectrum& spectrum)
{
    // Nine significant digits are enough for a float to be read back as exactly the same value;
    // fewer could change a stored spectrum.
    QStringList values;
    values.reserve(qsizetype(spectrum.values.size()));
    for (const float value : spectrum.values)
        values << QString::number(value, 'g', 9);
    return values.join(' ');
}

// Read with from_chars: Qt's number reading, locale and all, would take most
// of the time a standard of many spectra takes to read.
MeasuredSpectrum spectrumOf(const QVariant& start, const QVariant& increment, const QVariant& text)
{
    // The start and increment are taken as given, and the number of values is simply how many the
    // text holds, so nothing here checks it against a wavelength range.
    MeasuredSpectrum spectrum{uint32_t(start.toUInt()), uint32_t(increment.toUInt()), {}};
    // The bytes are held in a local because next and end point into them until the loop is done.
    const QByteArray bytes = text.toString().toLatin1();
    const char* next = bytes.constData();
    const char* const end = next + bytes.size();
    while (next < end) {
        // from_chars does not skip leading blanks, so the separators are stepped over here;
        // several in a row do no harm.
        if (*next == ' ') {
            ++next;
            continue;
        }
        float value = 0;
        const auto [stop, error] = std::from_chars(next, end, value);
        // Reading ends at the first piece that is no number, and the values before it are kept:
        // "0.5 0.25 x 0.1" gives 0.5 and 0.25.
        if (error != std::errc() || stop == next)
            break;
        spectrum.values.push_back(value);
        next = stop;
    }
    return spectrum;
}

QString indicesText(const QList<qsizetype>& indices)
{
    // The indices 0, 4 and 7 become "0,4,7"; an empty list becomes an empty text, which indicesOf
    // turns back into an empty list.
    QStringList texts;
    for (const qsizetype index : indices)
        texts << QString::number(index);
    return texts.join(',');
}

QList<qsizetype> indicesOf(const QString& text)
{
    QList<qsizetype> indices;
    // Without SkipEmptyParts an empty text would give one empty item, which toLongLong reads as 0,
    // and a trial with nothing missing would seem to miss its first patch.
    for (const QStringView item : QStringView(text).split(',', Qt::SkipEmptyParts))
        indices << item.toLongLong();
    return indices;
}

// Names joined by a character no name the documents give holds.
constexpr QChar kNameSeparator = QChar(0x1F);

// standardOfRow reads these by number, and standardsOf takes the name at 1 for its message. A
// column put in the middle shifts the numbers of those after it, so both places must follow.
const char* const kStandardColumns =
    "id, name, created_at, document_name, document_sha256, label, form, instrument, measurement_condition, "
    "measured, creator, formula, tolerance, illuminants, mi_metric, mi_tolerance, pairing, reading_condition, "
    "document_condition, chosen_patch";

// A standard's row (in kStandardColumns' order), its patches not yet read.
std::optional<Standard> standardOfRow(const QSqlQuery& query)
{
    Standard standard;
    standard.id = query.value(0).toLongLong();
    standard.name = query.value(1).toString();
    standard.created = timeOf(query.value(2));
    standard.documentName = query.value(3).toString();
    standard.documentSha256 = query.value(4).toString();
    // NULL leaves the label unset, which differs from a label that is an empty text; addStandard
    // writes the two differently as well.
    if (!query.value(5).isNull())
        standard.label = query.value(5).toString();
    standard.form = CxfDocument::Form(query.value(6).toInt());
    standard.origin = {query.value(7).toString(), query.value(8).toString(), query.value(9).toString(),
                       query.value(10).toString()};
    StandardChoices& choices = standard.choices;
    const auto formula = differenceFormulaFromText(query.value(11).toString());
    const auto lights = illuminantObserversFromText(query.value(13).toString());
    const auto indexFormula = differenceFormulaFromText(query.value(14).toString());
    // A comparison cannot be repeated without its formulas and illuminants, so a text that does
    // not parse gives up the whole row rather than putting a default in its place. standardsOf
    // turns this into a message with the standard's name.
    if (!formula || !std::holds_alternative<QList<IlluminantObserver>>(lights) || !indexFormula)
        return std::nullopt;
    choices.formula = *formula;
    choices.tolerance = query.value(12).toFloat();
    choices.illuminants = std::get<QList<IlluminantObserver>>(lights);
    choices.indexFormula = *indexFormula;
    if (!query.value(15).isNull())
        choices.indexTolerance = query.value(15).toFloat();
    // The pairing is optional: NULL means the standard settles none, and the parser is not asked.
    if (!query.value(16).isNull())
        choices.pairing = pairingFromText(query.value(16).toString());
    choices.condition = query.value(17).toString();
    standard.documentCondition = query.value(18).toString();
    if (!query.value(19).isNull())
        standard.chosenPatch = query.value(19).toString();
    return standard;
}

} // namespace

// Writes UTC at a fixed width, largest unit first, so that for years of four digits the texts sort
// as their times do. trials() passes its bounds through here too, so they have the same form as
// the stored times. timeOf reads this layout by place, so the two must change together.
QString storedTime(const QDateTime& time)
{
    // Written by hand: a list of trials writes one a row.
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    // The 24 characters are 11 up to and including the T, 9 for hours to seconds with their marks,
    // and 4 for the milliseconds and the Z. The pointer writes into this buffer without a bounds
    // check, so the widths below must add up to that size.
    QString text(24, QLatin1Char('0'));
    QChar* out = text.data();
    const auto put = [&out](int value, int width) {
        // Digits are written from the right, and those left over become zeros: put(45, 3) writes
        // 5, 4, then 0, giving 045. Only then does out move on, so the next call starts behind the
        // number.
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = QLatin1Char(char('0' + value % 10));
        out += width;
    };
    const auto mark = [&out](char c) { *out++ = QLatin1Char(c); };
    put(date.year(), 4), mark('-'), put(date.month(), 2), mark('-'), put(date.day(), 2), mark('T');
    put(clock.hour(), 2), mark(':'), put(clock.minute(), 2), mark(':'), put(clock.second(), 2), mark('.');
    put(clock.msec(), 3), mark('Z');
    return text;
}

namespace {

// Reads each standard's patches.
std::optional<QString> readPatches(const Database& database, Standard& standard)
{
    // Patches are appended to the list, so the standard must come with its id set and its patches
    // empty. Ordering by position restores the order insertPatches saw.
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT name, l, a, b, source, spectrum_start, spectrum_increment, spectrum "
                                 "FROM standard_patches WHERE standard_id = ? ORDER BY position"));
    query.addBindValue(standard.id);
    if (!query.exec())
        return failed(database, query);
    while (query.next()) {
        // Only three color components have columns; the fourth is set to 1 on reading.
        StoredPatch patch{query.value(0).toString(),
                          {query.value(1).toDouble(), query.value(2).toDouble(), query.value(3).toDouble(), 1},
                          CxfPatch::Source(query.value(4).toInt()),
                          std::nullopt};
        // The spectrum text alone decides whether there is a spectrum; the start and increment
        // columns are looked at only when it is there.
        if (!query.value(7).isNull())
            patch.spectrum = spectrumOf(query.value(5), query.value(6), query.value(7));
        standard.patches << patch;
    }
    return std::nullopt;
}

// The standards a query selects (kStandardColumns), each with its patches.
Stored<QList<Standard>> standardsOf(const Database& database, QSqlQuery& query)
{
    if (!query.exec())
        return failed(database, query);
    QList<Standard> standards;
    while (query.next()) {
        // One row that cannot be read fails the whole list, so a caller never gets a list that
        // silently lacks a standard.
        auto standard = standardOfRow(query);
        if (!standard)
            return failureOf(database, QStringLiteral("the standard “%1” holds choices this program cannot read")
                                           .arg(query.value(1).toString()));
        standards << *standard;
    }
    // The patches are read after the loop over the rows has ended, so their queries do not run in
    // the middle of the one that selects the standards. This costs one further query a standard.
    for (Standard& standard : standards)
        if (const auto failure = readPatches(database, standard))
            return *failure;
    return standards;
}

Stored<std::optional<Standard>> firstOf(Stored<QList<Standard>> found)
{
    // A failure is passed on as it is, so that "could not be read" stays apart from "not there",
    // which is an empty optional.
    if (const auto* message = std::get_if<QString>(&found))
        return *message;
    const auto& standards = std::get<QList<Standard>>(found);
    return standards.isEmpty() ? std::nullopt : std::optional(standards.front());
}

std::optional<QString> insertPatches(const Database& database, const Standard& standard)
{
    // Needs standard.id from the row just inserted, and runs inside addStandard's transaction, so
    // a failure halfway leaves neither the standard nor some of its patches.
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral("INSERT INTO standard_patches (standard_id, position, name, l, a, b, source, "
                                 "spectrum_start, spectrum_increment, spectrum) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (qsizetype i = 0; i < standard.patches.size(); ++i) {
        const StoredPatch& patch = standard.patches[i];
        const QVariant none(QMetaType(QMetaType::Int));
        // The statement is prepared once and bound anew for each patch, since binding by place
        // starts over after exec. A patch without a spectrum gets three NULLs; one whose spectrum
        // has no values gets an empty text instead, which bindAll keeps from becoming NULL.
        bindAll(query, {QVariant(standard.id), QVariant(qlonglong(i)), QVariant(patch.name), number(patch.lab.c1),
              number(patch.lab.c2), number(patch.lab.c3), QVariant(int(patch.source)),
              patch.spectrum ? QVariant(patch.spectrum->startNm) : none,
              patch.spectrum ? QVariant(patch.spectrum->increment) : none,
              patch.spectrum ? QVariant(spectrumText(*patch.spectrum)) : QVariant(QMetaType(QMetaType::QString))});
        if (!query.exec())
            return failed(database, query);
    }
    return std::nullopt;
}

// A write in one transaction: what it does, rolled back when it fails.
template <typename T, typename Write>
Stored<T> inTransaction(Database& database, Write write)
{
    // If the transaction cannot begin, write is not called at all.
    if (const auto failure = database.beginWrite())
        return *failure;
    Stored<T> result = write();
    // A QString in the result means failure, whatever the reason, so a refusal such as an existing
    // name is rolled back too. T must therefore not be QString itself, or a success could not be
    // told from a message.
    if (std::holds_alternative<QString>(result)) {
        database.rollback();
        return result;
    }
    // The result of write counts only once the commit has succeeded; otherwise the commit's
    // message is returned in its place.
    if (const auto failure = database.commit())
        return *failure;
    return result;
}

} // namespace

Stored<Standard> StandardsStore::addStandard(Standard standard, Existing existing)
{
    // The lookup, the retiring of the old version and the inserts share one transaction: if
    // inserting fails, the old version is current again. The lambda may capture by reference, as
    // it has run before addStandard returns.
    return inTransaction<Standard>(database_, [&]() -> Stored<Standard> {
        QSqlQuery query(database_.connection());
        query.prepare(QStringLiteral("SELECT id FROM standards WHERE name = ? AND current = 1"));
        query.addBindValue(standard.name);
        if (!query.exec())
            return failed(database_, query);
        if (query.next()) {
            if (existing == Existing::Refuse)
                return QStringLiteral("a standard “%1” exists; --replace replaces it (its trials are kept)")
                    .arg(standard.name);
            // The old row is kept with its id and patches and only loses its current mark. Trials
            // refer to that id, so they stay with the choices they were judged by.
            QSqlQuery retire(database_.connection());
            retire.prepare(QStringLiteral("UPDATE standards SET current = 0 WHERE id = ?"));
            retire.addBindValue(query.value(0));
            if (!retire.exec())
                return failed(database_, retire);
        }
        // The time and the id are set here, so whatever the caller put in them is replaced, and
        // the returned copy holds what was stored.
        standard.created = QDateTime::currentDateTimeUtc();
        const StandardChoices& choices = standard.choices;
        QSqlQuery insert(database_.connection());
        insert.prepare(QStringLiteral("INSERT INTO standards (name, current, created_at, document_name, "
                                      "document_sha256, label, form, instrument, measurement_condition, measured, "
                                      "creator, formula, tolerance, illuminants, mi_metric, mi_tolerance, pairing, "
                                      "reading_condition, document_condition, chosen_patch) "
                                      "VALUES (?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                      "RETURNING id"));
        // There are 20 columns but 19 values, because current is written as 1 in the statement
        // itself. Optional choices that are unset go in as typed nulls, which bindAll leaves
        // alone, while missing plain texts become empty ones.
        bindAll(insert, {QVariant(standard.name), QVariant(storedTime(standard.created)), QVariant(standard.documentName),
              QVariant(standard.documentSha256),
              standard.label ? QVariant(*standard.label) : QVariant(QMetaType(QMetaType::QString)),
              QVariant(int(standard.form)), QVariant(standard.origin.instrument), QVariant(standard.origin.condition),
              QVariant(standard.origin.measured), QVariant(standard.origin.creator),
              QVariant(textOfDifferenceFormula(choices.formula)), QVariant(double(choices.tolerance)),
              QVariant(textOfIlluminantObservers(choices.illuminants)), QVariant(textOfDifferenceFormula(choices.indexFormula)),
              choices.indexTolerance ? QVariant(double(*choices.indexTolerance)) : QVariant(QMetaType(QMetaType::Double)),
              choices.pairing ? QVariant(textOfPairing(*choices.pairing)) : QVariant(QMetaType(QMetaType::QString)),
              QVariant(choices.condition), QVariant(standard.documentCondition),
              standard.chosenPatch ? QVariant(*standard.chosenPatch) : QVariant(QMetaType(QMetaType::QString))});
        // next() is needed as well as exec(), for the new id arrives as a result row.
        if (!insert.exec() || !insert.next())
            return failed(database_, insert);
        standard.id = insert.value(0).toLongLong();
        // Ends the statement once its id is read, so that it is not still open while the patches
        // are inserted and the transaction commits.
        insert.finish();
        if (const auto failure = insertPatches(database_, standard))
            return *failure;
        return standard;
    });
}

Stored<QList<Standard>> StandardsStore::standards() const
{
    QSqlQuery query(database_.connection());
    // Replaced and removed versions have current = 0 and are left out here; standardVersion still
    // reaches them by id.
    query.prepare(QStringLiteral("SELECT %1 FROM standards WHERE current = 1 ORDER BY name").arg(kStandardColumns));
    return standardsOf(database_, query);
}

Stored<std::optional<Standard>> StandardsStore::standard(const QString& name) const
{
    QSqlQuery query(database_.connection());
    query.prepare(QStringLiteral("SELECT %1 FROM standards WHERE current = 1 AND name = ?").arg(kStandardColumns));
    query.addBindValue(name);
    // addStandard retires the current version before it adds another of that name, so at most one
    // row is expected and the first is taken.
    return firstOf(standardsOf(database_, query));
}

Stored<std::optional<Standard>> StandardsStore::standardVersion(qint64 id) const
{
    QSqlQuery query(database_.connection());
    // There is no test of current here: a trial's standard_id may point to a version that has
    // since been replaced or removed.
    query.prepare(QStringLiteral("SELECT %1 FROM standards WHERE id = ?").arg(kStandardColumns));
    query.addBindValue(id);
    return firstOf(standardsOf(database_, query));
}

Stored<bool> StandardsStore::removeStandard(const QString& name, Trials trials)
{
    return inTransaction<bool>(database_, [&]() -> Stored<bool> {
        QSqlQuery query(database_.connection());
        // Retiring comes first in both cases. It tells whether there was a current standard, and
        // it gives the row the current = 0 that the DELETE below looks for.
        query.prepare(QStringLiteral("UPDATE standards SET current = 0 WHERE name = ? AND current = 1"));
        query.addBindValue(name);
        if (!query.exec())
            return failed(database_, query);
        const bool removed = query.numRowsAffected() > 0;
        // Without a current standard of this name the answer is false and nothing is deleted, even
        // when the trials were to go and retired versions remain.
        if (!removed || trials == Trials::Keep)
            return removed;
        // Its versions go with their trials; the patches and figures follow by their keys.
        QSqlQuery remove(database_.connection());
        // Takes every version of the name, not just the one retired above. With two earlier
        // replacements, three rows go.
        remove.prepare(QStringLiteral("DELETE FROM standards WHERE name = ? AND current = 0"));
        remove.addBindValue(name);
        if (!remove.exec())
            return failed(database_, remove);
        return true;
    });
}

namespace {

std::optional<QString> insertTrial(const Database& database, const Trial& trial, qint64& id)
{
    // Writes one row for the trial, one for each patch and one for each patch under each
    // secondary. The id the database gives links the three; row.id is not read. The caller
    // provides the transaction that keeps a partly written trial from staying.
    const TrialRow& row = trial.row;
    const BatchComparison& batch = trial.comparison;
    QSqlQuery query(database.connection());
    query.prepare(QStringLiteral(
        "INSERT INTO trials (standard_id, measured_at, sample_path, sample_sha256, operator, note, host, verdict, "
        "patches, passed, failed, mean_delta_e, largest_delta_e, tolerance, sample_label, sample_l, sample_a, "
        "sample_b, sample_instrument, sample_condition, sample_measured, sample_creator, pairing, reference_patch, "
        "missing, duplicate_names) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?) RETURNING id"));
    // The 26 values follow the column list above. The verdict is stored as a word, which
    // trialRowOf compares with "pass", so the two spellings must agree.
    bindAll(query, {QVariant(row.standardId), QVariant(storedTime(row.measured)), QVariant(row.samplePath),
          QVariant(trial.sampleSha256), QVariant(trial.operatorName), QVariant(trial.note), QVariant(trial.host),
          QVariant(row.passes ? QStringLiteral("pass") : QStringLiteral("fail")), QVariant(qlonglong(row.patches)),
          QVariant(qlonglong(row.passed)), QVariant(qlonglong(row.failed)), number(row.meanDeltaE),
          number(row.largestDeltaE), QVariant(double(row.tolerance)), QVariant(trial.sampleLabel),
          number(trial.sampleLab.c1), number(trial.sampleLab.c2), number(trial.sampleLab.c3),
          QVariant(trial.sampleOrigin.instrument), QVariant(trial.sampleOrigin.condition),
          QVariant(trial.sampleOrigin.measured), QVariant(trial.sampleOrigin.creator),
          QVariant(textOfPairing(batch.pairing)), optionalIndex(batch.referencePatch),
          QVariant(indicesText(batch.missing)), QVariant(batch.duplicateNames.join(kNameSeparator))});
    if (!query.exec() || !query.next())
        return failed(database, query);
    id = query.value(0).toLongLong();
    query.finish();

    QSqlQuery patch(database.connection());
    patch.prepare(QStringLiteral(
        "INSERT INTO trial_patches (trial_id, position, name, matched, reference_patch, reference_l, reference_a, "
        "reference_b, sample_l, sample_a, sample_b, delta_e, delta_l, delta_c, delta_h, delta_h_deg, within) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Rows without a match are stored too. The position must be the index in this list, because
    // the secondaries are tied to their patch by the same number.
    for (qsizetype i = 0; i < batch.rows.size(); ++i) {
        const BatchRow& r = batch.rows[i];
        bindAll(patch, {QVariant(id), QVariant(qlonglong(i)), QVariant(r.name), QVariant(int(r.matched)),
              optionalIndex(r.referencePatch), number(r.reference.c1), number(r.reference.c2), number(r.reference.c3),
              number(r.sample.c1), number(r.sample.c2), number(r.sample.c3), number(r.result.delta_E),
              number(r.result.delta_L), number(r.result.delta_C), number(r.result.delta_H),
              number(r.result.delta_H_deg), QVariant(int(r.within))});
        if (!patch.exec())
            return failed(database, patch);
    }

    QSqlQuery secondary(database.connection());
    secondary.prepare(QStringLiteral(
        "INSERT INTO trial_secondaries (trial_id, position, light, delta_e, delta_l, delta_c, delta_h, delta_h_deg, "
        "within, metamerism_index) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // The outer index is the patch and the inner one the secondary illuminant. Two patches under
    // two secondaries are stored as (0,0), (0,1), (1,0) and (1,1).
    for (qsizetype i = 0; i < trial.secondaries.rows.size(); ++i)
        for (qsizetype j = 0; j < trial.secondaries.rows[i].size(); ++j) {
            const SecondaryFigures& figures = trial.secondaries.rows[i][j];
            const QVariant none(QMetaType(QMetaType::Double));
            // Takes a pointer to the member to store, so one test covers the five differences:
            // with no result they are all NULL, and readFigures takes a NULL delta_e as the sign
            // of that.
            const auto part = [&](double ColorComparison::*member) {
                return figures.result ? number((*figures.result).*member) : none;
            };
            bindAll(secondary, {QVariant(id), QVariant(qlonglong(i)), QVariant(qlonglong(j)), part(&ColorComparison::delta_E),
                  part(&ColorComparison::delta_L), part(&ColorComparison::delta_C), part(&ColorComparison::delta_H),
                  part(&ColorComparison::delta_H_deg), QVariant(int(figures.within)),
                  optionalNumber(figures.metamerismIndex)});
            if (!secondary.exec())
                return failed(database, secondary);
        }
    return std::nullopt;
}

// These are eleven columns, numbered 0 to 10, and trial() appends its own from 11 on, so adding
// one here moves those as well. The t. prefix is needed because trials() joins standards, which
// has an id and a tolerance too.
const char* const kTrialRowColumns = "t.id, t.standard_id, t.measured_at, t.sample_path, t.verdict, t.patches, "
                                     "t.passed, t.failed, t.mean_delta_e, t.largest_delta_e, t.tolerance";

TrialRow trialRowOf(const QSqlQuery& query)
{
    // The values fill the row by place, so they must keep the order of its fields. A verdict other
    // than "pass" counts as a fail.
    return {query.value(0).toLongLong(),       query.value(1).toLongLong(), timeOf(query.value(2)),
            query.value(3).toString(),         query.value(4).toString() == QLatin1String("pass"),
            query.value(5).toLongLong(),       query.value(6).toLongLong(), query.value(7).toLongLong(),
            numberOf(query.value(8)),          numberOf(query.value(9)),    query.value(10).toFloat()};
}

ColorComparison comparisonOf(const QSqlQuery& query, int first)
{
    // Reads five neighboring columns from first on, in the order delta_e, delta_l, delta_c,
    // delta_h, delta_h_deg. Both queries in readFigures must keep them together in that order;
    // with first at 9 they are 9 to 13.
    return {numberOf(query.value(first)), numberOf(query.value(first + 1)), numberOf(query.value(first + 2)),
            numberOf(query.value(first + 3)), numberOf(query.value(first + 4))};
}

// The per-patch figures of a trial, and those under its secondaries.
std::optional<QString> readFigures(const Database& database, Trial& trial)
{
    // Needs trial.row.id set and no rows in the trial yet. The patches must be read before the
    // secondaries, whose positions are checked against the number of rows.
    QSqlQuery query(database.connection());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT name, matched, reference_patch, reference_l, reference_a, reference_b, sample_l, sample_a, sample_b, "
        "delta_e, delta_l, delta_c, delta_h, delta_h_deg, within FROM trial_patches WHERE trial_id = ? "
        "ORDER BY position"));
    query.addBindValue(trial.row.id);
    if (!query.exec())
        return failed(database, query);
    while (query.next()) {
        BatchRow row{query.value(0).toString(),
                     comparisonOf(query, 9),
                     query.value(14).toBool(),
                     {numberOf(query.value(3)), numberOf(query.value(4)), numberOf(query.value(5)), 1},
                     {numberOf(query.value(6)), numberOf(query.value(7)), numberOf(query.value(8)), 1},
                     optionalIndexOf(query.value(2)),
                     query.value(1).toBool()};
        trial.comparison.rows << row;
    }
    QSqlQuery secondary(database.connection());
    secondary.setForwardOnly(true);
    secondary.prepare(QStringLiteral("SELECT position, light, delta_e, delta_l, delta_c, delta_h, delta_h_deg, within, "
                                     "metamerism_index FROM trial_secondaries WHERE trial_id = ? "
                                     "ORDER BY position, light"));
    secondary.addBindValue(trial.row.id);
    if (!secondary.exec())
        return failed(database, secondary);
    while (secondary.next()) {
        // The position serves directly as an index into the rows, so figures for a patch that is
        // not there are skipped instead of being written outside the list.
        const qsizetype position = secondary.value(0).toLongLong();
        if (position < 0 || position >= trial.comparison.rows.size())
            continue;
        // Sized at the first secondary found, so a trial without secondaries keeps an empty list
        // rather than one empty entry a patch.
        if (trial.secondaries.rows.isEmpty())
            trial.secondaries.rows.resize(trial.comparison.rows.size());
        SecondaryFigures figures;
        if (!secondary.value(2).isNull())
            figures.result = comparisonOf(secondary, 2);
        figures.within = secondary.value(7).toBool();
        figures.metamerismIndex = optionalNumberOf(secondary.value(8));
        // The light number is not kept; appending gives the right place only because the query
        // sorts by light within a position.
        trial.secondaries.rows[position] << figures;
    }
    return std::nullopt;
}

} // namespace

Stored<QList<qint64>> StandardsStore::recordTrials(const QList<Trial>& trials, const std::function<void()>& beforeCommit)
{
    // Either all the trials are stored or none: the first failure leaves the loop and undoes those
    // inserted before it. The ids come back in the order of the trials given.
    return inTransaction<QList<qint64>>(database_, [&]() -> Stored<QList<qint64>> {
        QList<qint64> ids;
        for (const Trial& trial : trials) {
            qint64 id = 0;
            if (const auto failure = insertTrial(database_, trial, id))
                return *failure;
            ids << id;
        }
        // Called after the last insert and not at all when one failed. It returns nothing, so it
        // cannot report a failure, and the commit that follows may still fail after it has run. An
        // empty list of trials also gets here.
        if (beforeCommit)
            beforeCommit();
        return ids;
    });
}

Stored<QList<TrialRow>> StandardsStore::trials(const QString& name, const std::optional<QDateTime>& since,
                                               const std::optional<QDateTime>& until) const
{
    QSqlQuery query(database_.connection());
    query.setForwardOnly(true);
    // The join goes by name, so trials of replaced and removed versions are listed with those of
    // the current one. since is included and until is not: from 1 March to 1 April takes March
    // only, and adjoining ranges share no trial. Trials of the same time are ordered by id, latest
    // first.
    query.prepare(QStringLiteral("SELECT %1 FROM trials t JOIN standards s ON s.id = t.standard_id WHERE s.name = ?%2%3 "
                                 "ORDER BY t.measured_at DESC, t.id DESC")
                      .arg(QLatin1String(kTrialRowColumns), since ? QStringLiteral(" AND t.measured_at >= ?") : QString(),
                           until ? QStringLiteral(" AND t.measured_at < ?") : QString()));
    query.addBindValue(name);
    // The bounds are bound under the same conditions that put their question marks in the text,
    // and in the same order; otherwise until could land in the place of since.
    if (since)
        query.addBindValue(storedTime(*since));
    if (until)
        query.addBindValue(storedTime(*until));
    if (!query.exec())
        return failed(database_, query);
    QList<TrialRow> rows;
    while (query.next())
        rows << trialRowOf(query);
    return rows;
}

Stored<bool> StandardsStore::hasTrialOf(const QString& name, const QString& samplePath,
                                        const QString& sampleSha256) const
{
    QSqlQuery query(database_.connection());
    // Both the path and the hash must match, so a file changed in place, or the same content under
    // another path, counts as new. Versions of the standard are not told apart: a trial against a
    // replaced one also counts.
    query.prepare(QStringLiteral("SELECT 1 FROM trials t JOIN standards s ON s.id = t.standard_id "
                                 "WHERE s.name = ? AND t.sample_path = ? AND t.sample_sha256 = ? LIMIT 1"));
    query.addBindValue(name);
    query.addBindValue(samplePath);
    query.addBindValue(sampleSha256);
    if (!query.exec())
        return failed(database_, query);
    // Only whether there is a row matters, so LIMIT 1 lets the search end at the first.
    return query.next();
}

Stored<std::optional<Trial>> StandardsStore::trial(qint64 id) const
{
    QSqlQuery query(database_.connection());
    query.prepare(QStringLiteral("SELECT %1, t.sample_sha256, t.operator, t.note, t.host, t.sample_label, t.sample_l, "
                                 "t.sample_a, t.sample_b, t.sample_instrument, t.sample_condition, t.sample_measured, "
                                 "t.sample_creator, t.pairing, t.reference_patch, t.missing, t.duplicate_names "
                                 "FROM trials t WHERE t.id = ?")
                      .arg(QLatin1String(kTrialRowColumns)));
    query.addBindValue(id);
    if (!query.exec())
        return failed(database_, query);
    // An unknown id is no failure: it gives an empty optional.
    if (!query.next())
        return std::optional<Trial>();
    Trial trial;
    trial.row = trialRowOf(query);
    // Numbers 0 to 10 belong to trialRowOf, so the columns of this query's own begin at 11 and end
    // at 26.
    trial.sampleSha256 = query.value(11).toString();
    trial.operatorName = query.value(12).toString();
    trial.note = query.value(13).toString();
    trial.host = query.value(14).toString();
    trial.sampleLabel = query.value(15).toString();
    trial.sampleLab = {numberOf(query.value(16)), numberOf(query.value(17)), numberOf(query.value(18)), 1};
    trial.sampleOrigin = {query.value(19).toString(), query.value(20).toString(), query.value(21).toString(),
                          query.value(22).toString()};
    BatchComparison& batch = trial.comparison;
    batch.tolerance = trial.row.tolerance;
    // A pairing text that cannot be read becomes Pairing::Reference here, while a formula that
    // cannot be read fails a whole standard in standardOfRow.
    batch.pairing = pairingFromText(query.value(23).toString()).value_or(Pairing::Reference);
    batch.referencePatch = optionalIndexOf(query.value(24));
    batch.missing = indicesOf(query.value(25).toString());
    // Splitting an empty text would give a list of one empty name, so the list is left empty
    // instead.
    if (const QString names = query.value(26).toString(); !names.isEmpty())
        batch.duplicateNames = names.split(kNameSeparator);
    // The row has been read in full, so the query is closed before readFigures runs two more on
    // the same connection.
    query.finish();
    if (const auto failure = readFigures(database_, trial))
        return *failure;
    return std::optional(trial);
}
