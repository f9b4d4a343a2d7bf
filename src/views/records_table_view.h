#pragma once

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace tavorin {

// The flight panel's sample table over `model`: columns stretched across the width, no row
// numbers, alternating dark rows, one whole row selected at a time, nothing editable, at least
// 240 pixels high.
QTableView *create_records_table(QAbstractItemModel *model, QWidget *parent);

} // namespace tavorin
