#pragma once

#include <QByteArrayView>
#include <QString>

namespace tavorin {

// Decodes UTF-8 and never fails: each maximal part of an ill-formed sequence becomes one U+FFFD,
// as the Unicode standard recommends ("\xE2\x82" is one replacement, "\xC0\xAF" two, a lone
// surrogate "\xED\xA0\x80" three). Qt's own decoder replaces byte by byte instead.
QString decode_utf8_lossy(QByteArrayView bytes);

} // namespace tavorin
