#pragma once

#include <QString>

namespace text_utils {

// The text as it is when it has at most `longest` characters; otherwise its first `keep`
// characters and "...". Characters are code points: an emoji made of a surrogate pair counts
// once and is never cut in half.
QString shorten(const QString &text, qsizetype longest, qsizetype keep);

} // namespace text_utils
