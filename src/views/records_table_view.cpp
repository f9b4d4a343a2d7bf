#include "views/records_table_view.h"

#include <QHeaderView>
#include <QPalette>
#include <QTableView>

namespace tavorin {

QTableView *create_records_table(QAbstractItemModel *model, QWidget *parent)
{
    auto *table = new QTableView(parent);
    table->setObjectName(QStringLiteral("recordsTable"));
    table->setModel(model);
    QHeaderView *columns = table->horizontalHeader();
    columns->setStretchLastSection(true);
    columns->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setVisible(false);
    table->setAlternatingRowColors(true);
    // The dark theme sets no alternate row colour; the style's light default would leave the
    // theme's light text unreadable on every second row.
    QPalette table_palette = table->palette();
    table_palette.setColor(QPalette::AlternateBase, QColor(0x1f, 0x29, 0x37));
    table->setPalette(table_palette);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setMinimumHeight(240);
    return table;
}

} // namespace tavorin
