/*
 * Shows one flight's file name and sample rate in a row and turns user input into rate requests.
 * The row does not adopt a requested rate itself: the field and the button only emit
 * rate_requested, and the stored rate changes when the owner calls show_source. Text passes
 * through parse_rate_text on its way in and rate_text on its way out.
 */
#include "views/flight_rate_row.h"

#include "common/text_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace tavorin {

FlightRateRow::FlightRateRow(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    file_label = new QLabel(this);
    file_label->setObjectName(QStringLiteral("shownFlightFile"));
    file_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(file_label, 1);
    layout->addWidget(new QLabel(QStringLiteral("Örnekleme hızı:"), this));
    rate_edit = new QLineEdit(this);
    rate_edit->setObjectName(QStringLiteral("sampleRateEdit"));
    rate_edit->setMaximumWidth(
        rate_edit->fontMetrics().horizontalAdvance(QStringLiteral("00000.00")) + 24);
    rate_edit->setAlignment(Qt::AlignRight);
    rate_edit->setToolTip(
        QStringLiteral("Bu uçuşun örnekleme hızı; yeni değer Enter ile uygulanır"));
    layout->addWidget(rate_edit);
    layout->addWidget(new QLabel(QStringLiteral("Hz"), this));
    suggestion_button = new QPushButton(this);
    suggestion_button->setObjectName(QStringLiteral("suggestedRateButton"));
    // Its room is kept while hidden, so the row does not change height with the suggestion.
    QSizePolicy kept = suggestion_button->sizePolicy();
    kept.setRetainSizeWhenHidden(true);
    suggestion_button->setSizePolicy(kept);
    suggestion_button->hide();
    layout->addWidget(suggestion_button);
    connect(rate_edit, &QLineEdit::editingFinished, this, &FlightRateRow::apply_typed_rate);
    // The handler reads the suggestion at click time, so one connection serves every later
    // show_source call.
    connect(suggestion_button, &QPushButton::clicked, this, [this] {
        if (suggested_rate_hz_)
            emit rate_requested(*suggested_rate_hz_);
    });
}

FlightRateRow::~FlightRateRow() = default;

void FlightRateRow::show_source(const QString &file_name, double rate_hz,
                                std::optional<double> suggested_rate_hz)
{
    rate_hz_ = rate_hz;
    suggested_rate_hz_ = suggested_rate_hz;
    file_label->setText(file_name);
    file_label->setToolTip(file_name);
    rate_edit->setText(rate_text(rate_hz));
    if (suggested_rate_hz) {
        suggestion_button->setText(format_text("{} Hz ile göster", rate_text(*suggested_rate_hz)));
        suggestion_button->show();
    } else {
        suggestion_button->hide();
    }
}

void FlightRateRow::apply_typed_rate()
{
    const std::optional<double> typed_hz = parse_rate_text(rate_edit->text());
    if (!typed_hz) {
        rate_edit->setText(rate_text(rate_hz_));
        return;
    }
    // A value equal to the rate in use asks for nothing: with 200 in use, "200,0" parses to 200
    // and no signal goes out.
    if (*typed_hz != rate_hz_)
        emit rate_requested(*typed_hz);
}

QString rate_text(double rate_hz)
{
    return format_text("{:g}", rate_hz);
}

std::optional<double> parse_rate_text(const QString &text)
{
    QString typed = text.trimmed();
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double rate_hz = typed.toDouble(&ok);
    if (!ok || !std::isfinite(rate_hz) || rate_hz <= 0)
        return std::nullopt;
    return rate_hz;
}

} // namespace tavorin
