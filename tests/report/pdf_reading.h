#pragma once

// Reads a PDF back with poppler-utils: its text as laid out or in the order it was drawn, its
// words with their boxes, a page as a picture.

#include "document_tools.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QStandardPaths>
#include <QString>
#include <QXmlStreamReader>

namespace tavorin::test {

inline bool have_poppler()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
}

// pdftotext's text of a PDF file, pages in order, columns kept on their lines.
inline QString pdf_text(const QString &path)
{
    const std::optional<ToolRun> run = run_tool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    return run && run->exit_code == 0 ? QString::fromUtf8(run->output) : QString();
}

// The text in the order it was drawn, each run of white space one blank: a table cell wrapped
// over two lines reads as it was written.
inline QString pdf_drawn_text(const QString &path)
{
    const std::optional<ToolRun> run =
        run_tool(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    return run && run->exit_code == 0 ? QString::fromUtf8(run->output).simplified() : QString();
}

struct PdfWord {
    QString text;
    QRectF box_pt; // from the page's top left
};

struct PdfPage {
    QSizeF size_pt;
    QList<PdfWord> words;
};

// Every page with its words; none when the file cannot be read.
inline QList<PdfPage> pdf_words(const QString &path)
{
    const std::optional<ToolRun> run =
        run_tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!run || run->exit_code != 0)
        return {};
    QList<PdfPage> pages;
    QXmlStreamReader xml(run->output);
    const auto number = [&](const char *name) {
        return xml.attributes().value(QLatin1String(name)).toDouble();
    };
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            pages.append({QSizeF(number("width"), number("height")), {}});
        } else if (xml.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QRectF box(QPointF(number("xMin"), number("yMin")),
                             QPointF(number("xMax"), number("yMax")));
            pages.last().words.append({xml.readElementText(), box});
        }
    }
    return xml.hasError() ? QList<PdfPage>() : pages;
}

// Page `page` (from 1) drawn at `dpi`, through a PNG file at `prefix`.png.
inline QImage pdf_page_image(const QString &path, int page, int dpi, const QString &prefix)
{
    const QString number = QString::number(page);
    const std::optional<ToolRun> run =
        run_tool(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), number,
                  QStringLiteral("-l"), number, QStringLiteral("-singlefile"),
                  QStringLiteral("-png"), path, prefix});
    if (!run || run->exit_code != 0)
        return QImage();
    return QImage(prefix + QStringLiteral(".png"));
}

} // namespace tavorin::test
