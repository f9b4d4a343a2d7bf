#pragma once

// The sample files of examples/, for the tests whose target sets TAVORIN_EXAMPLES_DIR.

#include <QString>

#ifndef TAVORIN_EXAMPLES_DIR
#error "the test's target sets TAVORIN_EXAMPLES_DIR to the examples folder"
#endif

namespace tavorin::test {

inline const QString EXAMPLES = QStringLiteral(TAVORIN_EXAMPLES_DIR);

inline QString example(const QString &name)
{
    return EXAMPLES + QLatin1Char('/') + name;
}

} // namespace tavorin::test
