#include "core/utils/text_utils.h"

namespace {

// Code units taken by the first count code points of text.
qsizetype codePointUnits(QStringView text, qsizetype count)
{
    qsizetype units = 0;
    for (qsizetype points = 0; points < count && units < text.size(); ++points) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

} // namespace

namespace text_utils {

QString shorten(const QString &text, qsizetype longest, qsizetype keep)
{
    if (codePointUnits(text, longest) == text.size())
        return text;
    return text.left(codePointUnits(text, keep)) + QStringLiteral("...");
}

} // namespace text_utils
