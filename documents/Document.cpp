#include "documents/Document.h"

#include "documents/DocumentText.h"

QString sourceName(CxfPatch::Source source)
{
    return source == CxfPatch::Source::Lab ? DocumentText::tr("CIELAB of the document")
                                           : DocumentText::tr("computed from the spectrum");
}

QString measurementModeOf(const QString& text)
{
    if (text.size() >= 2 && text[0].toUpper() == u'M' && text[1] >= u'0' && text[1] <= u'3')
        return text.left(2).toUpper();
    return {};
}

bool isChosenCondition(const CxfCondition& condition, const QString& name)
{
    return condition.id == name || (!condition.mode.isEmpty() && condition.mode.compare(name, Qt::CaseInsensitive) == 0);
}

QString displayNameOfCondition(const CxfCondition& condition)
{
    return condition.mode.isEmpty() || condition.mode == condition.id
               ? condition.id
               : DocumentText::tr("%1 (%2)").arg(condition.id, condition.mode);
}
